# "Suchen und Ersetzen": the rule (PCRE2) and the metadata readers (libexiv2, TagLib). The readers
# are part of the host layer, the rule part of the engine; only their sources use the three
# libraries, which the rest of the program does not see.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)

# host layer: what a file holds beyond its name.
target_sources(ravelin_host PRIVATE
  host/meta/file_metadata.cpp
  host/meta/modification_date.cpp
  host/meta/exif_date.cpp
  host/meta/song_tags.cpp
  host/posix/posix_metadata.cpp
)
target_link_libraries(ravelin_host PRIVATE PkgConfig::EXIV2 PkgConfig::TAGLIB)
# libexiv2 0.27 hands out std::auto_ptr.
set_source_files_properties(host/meta/exif_date.cpp PROPERTIES COMPILE_OPTIONS -Wno-deprecated-declarations)

# engine layer: the rule and the order of a folder's renames.
target_sources(ravelin_engine PRIVATE
  engine/replace/replacement.cpp
  engine/replace/search_pattern.cpp
  engine/replace/replace_rule.cpp
  engine/replace/rename_order.cpp
  engine/replace/held_renames.cpp
  engine/replace/ordered_outcomes.cpp
  engine/replace_action.cpp
)
target_link_libraries(ravelin_engine PRIVATE PkgConfig::PCRE2)

# The names the tests and benches of the rule and the readers link.
add_library(ravelin_meta INTERFACE)
target_link_libraries(ravelin_meta INTERFACE ravelin_host)
add_library(ravelin_replace INTERFACE)
target_link_libraries(ravelin_replace INTERFACE ravelin_engine ravelin_meta)
