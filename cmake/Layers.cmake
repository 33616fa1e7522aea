# Layers: each folder of src/engine and src/game is a static library that sees only itself and the
# layers it declares (and theirs), so an include that reaches up or sideways fails to compile.
#
#   brindlecote_layer(engine/tween DEPS engine/ui)          # target brindlecote_engine_tween
#   brindlecote_layer(engine/render SDL DEPS engine/video)  # may include SDL's headers
#
# A layer's include root (build/layers/<target>) holds one link, named as the folder is in includes
# ("engine/tween" → src/engine/tween), so "engine/tween/Tween.h" resolves there and nothing else under
# src/ does. A layer without SDL finds, before the system's, stand-ins for every SDL header that stop
# the build with a message.

set(BRINDLECOTE_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# Stand-ins for SDL's headers: <SDL2/SDL.h> and its siblings, each an #error.
set(BRINDLECOTE_NO_SDL_DIR ${BRINDLECOTE_LAYERS_DIR}/no_sdl)
if(TARGET SDL2::SDL2)
  get_target_property(sdl_include_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${sdl_include_dirs})
    file(GLOB sdl_headers ${dir}/SDL*.h ${dir}/SDL2/SDL*.h)
    foreach(header ${sdl_headers})
      get_filename_component(name ${header} NAME)
      foreach(form SDL2/${name} ${name})
        set(stand_in ${BRINDLECOTE_NO_SDL_DIR}/${form})
        if(NOT EXISTS ${stand_in})
          file(WRITE ${stand_in} "#error \"only engine/render, engine/app, engine/platform and the audio device include SDL: use the engine's own types\"\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()

function(brindlecote_layer folder)
  cmake_parse_arguments(LAYER "SDL;NO_UNITY" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" target "brindlecote_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    if(NOT LAYER_NO_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY BRINDLECOTE_LAYER_LIBRARIES ${target})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE ${headers})
    set(scope INTERFACE)
  endif()

  set(root ${BRINDLECOTE_LAYERS_DIR}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})

  foreach(dep ${LAYER_DEPS})
    string(REPLACE "/" "_" dep_target "brindlecote_${dep}")
    target_link_libraries(${target} ${scope} ${dep_target})
  endforeach()
  if(NOT LAYER_SDL AND sources)
    target_include_directories(${target} BEFORE PRIVATE ${BRINDLECOTE_NO_SDL_DIR})
  endif()
endfunction()
