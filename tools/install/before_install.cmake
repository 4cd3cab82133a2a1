# Runs first in every install. Notes the directories this install is about
# to make, so that uninstall can remove them again once empty (not for a
# staged install into DESTDIR, such as cpack's: its packager owns them), and
# writes the manual pages and the changelog for the prefix being installed
# to. Set by the caller: ZOLT_SOURCE_DIR, ZOLT_BINARY_DIR, ZOLT_DATA_DIR,
# ZOLT_VERSION and ZOLT_INSTALL_DIRECTORIES (relative to the prefix).
if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
  set(made_list "${ZOLT_BINARY_DIR}/install_directories.txt")
  set(made "")
  if(EXISTS "${made_list}")
    file(STRINGS "${made_list}" made)
  endif()
  foreach(relative ${ZOLT_INSTALL_DIRECTORIES})
    set(directory "${CMAKE_INSTALL_PREFIX}/${relative}")
    while(NOT EXISTS "${directory}")
      list(APPEND made "${directory}")
      get_filename_component(directory "${directory}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(JOIN made "\n" lines)
  file(WRITE "${made_list}" "${lines}\n")
endif()

# The manual pages and the changelog a Debian package's documents hold,
# written for this prefix and compressed without a time stamp in the gzip
# header, so that two builds give one package.
set(ZOLT_FILES_DIR "${CMAKE_INSTALL_PREFIX}/${ZOLT_DATA_DIR}")
foreach(written man/zoltbikes.6 man/zoltbikes-headless.6 doc/changelog)
  get_filename_component(name "${written}" NAME)
  configure_file("${ZOLT_SOURCE_DIR}/tools/install/${name}" "${ZOLT_BINARY_DIR}/${written}" @ONLY)
  execute_process(COMMAND gzip -9n -c "${ZOLT_BINARY_DIR}/${written}"
                  OUTPUT_FILE "${ZOLT_BINARY_DIR}/${written}.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${name}")
  endif()
endforeach()
