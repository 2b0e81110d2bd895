# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staging folder, after the
# ordinary install rules have put the game under usr/ and before the .deb is
# made: turns the ordinary layout (bin/, share/ventaloft/) into Debian's for a
# game, which is where the executable looks for its assets, and adds what
# Debian wants of every package:
#   usr/games/ventaloft                       the executable
#   usr/share/games/ventaloft/assets/         the resource store
#   usr/share/man/**.gz                       man pages, compressed
#   usr/share/doc/ventaloft/copyright         machine-readable (DEP-5)
#   usr/share/doc/ventaloft/changelog.gz      a native package's changelog
#   usr/share/lintian/overrides/ventaloft     lintian's false alarms, explained
# and strips the executable as dh_strip does. Reads CPACK_VENTALOFT_CHANGELOG,
# CPACK_VENTALOFT_COPYRIGHT, CPACK_VENTALOFT_LINTIAN_OVERRIDES and CPACK_VENTALOFT_STRIP.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin" OR NOT IS_DIRECTORY "${usr}/share/ventaloft")
  message(FATAL_ERROR "DebianLayout: ${usr} does not hold the ordinary install (bin/, share/ventaloft/)")
endif()

file(MAKE_DIRECTORY "${usr}/games" "${usr}/share/games")
file(RENAME "${usr}/bin/ventaloft" "${usr}/games/ventaloft")
file(GLOB left "${usr}/bin/*")
if(left)
  message(FATAL_ERROR "DebianLayout: more than the game in usr/bin: ${left}")
endif()
file(REMOVE_RECURSE "${usr}/bin")
file(RENAME "${usr}/share/ventaloft" "${usr}/share/games/ventaloft")
# The debugging information stays in the build tree.
execute_process(COMMAND ${CPACK_VENTALOFT_STRIP} --remove-section=.comment --remove-section=.note
                        "${usr}/games/ventaloft" COMMAND_ERROR_IS_FATAL ANY)

find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE man_pages "${usr}/share/man/*")
foreach(page ${man_pages})
  if(NOT page MATCHES "\\.gz$")
    # -n: no name or time stamp inside, so the same page gives the same bytes.
    execute_process(COMMAND ${GZIP} -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

set(doc "${usr}/share/doc/ventaloft")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_VENTALOFT_COPYRIGHT}" "${doc}/copyright")
file(COPY_FILE "${CPACK_VENTALOFT_CHANGELOG}" "${doc}/changelog")
execute_process(COMMAND ${GZIP} -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
file(COPY_FILE "${CPACK_VENTALOFT_LINTIAN_OVERRIDES}" "${usr}/share/lintian/overrides/ventaloft")

# Whatever the umask of the one who builds: folders 0755, files 0644, the
# executable 0755.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${usr}/*")
foreach(path ${staged})
  if(IS_DIRECTORY "${path}" OR path STREQUAL "${usr}/games/ventaloft")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
