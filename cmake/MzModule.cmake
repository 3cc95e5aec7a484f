# One static library per source folder; sources are picked up by folder so adding a file needs no
# edit here.
#
# The dependency rule: a module sees its own headers and those of the modules it links, nothing
# else. Each module's folder is reachable only through an include tree of its own in the build
# folder (build/.../mz_include/<module>/<folder> links to src/<folder>), which the module exports;
# the "folder/file.h" include style stays, but a header of a module not declared is not found.
# scripts/check_layers.py checks the direction of every include against docs/ARCHITECTURE.md.
set(MZ_INCLUDE_TREES ${PROJECT_BINARY_DIR}/mz_include)

# Makes `path` (relative to src/, a folder or a file) visible under the include tree `tree`.
function(mz_expose tree path)
  set(link ${MZ_INCLUDE_TREES}/${tree}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${link} SYMBOLIC)
  endif()
endfunction()

function(mz_module name dir)
  cmake_parse_arguments(MZ "" "" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(excluded ${MZ_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  mz_expose(${name} ${dir})
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${MZ_INCLUDE_TREES}/${name})
    target_link_libraries(${name} INTERFACE ${MZ_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${MZ_INCLUDE_TREES}/${name})
  target_link_libraries(${name} PUBLIC ${MZ_PUBLIC_DEPS} PRIVATE mz_warnings ${MZ_PRIVATE_DEPS})
endfunction()

# One GoogleTest executable per test folder, registered with CTest. The suite sees the modules it
# links (a lower layer's suite links only the module it tests) and the test harness.
# COST n (optional, after the modules): ctest starts the tests of a suite with a higher cost first
# while it has no timings of its own yet (a fresh build folder, as in CI), so that the long tests
# do not start last and end alone.
function(mz_test_suite name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "COST" "")
  if(NOT arg_COST)
    set(arg_COST 0)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} mz_test_support GTest::gtest_main GTest::gmock mz_warnings)
  target_compile_definitions(${name} PRIVATE MZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             MZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # The offscreen video driver for every suite. The test presets (CMakePresets.json) add SDL's
  # dummy audio and LP_NUM_THREADS=4: the software rasterizer starts two threads per core and keeps
  # them to the process's exit (31 on 15 cores), and every suite runs beside the others, so four is
  # as quick here and leaves the leak checker far fewer threads to stop at each process's exit.
  # (A list of variables here would reach ctest cut up into other properties.)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
                       COST ${arg_COST})
endfunction()

# One benchmark executable per file in bench/.
function(mz_benchmark file)
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark mz_warnings)
endfunction()
