# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the four programs and the answer key.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME physlabs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Virtual laboratory works of the physics course")
set(CPACK_PACKAGE_DESCRIPTION
    "Four lab programs (cylinder, viscosity, plate, photocell) that give each student his\n table of simulated measurements, and labkey, the teacher's answer key.")
set(CPACK_PACKAGE_CONTACT "physlabs developers <physlabs@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation Sans stands in for the labs' fonts; Qt's own texts (context menus, buttons) in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
include(CPack)
