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
set(QUILLORY_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX expression of the licence")
set(QUILLORY_RELEASE_DATE "2026-12-16")
set(QUILLORY_PARAMETERS_TYPE "application/x-quillory-parameters")
set(QUILLORY_SCRIPT_TYPE "application/x-quillory-script")

# The desktop program reports the id, so the desktop matches its windows to the entry (and
# its icon) on Wayland too.
target_compile_definitions(qapp PRIVATE QUILLORY_APP_ID="${QUILLORY_APP_ID}")

set(QUILLORY_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/quillory.desktop.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.desktop @ONLY)
configure_file(packaging/quillory.metainfo.xml.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/quillory-mime.xml.in
               ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.xml @ONLY)
configure_file(packaging/quillory.1.in ${QUILLORY_PACKAGING_OUT}/quillory.1 @ONLY)

install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUILLORY_PACKAGING_OUT}/${QUILLORY_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QUILLORY_PACKAGING_OUT}/quillory.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(QUILLORY_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${QUILLORY_ICON_SIZES})
  install(FILES ${QUILLORY_DATA_DIR}/icons/program-icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLORY_APP_ID}.png)
endforeach()
install(FILES ${QUILLORY_DATA_DIR}/icons/program-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLORY_APP_ID}.svg)
