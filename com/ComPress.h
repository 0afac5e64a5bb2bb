#pragma once
#include <cstdint>

// One answer a computer player gives: the player (0..3), the answer line
// (0..4) and the battle clock reading it was due at.
struct ComPress {
    int Player = 0;
    int Line = 0;
    uint32_t DueAt = 0;
    bool operator==(const ComPress&) const = default;
};
