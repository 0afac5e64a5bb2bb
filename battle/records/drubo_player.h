#pragma once
#include <cstdint>

#include "Saturate.h"

// One player's state in a battle. The first seven fields are the round
// fields that ClearRound zeroes; Wins lives as long as the battle window.
struct TDruboPlayer {
    int16_t Vitality = 0;
    int16_t Combo = 0;
    uint16_t AnswerCount = 0;
    uint16_t CorrectCount = 0;
    int16_t Pending = 0;
    bool Skip = false;
    bool Dead = false;
    int16_t Wins = 0;
    bool Locked = false;

    TDruboPlayer() {
        ClearRound();
        Wins = 0;
    }
    void ClearRound() {
        Vitality = 0;
        Combo = 0;
        AnswerCount = 0;
        CorrectCount = 0;
        Pending = 0;
        Skip = false;
        Dead = false;
    }
    void ResetCombo() { Combo = 0; }
    void AddCombo() { Combo = SaturatingAdd(Combo, 1); }
    void AddAnswer() { AnswerCount = SaturatingAdd(AnswerCount, 1); }
    void AddCorrect() { CorrectCount = SaturatingAdd(CorrectCount, 1); }
    void AddWin() { Wins = SaturatingAdd(Wins, 1); }
    // Percentage of correct answers cut toward zero; -1 before any answer.
    int32_t CorrectRate() const {
        if (AnswerCount == 0) return -1;
        return static_cast<int32_t>(static_cast<uint32_t>(CorrectCount) * 100u / AnswerCount);
    }
};
