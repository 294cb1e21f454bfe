# Faults of single jobs inside a batch, and Stop and release at any moment
# of a running batch; the Stop and release cases run under ThreadSanitizer too.
ravlo_add_test(BatchWorkerFaultTests
  ${CMAKE_CURRENT_LIST_DIR}/BatchFaultTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchFaultTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchStopTest.cpp
  THREAD_CASES "BatchStopThreads.*:*BatchReleaseThreads.*"
)
target_link_libraries(BatchWorkerFaultTests PRIVATE BatchWorkerTestSupport WriterTestSupport)
ravlo_add_string_table(BatchWorkerFaultTests)
add_dependencies(BatchWorkerFaultTests ${writer_test_modules} ZRV5mp4Source ZRV5FlashDemuxer VxMPEGDemuxer VxCDASource
  VXDvdPlusSource VXMvrSource ac3filter ZRV5MpegAudioCodec ZRV5LPCMDecoder ZRV5AACDecoder VXDeinterlacer)
