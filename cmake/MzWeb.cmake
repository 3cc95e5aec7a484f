# The web build's libraries (scripts/setup_web.sh builds them into MZ_WEB_PREFIX), under the same
# target names the desktop build gets from its packages, so src/ links them the same way.
if(NOT MZ_WEB_PREFIX)
  if(DEFINED ENV{MZ_WEB_PREFIX})
    set(MZ_WEB_PREFIX $ENV{MZ_WEB_PREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(MZ_WEB_PREFIX $ENV{XDG_CACHE_HOME}/mzfootball-web/prefix)
  else()
    set(MZ_WEB_PREFIX $ENV{HOME}/.cache/mzfootball-web/prefix)
  endif()
endif()
set(MZ_WEB_PREFIX ${MZ_WEB_PREFIX} CACHE PATH "Web libraries built by scripts/setup_web.sh")
if(NOT EXISTS ${MZ_WEB_PREFIX}/.stamp-sqlite3)
  message(FATAL_ERROR "No web libraries in ${MZ_WEB_PREFIX}: run scripts/setup_web.sh first")
endif()

# Gaps of emscripten's C++ library (coroutines only as <experimental/coroutine>, few range
# algorithms) are filled by small headers of our own; the code above stays standard C++20.
set(MZ_WEB_COMPAT ${PROJECT_SOURCE_DIR}/cmake/web/compat)
add_compile_options(-fexceptions -sUSE_SDL=0 -isystem ${MZ_WEB_COMPAT} -include ${MZ_WEB_COMPAT}/mz_ranges_compat.h
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The house warnings (-Wpedantic) would report the compat header's keyword macro and the page's
# inline script's $0 arguments.
target_compile_options(mz_warnings INTERFACE "SHELL:-Wno-keyword-macro" -Wno-dollar-in-identifier-extension)

function(mz_web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${W_LIBS})
    list(APPEND libs ${MZ_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  set(incs)
  foreach(i ${W_INCLUDES})
    list(APPEND incs ${MZ_WEB_PREFIX}/include/${i})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${incs}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}"
                                           INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

mz_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
mz_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES SDL2)
mz_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
mz_web_library(PkgConfig::SQLITE3 LIBS sqlite3 INCLUDES .)
mz_web_library(mz_recast LIBS DetourCrowd Detour Recast INCLUDES .)
mz_web_library(glm::glm INCLUDES .)
mz_web_library(nlohmann_json::nlohmann_json INCLUDES .)
mz_web_library(fmt::fmt INCLUDES . DEFINES FMT_HEADER_ONLY)
mz_web_library(CLI11::CLI11 INCLUDES .)
# WebGL 2 comes with the browser and web requests go through its fetch: nothing to link.
mz_web_library(PkgConfig::EPOXY)
mz_web_library(PkgConfig::CURL)
# No threads in the page: nothing needs shared memory or special page headers.
mz_web_library(Threads::Threads)

# Makes `target` the game's page: target.js + target.wasm + target.data (the fonts) beside the
# page's own index.html, and the page's scripts (src/platform/web) run before the game starts.
function(mz_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0 "-sEXPORTED_RUNTIME_METHODS=['ccall']" "-sEXPORTED_FUNCTIONS=['_main','_mz_locate','_mz_text_field_at','_mz_text_typed','_mz_text_return','_mz_text_closed']"
    "SHELL:--pre-js ${web}/page_start.js" "SHELL:--pre-js ${web}/text_box.js"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/page_start.js ${web}/text_box.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html $<TARGET_FILE_DIR:${target}>/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/settings.json $<TARGET_FILE_DIR:${target}>/settings.json
    VERBATIM)
endfunction()
