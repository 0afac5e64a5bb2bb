# The battle window: the Qt side of a battle over the rules of drubo_battle.
add_library(drubo_battle_window STATIC
  TForm_Game.cpp TForm_Game.h TForm_Game.ui
  TBattleHost.cpp TBattleHost.h
  TBattleScreen.cpp TBattleScreen.h
  TPaintBox.cpp TPaintBox.h
  TFitLabel.cpp TFitLabel.h
  QtClock.cpp QtClock.h
)
set_target_properties(drubo_battle_window PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(drubo_battle_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(drubo_battle_window PUBLIC drubo_battle drubo_sound drubo_fonts drubo_assets Qt6::Widgets)
