# The sounds are generated, never committed: the synthesiser in tools/synth
# turns each recipe tools/synth/recipes/<name>.txt into assets/Music/<name>.wav
# in the build folder. The copy of assets/ cannot overwrite them because the
# source tree holds no Music folder.
add_executable(ventaloft_synth ${CMAKE_SOURCE_DIR}/tools/synth/synth.cpp)
target_compile_options(ventaloft_synth PRIVATE -Wall -Wextra)
set_target_properties(ventaloft_synth PROPERTIES OUTPUT_NAME ventaloft-synth
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB ventaloft_sound_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/recipes/*.txt)
set(ventaloft_sound_dir ${CMAKE_BINARY_DIR}/assets/Music)
set(ventaloft_sounds "")
foreach(recipe ${ventaloft_sound_recipes})
  get_filename_component(name ${recipe} NAME_WE)
  set(out ${ventaloft_sound_dir}/${name}.wav)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ventaloft_sound_dir}
    COMMAND ventaloft_synth ${recipe} ${out}
    DEPENDS ventaloft_synth ${recipe}
    COMMENT "Synthesising Music/${name}"
    VERBATIM)
  list(APPEND ventaloft_sounds ${out})
endforeach()

add_custom_target(sounds DEPENDS ${ventaloft_sounds})
add_dependencies(assets sounds)
