# The program as a Linux desktop program: its icon inside the window's module, the install
# layout and the Debian package.
#
#   <prefix>/bin/ravelin
#   <prefix>/lib/ravelin/modules/ravelin-window.so  the window, loaded only when it is started
#   <prefix>/share/ravelin/                       sounds, help file, pictures (from assets/)
#   <prefix>/share/applications/ravelin.desktop     "Öffnen mit" for folders; files as %F
#   <prefix>/share/kio/servicemenus/ravelin.desktop  Dolphin: "Mit Ravelin umbenennen"
#   <prefix>/share/icons/hicolor/<size>/apps/ravelin.{png,svg}
#   <prefix>/share/metainfo/org.example.ravelin.metainfo.xml
#   <prefix>/share/man/man1/ravelin.1.gz             the manual page (German)
#   <prefix>/share/doc/ravelin/{copyright,changelog.gz}
#
# bin/, lib/ and share/ are fixed: the program finds its data files at ../share/ravelin/ beside
# the folder of its executable (host/program_folders.hpp), its window at ../lib/ravelin/modules/
# (a folder of its own, which no ldconfig call needs).

set(RAVELIN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ravelin_icon_pngs "")
foreach(size ${RAVELIN_ICON_SIZES})
  list(APPEND ravelin_icon_pngs desktop/icons/ravelin-${size}.png)
endforeach()
# The windows' icon, as :/icons/ravelin-<size>.png.
qt_add_resources(ravelin_window ravelin_icon PREFIX / BASE desktop FILES ${ravelin_icon_pngs})

file(GLOB ravelin_data_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
install(TARGETS ravelin RUNTIME DESTINATION bin)
install(TARGETS ravelin_window LIBRARY DESTINATION lib/ravelin/modules)
install(FILES ${ravelin_data_files} DESTINATION share/ravelin)
install(FILES desktop/ravelin.desktop DESTINATION share/applications)
install(FILES desktop/ravelin-servicemenu.desktop DESTINATION share/kio/servicemenus
  RENAME ravelin.desktop)
install(FILES desktop/org.example.ravelin.metainfo.xml DESTINATION share/metainfo)
install(FILES desktop/debian/copyright DESTINATION share/doc/ravelin)
# Manual page and changelog compressed as Debian wants them: best compression, no name or time.
set(ravelin_gz "")
foreach(pair "desktop/ravelin.1|ravelin.1.gz" "desktop/debian/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${packed}
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${CMAKE_CURRENT_BINARY_DIR}/${packed}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND ravelin_gz ${CMAKE_CURRENT_BINARY_DIR}/${packed})
endforeach()
add_custom_target(ravelin_compressed_docs ALL DEPENDS ${ravelin_gz})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ravelin.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION share/doc/ravelin)
install(FILES desktop/icons/ravelin.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${RAVELIN_ICON_SIZES})
  install(FILES desktop/icons/ravelin-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ravelin.png)
endforeach()

# cpack -G DEB in the build folder: the same layout under /usr. The Qt libraries come from the
# executable's links (dpkg-shlibdeps); the platform plugins and the sound back end are plugins,
# which no link names, so they are listed.
set(CPACK_PACKAGE_NAME ravelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ravelin developers <ravelin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with preview, undo and history (German)")
# Lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Ravelin renames many files at once so that their names follow one rule:\n\
capitals, small letters, word capitals, blanks removed, characters put before\n\
or after, characters deleted, names shortened to eight characters, or\n\
numbered. It works on a folder, on the files a file manager hands it, or on a\n\
whole folder tree, and shows every new name before anything is renamed. Each\n\
rename is journaled before it happens; the last run and earlier ones from\n\
its history can be taken back. It writes logbooks of its renames, runs from\n\
the command line without a window too, and speaks German.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/ravelin")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
