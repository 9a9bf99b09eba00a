# What `cmake --install` puts where: the program, its desktop entry, icons, AppStream
# metadata, file types and manual page, in the usual FHS and XDG places under the prefix.
# The source files live in packaging/ (templates filled in here) and data/icons/ (drawn by the
# picture generator of datagen/).

include(GNUInstallDirs)

# The names the desktop knows the program by. The application id names the desktop entry, the
# AppStream component and the icons; the media types name the program's own files.
set(QUILLORY_APP_ID "org.quillory.Quillory" CACHE STRING "Desktop application id (reverse DNS)")
set(QUILLORY_HOMEPAGE "https://quillory.org" CACHE STRING "The project's web address")
set(QUILLORY_SCREENSHOT_URL "${QUILLORY_HOMEPAGE}/screenshots" CACHE STRING
    "Where the screenshots of docs/ are published (AppStream metadata)")
# The program's licence (COPYING) and the metadata's; not a build choice, so not in the cache.
set(QUILLORY_LICENSE "GPL-3.0-or-later")
# Who answers for the program and its Debian package.
set(QUILLORY_MAINTAINER "The Quillory developers <team@quillory.org>")
set(QUILLORY_RELEASE_DATE "2026-12-16")
set(QUILLORY_PARAMETERS_TYPE "application/x-quillory-parameters")
set(QUILLORY_SCRIPT_TYPE "application/x-quillory-script")

# The desktop program reports the id, so the desktop matches its windows to the entry (and
# its icon) on Wayland too.
target_compile_definitions(qapp PRIVATE QUILLORY_APP_ID="${QUILLORY_APP_ID}")

# The translated lines of the desktop entry and the AppStream metadata: GenericName, Comment and
# summary from packaging/translations.tsv, the parameters window's screenshot caption from the
# program's own text tables (line 42, the window's caption).
file(STRINGS packaging/translations.tsv QUILLORY_TRANSLATIONS ENCODING UTF-8 REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/translations.tsv)
set(QUILLORY_DESKTOP_GENERIC_NAMES "")
set(QUILLORY_DESKTOP_COMMENTS "")
set(QUILLORY_METAINFO_SUMMARIES "")
set(QUILLORY_METAINFO_PARAMETERS_CAPTIONS "")
foreach(entry IN LISTS QUILLORY_TRANSLATIONS)
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields 0 locale)
  list(GET fields 1 generic_name)
  list(GET fields 2 comment)
  string(REPLACE "_" "-" xml_lang "${locale}")
  string(REGEX REPLACE "_.*" "" table_code "${locale}")
  string(APPEND QUILLORY_DESKTOP_GENERIC_NAMES "\nGenericName[${locale}]=${generic_name}")
  string(APPEND QUILLORY_DESKTOP_COMMENTS "\nComment[${locale}]=${comment}")
  string(APPEND QUILLORY_METAINFO_SUMMARIES
         "\n  <summary xml:lang=\"${xml_lang}\">${comment}</summary>")
  set(table ${CMAKE_SOURCE_DIR}/i18n/tables/${table_code}.txt)
  file(STRINGS ${table} table_lines ENCODING UTF-8)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  list(GET table_lines 42 caption)
  string(STRIP "${caption}" caption)
  string(APPEND QUILLORY_METAINFO_PARAMETERS_CAPTIONS
         "\n      <caption xml:lang=\"${xml_lang}\">${caption}</caption>")
endforeach()

set(QUILLORY_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/quillory.desktop.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.desktop @ONLY)
configure_file(packaging/quillory.metainfo.xml.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/quillory-mime.xml.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.xml @ONLY)
# The manual page: the hand-written page, its option sections written from the option table by
# a small program of the build.
configure_file(packaging/quillory.1.in ${QUILLORY_PACKAGING_OUT}/quillory.1.in @ONLY)
add_executable(quillory-manual-page packaging/write_manual_page.cpp app/cli_options.cpp
                                    app/cli_arguments.cpp)
target_link_libraries(quillory-manual-page PRIVATE qpipeline)
add_custom_command(
  OUTPUT ${QUILLORY_PACKAGING_OUT}/quillory.1
  COMMAND quillory-manual-page ${QUILLORY_PACKAGING_OUT}/quillory.1.in
          ${QUILLORY_PACKAGING_OUT}/quillory.1
  DEPENDS quillory-manual-page ${QUILLORY_PACKAGING_OUT}/quillory.1.in
  COMMENT "Writing the manual page")
add_custom_target(manual_page ALL DEPENDS ${QUILLORY_PACKAGING_OUT}/quillory.1)

install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QUILLORY_PACKAGING_OUT}/quillory.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence in the machine-readable form Debian asks for, where Debian looks for it.
configure_file(packaging/copyright.in ${QUILLORY_PACKAGING_OUT}/copyright @ONLY)
install(FILES ${QUILLORY_PACKAGING_OUT}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillory)

set(QUILLORY_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${QUILLORY_ICON_SIZES})
  install(FILES ${QUILLORY_DATA_DIR}/icons/program-icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLORY_APP_ID}.png)
endforeach()
install(FILES ${QUILLORY_DATA_DIR}/icons/program-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLORY_APP_ID}.svg)
