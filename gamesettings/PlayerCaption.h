#pragma once
#include <string>

#include "TGameSettings.h"

// How a player (index 0..3) is named on screen, UTF-8: the name given, else
// "COM★<strength>" for a computer player, else the old caption "Player1".."Player4".
inline std::string PlayerCaption(const TGamePlayerSetting& player, int index) {
    if (!player.Name.empty()) return player.Name;
    if (player.Com) return "COM★" + std::to_string(player.Strength);
    return "Player" + std::to_string(index + 1);
}
