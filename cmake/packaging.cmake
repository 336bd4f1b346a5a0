# cpack -G DEB: one package, ormic, holding everything `cmake --install` puts
# in place under /usr. Its dependencies are those dpkg-shlibdeps finds in the
# programs, so they follow whatever the build links.

set(ORMIC_PACKAGE_MAINTAINER "Ormic team <team@ormic.example>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME ormic)
set(CPACK_PACKAGE_VENDOR "${ORMIC_AUTHOR_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation of competing virus strains on a field")
set(CPACK_PACKAGE_DESCRIPTION
"Ormic simulates competing virus strains on a 50 x 50 field. Each strain has
a colour and a split of 100 points over toxicity, breeding speed and
vitality; cells poison their neighbours, die of crowding or weakness and
breed into empty cells. The window counts every strain, marks extinctions
and victories, draws charts and keeps a journal of events.
.
The command-line arena, ormic-arena, plays thousands of seeded runs of a
scenario file on every core and tells how often each strain wins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORMIC_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORMIC_SITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Russian texts for its dialogs and buttons, which the window loads.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# Directories owned by other packages (/usr, /usr/share, ...) carry Debian's
# usual 0755 and the control files 0644.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
