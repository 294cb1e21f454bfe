# Video encoder enumerations, video settings, encoder parameter records, file-format and device settings.
target_sources(Ravlo2Settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPropContentType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropDisplayAspectRatio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropEncoderProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropInterlaced.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropPsychovisualLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropQuantizationMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropVideoBitrateControlMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropVideoQuality.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPropZRV5EncoderFOURCCs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmDeviceFormatSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmDeviceScreenSize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmFileFormatSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingFLV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingMJPEG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingMPEG1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingMPEG2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingWMV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettingZRV5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBECmVideoSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloZRV5EncoderProfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloZRV5EncoderProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZRV5x2PropertyAVCProfile.cpp
)
