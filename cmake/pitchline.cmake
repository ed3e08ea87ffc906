# Helpers shared by every folder's CMakeLists.txt.

# pl_library(NAME SOURCES... DEPS...): a static library with the repository root on
# its include path and the project's warning flags.
function(pl_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE pl_warnings)
endfunction()

# pl_test(NAME SOURCES... DEPS...): a GoogleTest executable registered with CTest.
function(pl_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock pl_warnings
    pl_counting_malloc)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "PL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# pl_bench(NAME SOURCES... DEPS...): a Google Benchmark program under bench/.
function(pl_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark pl_warnings pl_counting_malloc)
endfunction()
