# The web build, configured by tools/web with emscripten's toolchain and BRINDLECOTE_WEB_PREFIX, the
# prefix tools/web_deps.sh built SDL2, SDL2_image, SDL2_ttf, FreeType, libogg and libvorbis into. It
# makes two programs of the same code:
#   brindlecote.js (+ .wasm, .data)   the game for the page in web/, the assets packed beside it
#   brindlecote-node.js (+ .wasm)     the headless runner under node, on the machine's own files
set(BRINDLECOTE_WEB_PREFIX "" CACHE PATH "Prefix of the web build's libraries (tools/web_deps.sh)")
if(NOT BRINDLECOTE_WEB_PREFIX)
  message(FATAL_ERROR "The web build needs -DBRINDLECOTE_WEB_PREFIX=$(tools/web_deps.sh); tools/web sets it")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${BRINDLECOTE_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${BRINDLECOTE_WEB_PREFIX})

# Header-only libraries: the host's Debian headers, linked into the prefix by tools/web_deps.sh.
foreach(lib nlohmann_json::nlohmann_json fmt::fmt CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${BRINDLECOTE_WEB_PREFIX}/include)
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

# Named outright: emscripten's sysroot has an SDL2 config of its own that asks for its ports.
foreach(pkg SDL2 SDL2_image SDL2_ttf freetype Ogg Vorbis)
  set(${pkg}_DIR ${BRINDLECOTE_WEB_PREFIX}/lib/cmake/${pkg} CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image's config asks for libpng whenever PNG is on, though its own loader (stb_image) and
# writer (miniz) need none: a target of that name with nothing in it answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# The prefix has the static libraries only; the build names them as the desktop's shared ones.
foreach(pair "SDL2::SDL2|SDL2::SDL2-static" "SDL2_image::SDL2_image|SDL2_image::SDL2_image-static"
             "SDL2_ttf::SDL2_ttf|SDL2_ttf::SDL2_ttf-static")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 static)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endforeach()
# Ogg Vorbis, built into the prefix from Debian's libogg and libvorbis; no libpng (SDL_image writes PNGs).
find_package(Vorbis REQUIRED CONFIG)
set(BRINDLECOTE_PNG_LIBS "")
set(BRINDLECOTE_VORBIS_LIBS Vorbis::vorbisfile)

# The code catches exceptions as the desktop's does (CLI11's parse errors, std::filesystem's);
# emscripten would otherwise turn every throw into an abort. WebAssembly's own exceptions (node 20
# and chromium have them) rather than emscripten's JavaScript ones, which route every call that may
# throw through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Both programs: memory grows with the night's textures; the node one's pre-js loads its .wasm
# from disk (this emscripten would otherwise ask node's fetch for a file path).
# SDL's sound resumes the browser's audio context at the first input through emscripten's
# autoResumeAudioContext, which a build with emscripten's own SDL would have brought in (the list
# is in a file: its names begin with a $ that no shell must see).
set(BRINDLECOTE_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")

function(brindlecote_web_executables)
  # The page's program: the assets preloaded into /assets, the player's data in the browser's storage.
  target_link_options(brindlecote PRIVATE ${BRINDLECOTE_WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall -sEXPORTED_FUNCTIONS=@${CMAKE_SOURCE_DIR}/web/exported_functions.json
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
  # The functions the page's JavaScript calls back (web/exported_functions.json) and the runtime's
  # parts it uses.
  set_property(TARGET brindlecote APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
    ${CMAKE_SOURCE_DIR}/web/exported_functions.json)
  # tools/web rewrites this when assets/ changed: the data is packed at the link.
  set_property(TARGET brindlecote APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/assets.stamp")

  add_executable(brindlecote_node src/app/main.cpp)
  target_link_libraries(brindlecote_node PRIVATE brindlecote_game CLI11::CLI11)
  target_compile_definitions(brindlecote_node PRIVATE BRINDLECOTE_VERSION="${PROJECT_VERSION}")
  set_target_properties(brindlecote_node PROPERTIES OUTPUT_NAME brindlecote-node)
  target_link_options(brindlecote_node PRIVATE ${BRINDLECOTE_WEB_COMMON_LINK} -sENVIRONMENT=node
    -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  set_property(TARGET brindlecote_node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()
