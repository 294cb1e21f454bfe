# Shared helpers for the project's targets.

# A loadable filter module under the exact file name the filter catalogue uses,
# for example ravlo_add_filter_module(VxTRnd "VxTRnd.ax" TestRenderer.cpp).
# GCC would mark the header GUIDs as unique symbols, which pins a module in
# memory for good; modules must be able to unload when they agree to.
function(ravlo_add_filter_module target file_name)
  add_library(${target} MODULE ${ARGN})
  get_filename_component(stem "${file_name}" NAME_WLE)
  get_filename_component(suffix "${file_name}" LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${suffix}")
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  target_link_libraries(${target} PRIVATE Platform)
endfunction()

# The headers of a filter module's own interfaces, for the code that drives
# the module: ravlo_add_module_interface(VxTRnd TestRendererTypes.h) makes
# the target VxTRndInterface, which a caller links to declare that it uses them.
function(ravlo_add_module_interface module)
  add_library(${module}Interface INTERFACE)
  target_sources(${module}Interface INTERFACE FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${ARGN})
  target_link_libraries(${module}Interface INTERFACE Platform)
endfunction()

# A GoogleTest executable whose cases ctest discovers when the tests run:
# ravlo_add_test(target sources... [LABELS label...] [THREAD_CASES filter]).
# LABELS labels every case; THREAD_CASES names, as a gtest filter, the cases
# that run threads: they get the label "threads" that the ThreadSanitizer run
# selects, and the rest none.
function(ravlo_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "THREAD_CASES" "LABELS")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads TestSupport)
  set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  if(arg_THREAD_CASES)
    gtest_discover_tests(${target} ${discovery} TEST_FILTER "-${arg_THREAD_CASES}")
    gtest_discover_tests(${target} ${discovery} TEST_FILTER "${arg_THREAD_CASES}" PROPERTIES LABELS threads)
  elseif(arg_LABELS)
    gtest_discover_tests(${target} ${discovery} PROPERTIES LABELS "${arg_LABELS}")
  else()
    gtest_discover_tests(${target} ${discovery})
  endif()
endfunction()

# A Google Benchmark program; built with the tree, run only by `make bench`.
function(ravlo_add_benchmark target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The host program's string table (the texts of the built-in profiles) beside
# a program, as bin/<target>.strings, copied again whenever the source changes:
# ravlo_add_string_table(target).
set(RAVLO_STRING_TABLE ${CMAKE_CURRENT_LIST_DIR}/../Ravlo2/Settings/Profiles/ProfileTexts.strings)
function(ravlo_add_string_table target)
  set(table ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${target}.strings)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E copy ${RAVLO_STRING_TABLE} ${table}
    DEPENDS ${RAVLO_STRING_TABLE}
    VERBATIM)
  add_custom_target(${target}StringTable DEPENDS ${table})
  add_dependencies(${target} ${target}StringTable)
endfunction()
