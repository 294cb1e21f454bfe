# Graph utilities and the source back ends, included by the engine's CMakeLists.
target_sources(Ravlo2Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../GraphUtilitiesDecoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GraphUtilitiesFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GraphUtilitiesMediaTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEBaseSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEUniFileSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEUniFileSourceAsf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEUniFileSourceAvi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEUniFileSourceMp4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEUniFileSourceMpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloCnManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloCnPin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloConnectionFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloFilterList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DivXDecoderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceTypeDetection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StreamSelectionRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zrv5FileDecoderSetup.cpp
)

# The DVD-Video source back end.
target_sources(Ravlo2Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEDVDSource.cpp
)
