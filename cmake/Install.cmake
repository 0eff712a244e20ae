# The program as a Linux desktop program: its icon inside the executable (for the windows), the
# install layout and the Debian package.
#
#   <prefix>/bin/ravelin
#   <prefix>/share/ravelin/                       sounds, help file, pictures (from assets/)
#   <prefix>/share/applications/ravelin.desktop
#   <prefix>/share/icons/hicolor/<size>/apps/ravelin.{png,svg}
#
# bin/ and share/ are fixed: the program finds its data files at ../share/ravelin/ beside the
# folder of its executable (host/program_folders.hpp).

set(RAVELIN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ravelin_icon_pngs "")
foreach(size ${RAVELIN_ICON_SIZES})
  list(APPEND ravelin_icon_pngs desktop/icons/ravelin-${size}.png)
endforeach()
# The windows' icon, as :/icons/ravelin-<size>.png.
qt_add_resources(ravelin ravelin_icon PREFIX / BASE desktop FILES ${ravelin_icon_pngs})

file(GLOB ravelin_data_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
install(TARGETS ravelin RUNTIME DESTINATION bin)
install(FILES ${ravelin_data_files} DESTINATION share/ravelin)
install(FILES desktop/ravelin.desktop DESTINATION share/applications)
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch file renamer with undo journal and logbooks (German)")
set(CPACK_PACKAGE_DESCRIPTION
  "Ravelin renames many files at once so that their names follow one rule: capitals, small\n\
letters, word capitals, blanks removed, characters put before or after, characters deleted,\n\
names shortened to eight characters, or numbered. It works on one folder or a folder tree and\n\
keeps an undo journal of the last run. Its windows speak German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
