# Install rules and the Debian package. Everything goes to the usual places under the prefix:
#   bin/brindlecote (games/ in the package)      the game
#   share/brindlecote/                           its assets (found from bin/ as ../share/brindlecote)
#   share/applications/, share/metainfo/         the desktop entry and the AppStream metadata
#   share/icons/hicolor/{scalable,NxN}/apps/     the icon (the SVG and PNGs from tools/gen_icons.sh)
#   share/man/man6/brindlecote.6.gz              the manual page, made from --help by help2man
#   share/doc/brindlecote/                       copyright, the fonts' licence and the changelog
#
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLECOTE_TESTS=OFF -DBRINDLECOTE_BENCH=OFF
#   cmake --build build-release && (cd build-release && cpack -G DEB)
#
# tools/package.sh builds the package as Debian builds its own: the binary in games/ (the section is
# games), compiler and linker flags from dpkg-buildflags, and the fonts from fonts-dejavu-core.
include(GNUInstallDirs)
set(BRINDLECOTE_APP_ID "com.brindlecote.game")
set(BRINDLECOTE_MAINTAINER "The Brindlecote developers <packages@brindlecote.invalid>"
  CACHE STRING "Maintainer named in the Debian package")
option(BRINDLECOTE_SYSTEM_FONTS
  "Install links to fonts-dejavu-core's files instead of the bundled copies of the same fonts" OFF)

# The changelog is the one list of versions: the package carries it, the AppStream metadata's
# releases are made from it, and its newest entry must be the project's version.
file(STRINGS dist/linux/changelog changelog_lines)
set(BRINDLECOTE_RELEASES "")
set(changelog_version "")
set(changelog_newest_date "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^brindlecote \\(([^)]+)\\)")
    set(changelog_version "${CMAKE_MATCH_1}")
    list(APPEND changelog_versions "${changelog_version}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_3}")
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND _months "${CMAKE_MATCH_2}" month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${day}" day_len)
    if(day_len EQUAL 1)
      set(day "0${day}")
    endif()
    if(month LESS 10)
      set(month "0${month}")
    endif()
    string(APPEND BRINDLECOTE_RELEASES
      "    <release version=\"${changelog_version}\" date=\"${year}-${month}-${day}\"/>\n")
    if(changelog_newest_date STREQUAL "")
      string(REGEX REPLACE "^ -- .*  " "" changelog_newest_date "${line}")
    endif()
  endif()
endforeach()
list(GET changelog_versions 0 changelog_newest)
if(NOT changelog_newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/linux/changelog's newest entry is ${changelog_newest}, the project is ${PROJECT_VERSION}: "
    "add an entry for the new version")
endif()
string(STRIP "${BRINDLECOTE_RELEASES}" BRINDLECOTE_RELEASES)

install(TARGETS brindlecote RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian strips .comment and .note too (the compilers' and linkers' notes are of no use at run time).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brindlecote\")
  endif()")
if(BRINDLECOTE_SYSTEM_FONTS)
  install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlecote PATTERN "fonts" EXCLUDE)
  # Relative links, so the package's files point into fonts-dejavu-core's wherever the root is.
  file(GLOB bundled_fonts RELATIVE ${CMAKE_SOURCE_DIR}/assets/fonts CONFIGURE_DEPENDS assets/fonts/*.ttf)
  foreach(font ${bundled_fonts})
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/brindlecote/fonts\")
      file(CREATE_LINK \"../../fonts/truetype/dejavu/${font}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/brindlecote/fonts/${font}\" SYMBOLIC)")
  endforeach()
else()
  install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlecote)
endif()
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
install(FILES dist/linux/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlecote)
install(FILES dist/linux/brindlecote.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME brindlecote)
if(NOT BRINDLECOTE_SYSTEM_FONTS)
  install(FILES assets/fonts/LICENSE-DejaVu.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlecote)
endif()

# The changelog and the manual page, compressed as Debian keeps them (gzip -9n: no name, no time).
find_program(GZIP_PROGRAM gzip)
find_program(HELP2MAN_PROGRAM help2man)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/dist/linux/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/linux/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlecote)
endif()
# The manual page's options are the program's own --help, so the two never disagree; the rest of it
# is dist/linux/brindlecote.h2m. Its date is the newest changelog entry's, so a build is reproducible.
if(HELP2MAN_PROGRAM AND GZIP_PROGRAM AND NOT CMAKE_CROSSCOMPILING)
  execute_process(COMMAND date -d "${changelog_newest_date}" +%s OUTPUT_VARIABLE changelog_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/brindlecote.6.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${changelog_epoch}
      ${HELP2MAN_PROGRAM} --no-info --section 6 --name "2D horror survival game of the night shift"
      --include ${CMAKE_SOURCE_DIR}/dist/linux/brindlecote.h2m --output ${CMAKE_BINARY_DIR}/brindlecote.6
      $<TARGET_FILE:brindlecote>
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/brindlecote.6
    DEPENDS brindlecote ${CMAKE_SOURCE_DIR}/dist/linux/brindlecote.h2m VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/brindlecote.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/brindlecote.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "No manual page: help2man or gzip is missing (tools/deps.sh installs them)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlecote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D horror survival game: six hours of the night shift")
# Debian's description lines are at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Sit in the office of a closed-down family venue through a night of six
in-game hours, watch the building on a camera monitor and keep five enemies
away with a closet, an alarm, a music box, a call button, a mask and a
dictaphone. Seven regular nights, an Endless and a Custom Nightmare, and three
mini-games, in English, German, Spanish, French and Russian.")
set(CPACK_PACKAGE_CONTACT "${BRINDLECOTE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links (fmt, libdeflate, libvorbisfile, the C++ runtime) as dpkg-shlibdeps
# finds them, with the versions they need. SDL2, SDL2_image and SDL2_ttf are opened at their first
# call (src/engine/platform/SdlLibrary.cpp), so they are named here, at the oldest versions that
# have every function the game calls; the fonts when the package links to them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18), libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.20.0)")
if(BRINDLECOTE_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()
# Links (the community pages, the shop, the feedback mail) open through xdg-open; libcurl is opened
# only when the player turns uploads on, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libcurl4")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
