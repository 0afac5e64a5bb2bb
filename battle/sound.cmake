# The battle's sound cues through Qt Multimedia.
add_library(drubo_sound STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/QtSoundPlayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/QtSoundPlayer.h)
set_target_properties(drubo_sound PROPERTIES AUTOMOC ON)
target_include_directories(drubo_sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(drubo_sound PUBLIC Qt6::Core Qt6::Multimedia)
