# The resource store is staged next to the executable as build/assets: the
# committed pictures are copied and the sounds are generated from their recipes.
add_custom_target(assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
  COMMENT "Staging assets")
add_dependencies(ventaloft assets)
include(${CMAKE_SOURCE_DIR}/cmake/Sounds.cmake OPTIONAL)
