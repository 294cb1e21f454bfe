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

# The single-file source over the real filters: a harness that opens media
# fixtures through it and runs them into test renderers, shared with the
# tests of what connects to a source's pins.
set(splitter_fixture_dir ${PROJECT_SOURCE_DIR}/tests/Media/SystemFilters/Splitters)
add_library(EngineSourceHarness STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleCountingTap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceGraphHarness.cpp
  ${splitter_fixture_dir}/ExtraFixtures.cpp
  ${splitter_fixture_dir}/MediaFixtures.cpp
  ${splitter_fixture_dir}/SplitterFixtures.cpp
  ${splitter_fixture_dir}/TypeOneDvAvi.cpp
)
target_include_directories(EngineSourceHarness PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${splitter_fixture_dir})
target_link_libraries(EngineSourceHarness PUBLIC Ravlo2Engine Media TestSupport)

ravlo_add_test(UniFileSourceTests
  ${CMAKE_CURRENT_LIST_DIR}/SourceTestFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UniFileSourceTest.cpp
  THREAD_CASES "Files/UniFileSourceFileTest.Segment*:Files/UniFileSourceFallbackTest.*:Files/UniFileSourceTwoPassTest.*:UniFileSourceAviDecoderTest.Refused*"
)
target_link_libraries(UniFileSourceTests PRIVATE EngineSourceHarness)
add_dependencies(UniFileSourceTests SystemFilters ac3filter zrv5_dshow ZRV5MpegAudioCodec ZRV5LPCMDecoder VxADPCMCodec ZRV5AACDecoder VxMpegDc
  ZRV5x2Codec ZRV5H263Decoder VxMPEGDemuxer ZRV5FlashDemuxer ZRV5mp4Source VXDeinterlacer VxTRnd)
