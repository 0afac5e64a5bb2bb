#pragma once
#include <array>
#include <cstdint>
#include <string>

// The battle settings of the main window. Plain data: the battle reads them
// directly and nothing writes them while a battle window exists.
struct TGamePlayerSetting {
    bool Entry = true;
    int16_t Level = 3;   // 1..5
    bool Com = false;        // answered by the computer
    int16_t Strength = 3;    // the computer's strength, 1..5
    std::string Name;        // UTF-8; empty: the default caption "Player1".."Player4"
};

struct TGameSettings {
    std::array<TGamePlayerSetting, 4> Player{};
    int16_t AnswerTime = 10;   // seconds, 1..20
    bool WrongDamage = false;
    bool WrongSkip = false;
    bool TimeoutDamage = false;
    bool TimeoutSkip = false;
    // After a time-over or when everyone answered wrong, the correct
    // answer's ring is shown during the pause before the next question.
    bool ShowAnswer = true;

    void SetDefaults() { *this = TGameSettings{}; }
    int EntryCount() const {
        int n = 0;
        for (const auto& p : Player) n += p.Entry ? 1 : 0;
        return n;
    }
};
