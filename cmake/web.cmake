# The web target (the `web` preset, built with Debian's emscripten): finds the wasm
# libraries that scripts/web-libs builds from Debian sources into a cache outside the
# work tree, and describes how the game links into build/web/.

# Asked at every configure, so that a build folder follows a change of the library set
# (a new cache key); builds them on first use (minutes), afterwards it only prints the
# cached prefix.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-libs -j$ENV{PL_WEB_LIBS_JOBS}
  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/web-libs failed: the wasm libraries are not available")
endif()
set(PL_WEB_LIBS ${libs} CACHE PATH "Prefix of the wasm libraries" FORCE)
message(STATUS "wasm libraries: ${PL_WEB_LIBS}")

list(APPEND CMAKE_FIND_ROOT_PATH ${PL_WEB_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${PL_WEB_LIBS})
set(ENV{PKG_CONFIG_LIBDIR} ${PL_WEB_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Flags every object shares. Exceptions stay on: the engine's error guards catch them.
add_compile_options(-fexceptions)
# This toolchain's library has only the Coroutines TS header, which its compiler marks
# deprecated at every coroutine (platform/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# pl_web_program(TARGET): links TARGET as the page's program, site/pitchline.{js,wasm,data},
# with the data files and the fonts (subset to the characters the game shows) preloaded,
# then stages the page, manifest, icons and service worker beside it (web/stage.py).
function(pl_web_program target)
  set(python /usr/bin/python3)  # Debian's, which has fontTools
  set(fontdir /usr/share/fonts/truetype/dejavu)
  set(fonts ${CMAKE_BINARY_DIR}/web-fonts)
  set(site ${CMAKE_BINARY_DIR}/site)
  add_custom_command(OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf
    COMMAND ${python} ${PROJECT_SOURCE_DIR}/web/stage.py fonts ${PROJECT_SOURCE_DIR} ${fonts}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/stage.py
    COMMENT "Subsetting the fonts" VERBATIM)
  add_custom_target(pl_web_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
  add_dependencies(${target} pl_web_fonts)
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${data} ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf ${PROJECT_SOURCE_DIR}/web/library_funcs.json)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,addRunDependency,removeRunDependency
    # SDL built outside emscripten's ports calls these runtime helpers.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json
    -lidbfs.js
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${fonts}@${fontdir}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site}
    OUTPUT_NAME pitchline SUFFIX .js)
  add_custom_target(pl_web_site ALL
    COMMAND ${python} ${PROJECT_SOURCE_DIR}/web/stage.py site ${PROJECT_SOURCE_DIR} ${site}
    DEPENDS ${target} VERBATIM)
endfunction()

# Ours, not the configuration in emscripten's sysroot (which asks for its SDL port, a
# download). The wasm builds are static only; their targets get the names the folders link.
set(SDL2_DIR ${PL_WEB_LIBS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_ttf_DIR ${PL_WEB_LIBS}/lib/cmake/SDL2_ttf CACHE PATH "" FORCE)
set(SDL2_mixer_DIR ${PL_WEB_LIBS}/lib/cmake/SDL2_mixer CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
foreach(lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

