#pragma once
#include <cstdint>

// Battle progress: the phase and the time left for the current question.
struct TDruboParameter {
    int16_t gamemode = 0;
    int32_t TimeLeft = 0;   // milliseconds
    bool TimeUp = false;    // recomputed only by CountDown

    void NextPhase() { ++gamemode; }
    void SetPhase(int16_t value) { gamemode = value; }
    void CountDown(int16_t amount) {
        TimeLeft -= amount;
        TimeUp = TimeLeft <= 0;
    }
};
