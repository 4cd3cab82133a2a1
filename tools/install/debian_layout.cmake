# Run by cpack on the staged files before it packs them: Debian keeps the
# programs of a package in section games in /usr/games. The launchers find
# the data directory from where they lie, /usr/lib/zoltbikes from there too.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(GLOB launchers "${staged}/bin/*")
file(MAKE_DIRECTORY "${staged}/games")
foreach(launcher ${launchers})
  get_filename_component(name "${launcher}" NAME)
  file(RENAME "${launcher}" "${staged}/games/${name}")
endforeach()
file(REMOVE_RECURSE "${staged}/bin")
