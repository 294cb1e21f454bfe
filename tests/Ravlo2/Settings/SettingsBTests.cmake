target_sources(SettingsTests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EncoderParameterRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileFormatSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoEncoderEnumerationsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoSettingsRoundTripTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoSettingsTestSupport.cpp
)
