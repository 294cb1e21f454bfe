# The writer base and the destination writers, included by the engine's CMakeLists.
target_sources(Ravlo2Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEAudioWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEAviWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEBaseWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEFlvWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEMp4Writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEMpegWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEWmfWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfStreamRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterFilterCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriterForContainer.cpp
)
