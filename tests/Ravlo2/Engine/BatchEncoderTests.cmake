# The batch encoder: its enumerators, AddJob's checks and measurement on
# fixtures made at run time (the DVD-Video disc authored with dvdauthor among
# them), and Start and Stop from many threads.
ravlo_add_test(BatchEncoderTests
  ${CMAKE_CURRENT_LIST_DIR}/BatchEncoderEnumeratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchEncoderJobTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchEncoderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchEncoderThreadTest.cpp
  THREAD_CASES "BatchEncoderThreads.*"
)
target_link_libraries(BatchEncoderTests PRIVATE Ravlo2Engine DvdFixture)
ravlo_add_string_table(BatchEncoderTests)
add_dependencies(BatchEncoderTests SystemFilters VxTRnd VxMPEGDemuxer ZRV5mp4Source ZRV5FlashDemuxer VxCDASource
  VXDvdPlusSource VXMvrSource)
