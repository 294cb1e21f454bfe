# The stream chains and the destination writers, run on fixture files opened
# through the single-file source.
ravlo_add_test(EngineWriterTests
  ${CMAKE_CURRENT_LIST_DIR}/AudioChainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTestFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoChainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterBehaviourTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterTestSupport.cpp
)
target_link_libraries(EngineWriterTests PRIVATE EngineSourceHarness)
add_dependencies(EngineWriterTests SystemFilters VxAviWriterMS ZRV5mp4Writer ZRV5FLVMuxer ZRV5MpegMuxer VxAudioWriter
  zrv5_dshow ZRV5x2Codec ZRV5MJPEGCodec ZRV5H263Decoder ZRV5Mpeg2Codec VxMpegDc VXWmfFrRtCr ZRV5VideoResizer
  VxAudioTransform VxAudioNormalizer VxLameWrapper ZRV5MpegAudioCodec VxADPCMCodec ZRV5AMREncoder VxOggVorbisEncoder
  ZRV5AACEncoder VxTRnd)
