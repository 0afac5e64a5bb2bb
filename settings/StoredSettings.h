#pragma once
#include <array>
#include <string>

// What the settings file remembers between runs, as plain data with the
// game's defaults. Ranges: Level and Strength 1..5, AnswerTime 1..20
// seconds; Name is UTF-8, empty for an unnamed player (see PlayerName.h).
struct StoredPlayer {
    bool Entry = true;
    int Level = 3;
    bool Com = false;
    int Strength = 3;
    std::string Name;
    bool operator==(const StoredPlayer&) const = default;
};

struct StoredSettings {
    std::array<StoredPlayer, 4> Player{};
    int AnswerTime = 10;
    bool WrongDamage = false;
    bool WrongSkip = false;
    bool TimeoutDamage = false;
    bool TimeoutSkip = false;
    bool ShowAnswer = true;
    bool FullScreen = false;
    bool operator==(const StoredSettings&) const = default;
};

inline constexpr int kStoredLevelMin = 1;
inline constexpr int kStoredLevelMax = 5;
inline constexpr int kStoredStrengthMin = 1;
inline constexpr int kStoredStrengthMax = 5;
inline constexpr int kStoredAnswerTimeMin = 1;
inline constexpr int kStoredAnswerTimeMax = 20;
