#pragma once

// What a pad shows of its player's standing in the round.
enum class PadPlayerState {
  Alive,       // still answering
  Out,         // at 0 vitality, retired for the round
  SittingOut,  // misses the current question
};
