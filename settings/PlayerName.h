#pragma once
#include <string>
#include <string_view>

// Whether a UTF-8 text may stand as a player's name, as typed: at most 16
// code page 932 bytes (8 full-width characters), every character one that
// code page 932 holds and gives back unchanged, no control characters. The
// empty name is valid: the player keeps the old caption.
bool ValidPlayerName(std::string_view utf8);

// The name as kept: blanks (half-width and full-width spaces, tabs) at
// either end dropped.
std::string TrimPlayerName(std::string_view utf8);
