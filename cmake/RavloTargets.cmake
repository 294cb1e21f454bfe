# Shared helpers for the project's targets.

# A loadable filter module under the exact file name the filter catalogue uses,
# for example ravlo_add_filter_module(VxTRnd "VxTRnd.ax" TestRenderer.cpp).
function(ravlo_add_filter_module target file_name)
  add_library(${target} MODULE ${ARGN})
  get_filename_component(stem "${file_name}" NAME_WLE)
  get_filename_component(suffix "${file_name}" LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${suffix}")
  target_link_libraries(${target} PRIVATE Platform)
endfunction()

# A GoogleTest executable whose cases ctest discovers when the tests run.
function(ravlo_add_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program; built with the tree, run only by `make bench`.
function(ravlo_add_benchmark target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()
