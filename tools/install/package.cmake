# The Debian package of the window program: `cpack -G DEB` in the build
# directory writes zoltbikes_VERSION_ARCH.deb with everything `cmake --install`
# installs, below /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoltbikes)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "ZoltBikes maintainers <maintainers@zoltbikes.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player split-screen trail-laying bike game")
set(CPACK_PACKAGE_DESCRIPTION "Two players share one keyboard (or two gamepads) and ride bikes across a\n\
square lattice arena, each seen in perspective from its rider's seat, in the\n\
16 colours, stroked font and square-wave speaker of a period VGA PC.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, from dpkg-shlibdeps
# libsoup's TLS, for a lobby at https:// (wss://), is a GIO module no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "glib-networking")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)  # the launchers in /usr/games
include(CPack)
