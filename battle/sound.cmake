# The battle's sound cues through SDL2_mixer (Debian's libsdl2-mixer-dev): one
# output stream for the player's life, cues decoded into memory.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
add_library(drubo_sound STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/QtSoundPlayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/QtSoundPlayer.h)
set_target_properties(drubo_sound PROPERTIES AUTOMOC ON)
target_include_directories(drubo_sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(drubo_sound PUBLIC Qt6::Core PRIVATE PkgConfig::SDL2_MIXER)
