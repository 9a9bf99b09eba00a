# `make package` (or `cpack -G DEB` in the build folder): a Debian package of what
# cmake/Install.cmake installs, under /usr. Its dependencies come from the shared libraries the
# program links (dpkg-shlibdeps); the desktop, MIME and icon caches are refreshed by the
# triggers of desktop-file-utils, shared-mime-info and the icon theme, so the package needs no
# maintainer scripts and removing it leaves nothing behind.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillory")
set(CPACK_PACKAGE_VENDOR "The Quillory developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn photographs into drawings and paintings")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLORY_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_OUTPUT_FILE_PREFIX "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLORY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text on drawings needs a font, and Chinese a font with its characters (DejaVu has Greek,
# Cyrillic and Arabic); the icons live in the hicolor theme that package defines; Qt's own
# dialogs (files, colours, fonts, printing) speak the user's language with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-dejavu-core, fonts-wqy-microhei | fonts-noto-cjk, hicolor-icon-theme, qt6-translations-l10n")
# The long description; CPack puts the summary above it as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillory turns photographs into drawings and paintings: pencil sketches,
pen and ink, paintings, cartoon, geometric abstractions and photo effects, with
a live preview, finishing (soft edges, paper texture, frames, text), undo and
redo, batch conversion and scripts. A command line converts pictures without
any window.")

include(CPack)
