# Graph utilities, source back-end base and source type detection, added to
# the engine's test executable.
target_sources(EngineTests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GraphUtilitiesDecodersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphUtilitiesFixtureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphUtilitiesGraphTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphUtilitiesMediaTypesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTestFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTypeDetectionTest.cpp
)

# The modules whose decoders, splitters and sources the fixture tests drive.
add_dependencies(EngineTests ac3filter zrv5_dshow ZRV5MpegAudioCodec ZRV5LPCMDecoder ZRV5AMRDecoder VxADPCMCodec
  ZRV5AACDecoder VXDTSDecoder VxMpegDc ZRV5x2Codec ZRV5H263Decoder VxMPEGDemuxer ZRV5FlashDemuxer ZRV5mp4Source VxTRnd)
