# Runs first in every install. Notes the directories this install is about
# to make, so that uninstall can remove them again once empty (not for a
# staged install into DESTDIR, such as cpack's: its packager owns them), and
# writes the manual pages for the prefix being installed to. Set by the caller:
# ZOLT_SOURCE_DIR, ZOLT_BINARY_DIR, ZOLT_DATA_DIR and ZOLT_INSTALL_DIRECTORIES
# (relative to the prefix).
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

# Compressed without a time stamp in the gzip header, so that two builds give one package.
set(ZOLT_FILES_DIR "${CMAKE_INSTALL_PREFIX}/${ZOLT_DATA_DIR}")
foreach(page zoltbikes zoltbikes-headless)
  configure_file("${ZOLT_SOURCE_DIR}/tools/install/${page}.6" "${ZOLT_BINARY_DIR}/man/${page}.6" @ONLY)
  execute_process(COMMAND gzip -9n -c "${ZOLT_BINARY_DIR}/man/${page}.6"
                  OUTPUT_FILE "${ZOLT_BINARY_DIR}/man/${page}.6.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress the manual page ${page}.6")
  endif()
endforeach()

# The changelog a Debian package's documents hold, compressed likewise.
configure_file("${ZOLT_SOURCE_DIR}/tools/install/changelog" "${ZOLT_BINARY_DIR}/doc/changelog" @ONLY)
execute_process(COMMAND gzip -9n -c "${ZOLT_BINARY_DIR}/doc/changelog"
                OUTPUT_FILE "${ZOLT_BINARY_DIR}/doc/changelog.gz" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the changelog")
endif()
