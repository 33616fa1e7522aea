# Install rules and the Debian package. Everything goes to the usual places under the prefix:
#   bin/brindlecote                              the game
#   share/brindlecote/                           its assets (found from bin/ as ../share/brindlecote)
#   share/applications/, share/metainfo/         the desktop entry and the AppStream metadata
#   share/icons/hicolor/{scalable,NxN}/apps/     the icon (the SVG and PNGs from tools/gen_icons.sh)
#   share/doc/brindlecote/                       copyright and the fonts' licence
#
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLECOTE_TESTS=OFF -DBRINDLECOTE_BENCH=OFF
#   cmake --build build-release && (cd build-release && cpack -G DEB)
include(GNUInstallDirs)
set(BRINDLECOTE_APP_ID "com.brindlecote.game")
set(BRINDLECOTE_MAINTAINER "The Brindlecote developers <packages@brindlecote.invalid>"
  CACHE STRING "Maintainer named in the Debian package")

install(TARGETS brindlecote RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlecote)
install(FILES dist/linux/${BRINDLECOTE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/linux/${BRINDLECOTE_APP_ID}.metainfo.xml.in ${BRINDLECOTE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${BRINDLECOTE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/images/Icon/brindlecote.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRINDLECOTE_APP_ID}.svg)
file(GLOB ICON_PNGS CONFIGURE_DEPENDS dist/linux/icons/*x*.png)
foreach(png ${ICON_PNGS})
  get_filename_component(size ${png} NAME_WE)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME ${BRINDLECOTE_APP_ID}.png)
endforeach()
install(FILES dist/linux/copyright assets/fonts/LICENSE-DejaVu.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlecote)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlecote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D horror survival game: six hours of the night shift")
set(CPACK_PACKAGE_DESCRIPTION "Sit in the office of a closed-down family venue through a night of six
in-game hours, watch the building on a camera monitor and keep five enemies away with a closet, an
alarm, a music box, a call button, a mask and a dictaphone.")
set(CPACK_PACKAGE_CONTACT "${BRINDLECOTE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links (SDL2, SDL2_image, SDL2_ttf, fmt, the C++ runtime) as dpkg-shlibdeps
# finds them, with the versions they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened only when the player turns uploads on, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcurl4)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
