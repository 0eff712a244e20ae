# "Suchen und Ersetzen": the rule (PCRE2) and the metadata readers (libexiv2, TagLib). Only these
# two libraries link the three; the rest of the program does not see them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)

# host layer: what a file holds beyond its name.
add_library(ravelin_meta STATIC
  host/meta/file_metadata.cpp
  host/meta/modification_date.cpp
  host/meta/exif_date.cpp
  host/meta/song_tags.cpp
)
target_link_libraries(ravelin_meta PUBLIC ravelin_host PRIVATE PkgConfig::EXIV2 PkgConfig::TAGLIB)
# libexiv2 0.27 hands out std::auto_ptr.
set_source_files_properties(host/meta/exif_date.cpp PROPERTIES COMPILE_OPTIONS -Wno-deprecated-declarations)

# engine layer: the rule and the order of a folder's renames.
add_library(ravelin_replace STATIC
  engine/replace/replacement.cpp
  engine/replace/search_pattern.cpp
  engine/replace/replace_rule.cpp
  engine/replace/rename_order.cpp
)
target_link_libraries(ravelin_replace PUBLIC ravelin_engine ravelin_meta PRIVATE PkgConfig::PCRE2)
