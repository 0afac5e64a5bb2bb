#pragma once
#include <cstdint>

#include "Phase.h"

// Battle progress: the phase and the time left for the current question.
struct TDruboParameter {
    Phase gamemode = Phase::RoundStart;
    int32_t TimeLeft = 0;   // milliseconds
    bool TimeUp = false;    // recomputed only by CountDown

    void NextPhase() { gamemode = NextOf(gamemode); }
    void SetPhase(Phase value) { gamemode = value; }
    void CountDown(int16_t amount) {
        TimeLeft -= amount;
        TimeUp = TimeLeft <= 0;
    }
};
