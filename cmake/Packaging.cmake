# What makes the install a Debian game: manual pages (docs/man, scdoc
# sources), the AppStream metadata, the package's copyright and changelog,
# and CPack's Debian package built from the install rules (cpack -G DEB).
# The version is project(VERSION) alone; the rest of the release is here.

# The date of the release PROJECT_VERSION: dates the manual pages, the
# metadata's release and the package's changelog entry.
set(QP6_RELEASE_DATE "2026-12-24")
# The package's own revision of that version (quilpap6_<version>-<revision>).
set(QP6_DEBIAN_REVISION 1)
# The project's address and the AppStream id formed from it (placeholders
# until the project has a home page of its own; the screenshots are looked
# for under it).
set(QP6_HOMEPAGE "https://quilpap6.example.org/")
set(QP6_APPSTREAM_ID "org.example.quilpap6")
set(QP6_MAINTAINER "The Quill Papers 6 developers <quilpap6@example.org>")
set(QP6_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/quilpap6")

find_program(QP6_SCDOC scdoc REQUIRED)
find_program(QP6_GZIP gzip REQUIRED)

# The release date as seconds since 1970 (days from the civil date), so
# scdoc and string(TIMESTAMP) give the same date on every machine.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" qp6_ok "${QP6_RELEASE_DATE}")
if(NOT qp6_ok)
  message(FATAL_ERROR "QP6_RELEASE_DATE must be YYYY-MM-DD")
endif()
math(EXPR qp6_y "${CMAKE_MATCH_1}")
math(EXPR qp6_m "1${CMAKE_MATCH_2} - 100")
math(EXPR qp6_d "1${CMAKE_MATCH_3} - 100")
if(qp6_m LESS_EQUAL 2)
  math(EXPR qp6_y "${qp6_y} - 1")
  math(EXPR qp6_mp "${qp6_m} + 9")
else()
  math(EXPR qp6_mp "${qp6_m} - 3")
endif()
math(EXPR qp6_yoe "${qp6_y} % 400")
math(EXPR qp6_days "(${qp6_y} / 400) * 146097 + ${qp6_yoe} * 365 + ${qp6_yoe} / 4 - ${qp6_yoe} / 100 + (153 * ${qp6_mp} + 2) / 5 + ${qp6_d} - 1 - 719468")
math(EXPR QP6_RELEASE_EPOCH "${qp6_days} * 86400")
set(qp6_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${QP6_RELEASE_EPOCH}")
string(TIMESTAMP qp6_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${qp6_saved_epoch}")

# Manual pages: each docs/man/NAME.SECTION.scd becomes NAME.SECTION.gz; the
# shared sections (platform options, harness) are put in where the page
# names them.
set(qp6_man_src "${PROJECT_SOURCE_DIR}/docs/man")
set(qp6_man_out "${PROJECT_BINARY_DIR}/man")
file(MAKE_DIRECTORY "${qp6_man_out}")
set(qp6_man_pages quilpap6.6 quilpap6-setup.6 tileplan.6 pixshop.6 qp6.1)
set(qp6_man_outputs)
foreach(page IN LISTS qp6_man_pages)
  string(REGEX MATCH "[0-9]$" section "${page}")
  add_custom_command(OUTPUT "${qp6_man_out}/${page}.gz"
    COMMAND ${CMAKE_COMMAND} -DSRC=${qp6_man_src}/${page}.scd -DOUT=${qp6_man_out}/${page}
      -DFRAGMENTS=${qp6_man_src} -DVERSION=${PROJECT_VERSION} -DEPOCH=${QP6_RELEASE_EPOCH}
      -DSCDOC=${QP6_SCDOC} -DGZIP=${QP6_GZIP} -P "${PROJECT_SOURCE_DIR}/cmake/man_page.cmake"
    DEPENDS "${qp6_man_src}/${page}.scd" "${qp6_man_src}/platform-options.scd"
      "${qp6_man_src}/harness.scd" "${PROJECT_SOURCE_DIR}/cmake/man_page.cmake"
    COMMENT "Manual page ${page}" VERBATIM)
  list(APPEND qp6_man_outputs "${qp6_man_out}/${page}.gz")
  install(FILES "${qp6_man_out}/${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
add_custom_target(qp6_man_pages ALL DEPENDS ${qp6_man_outputs})
# The launcher is described on the game's page.
file(CREATE_LINK quilpap6.6.gz "${qp6_man_out}/quilpap6-launch.6.gz" SYMBOLIC)
install(FILES "${qp6_man_out}/quilpap6-launch.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# AppStream metadata, named after its id as software centres expect.
set(qp6_metainfo "${PROJECT_BINARY_DIR}/${QP6_APPSTREAM_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/data/desktop/quilpap6.metainfo.xml.in" "${qp6_metainfo}" @ONLY)
install(FILES "${qp6_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The documentation directory: the copyright (the fonts embedded in the
# programs), the changelog of the package and the platform's description
# that the manual pages point to.
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in" "${PROJECT_BINARY_DIR}/changelog.Debian" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/changelog.Debian.gz"
  COMMAND ${QP6_GZIP} -9nkf "${PROJECT_BINARY_DIR}/changelog.Debian"
  DEPENDS "${PROJECT_BINARY_DIR}/changelog.Debian"
  COMMENT "Compressing the package's changelog" VERBATIM)
add_custom_target(qp6_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/changelog.Debian.gz")
install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian/copyright" "${PROJECT_BINARY_DIR}/changelog.Debian.gz"
  "${PROJECT_SOURCE_DIR}/docs/platform.md"
  DESTINATION "${QP6_DOCDIR}")

# The Debian package: quilpap6_<version>-<release>_<arch>.deb in the build
# directory, its dependencies found by dpkg-shlibdeps in the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quilpap6)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quill Papers 6 developers")
# The project's own files are GPL-2.0-or-later; the text is COPYING (the
# package itself carries the licence in its copyright file, as Debian asks).
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/COPYING")
set(CPACK_PACKAGE_CONTACT "${QP6_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle platform game of 1997 re-created, with its editors")
# CPack puts the summary first and this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The Quill Papers 6 is a faithful re-creation of a 1997 MS-DOS puzzle
platform game. A world map joins twelve levels of 20 by 9 tiles: collect
every disk of a level to open its exit, and mind the fire, the holes, the
ice, the crumbling bridges, the levers, the teleports and the one-way
passages.

It runs on an emulated PC (VGA screen, PC speaker, text-mode menus, mouse)
in a window, and comes with its level editor (tileplan), its sprite editor
(pixshop), its setup program and a command-line tool for the data files and
the level solver (qp6). A headless mode plays scripted sessions for tests.
The game, its levels, pictures and documents are free software under the
GNU General Public License, version 2 or later.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${QP6_DEBIAN_REVISION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QP6_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
