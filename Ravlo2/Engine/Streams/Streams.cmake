# The video and audio stream chains, included by the engine's CMakeLists.
target_sources(Ravlo2Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEBaseAudioStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRavloBEBaseVideoStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZRV5x2FLVEncoderDoc.cpp
)
