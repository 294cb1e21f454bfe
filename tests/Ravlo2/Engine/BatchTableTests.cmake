# Whole batches through the batch encoder's worker: every container, DVD
# jobs, every profile of the built-in catalogue, and the progress records.
ravlo_add_test(BatchWorkerTableTests
  ${CMAKE_CURRENT_LIST_DIR}/BatchContainerTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchDvdJobTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchProfileCatalogueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchProgressTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchTableSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionCases.cpp
)
# The catalogue table and its lookup live with the profile tests.
target_include_directories(BatchWorkerTableTests PRIVATE ${PROJECT_SOURCE_DIR}/tests/Ravlo2/Settings/Profiles)
target_link_libraries(BatchWorkerTableTests PRIVATE BatchWorkerTestSupport WriterTestSupport DvdFixture)
ravlo_add_string_table(BatchWorkerTableTests)
add_dependencies(BatchWorkerTableTests ${batch_worker_test_modules})
