# The stream chains and the destination writers, run on fixture files opened
# through the single-file source.
add_library(WriterTestSupport STATIC ${CMAKE_CURRENT_LIST_DIR}/WriterTestSupport.cpp)
target_link_libraries(WriterTestSupport PUBLIC EngineSourceHarness)

set(writer_test_modules SystemFilters VxAviWriterMS ZRV5mp4Writer ZRV5FLVMuxer ZRV5MpegMuxer VxAudioWriter
  zrv5_dshow ZRV5x2Codec ZRV5MJPEGCodec ZRV5H263Decoder ZRV5Mpeg2Codec VxMpegDc VXWmfFrRtCr ZRV5VideoResizer
  VxAudioTransform VxAudioNormalizer VxLameWrapper ZRV5MpegAudioCodec VxADPCMCodec ZRV5AMREncoder VxOggVorbisEncoder
  ZRV5AACEncoder VxTRnd)

ravlo_add_test(EngineWriterTests
  ${CMAKE_CURRENT_LIST_DIR}/AudioChainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionCases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTestFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoChainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterBehaviourTest.cpp
)
target_link_libraries(EngineWriterTests PRIVATE WriterTestSupport)
add_dependencies(EngineWriterTests ${writer_test_modules})

# Whole batches through the batch encoder's worker, checked with ffprobe.
# Jobs built as the COM layer builds them and a runner of whole batches; the
# batch conversion benchmark queues its jobs with them too.
add_library(BatchWorkerTestSupport STATIC ${CMAKE_CURRENT_LIST_DIR}/BatchWorkerTestSupport.cpp)
target_link_libraries(BatchWorkerTestSupport PUBLIC Ravlo2Engine)
ravlo_add_test(BatchWorkerTests ${CMAKE_CURRENT_LIST_DIR}/BatchWorkerTest.cpp)
target_link_libraries(BatchWorkerTests PRIVATE BatchWorkerTestSupport WriterTestSupport DvdFixture)
ravlo_add_string_table(BatchWorkerTests)
# The writers' modules and the sources' demultiplexers and decoders.
set(batch_worker_test_modules ${writer_test_modules} ZRV5mp4Source ZRV5FlashDemuxer VxMPEGDemuxer VxCDASource
  VXDvdPlusSource VXMvrSource ac3filter ZRV5MpegAudioCodec ZRV5LPCMDecoder ZRV5AACDecoder VXDeinterlacer)
add_dependencies(BatchWorkerTests ${batch_worker_test_modules})
