/*
 * Copies settings field by field between the file's StoredSettings and the battle's TGameSettings.
 * FullScreen exists only in StoredSettings: ToGameSettings drops it, and ToStoredSettings takes it
 * as an argument.
 */
#include "StoredGameSettings.h"

#include <cstddef>

TGameSettings ToGameSettings(const StoredSettings& stored) {
    TGameSettings s;
    for (std::size_t i = 0; i < s.Player.size(); ++i) {
        const StoredPlayer& from = stored.Player[i];
        TGamePlayerSetting& to = s.Player[i];
        to.Entry = from.Entry;
        // Narrowed to int16_t; values within the stored ranges (20 at most) fit unchanged.
        to.Level = static_cast<int16_t>(from.Level);
        to.Com = from.Com;
        to.Strength = static_cast<int16_t>(from.Strength);
        to.Name = from.Name;
    }
    s.AnswerTime = static_cast<int16_t>(stored.AnswerTime);
    s.WrongDamage = stored.WrongDamage;
    s.WrongSkip = stored.WrongSkip;
    s.TimeoutDamage = stored.TimeoutDamage;
    s.TimeoutSkip = stored.TimeoutSkip;
    s.ShowAnswer = stored.ShowAnswer;
    return s;
}

// Names are copied as they stand; trimming and validation happen only when the file is read or
// written.
StoredSettings ToStoredSettings(const TGameSettings& settings, bool fullScreen) {
    StoredSettings s;
    for (std::size_t i = 0; i < s.Player.size(); ++i) {
        const TGamePlayerSetting& from = settings.Player[i];
        StoredPlayer& to = s.Player[i];
        to.Entry = from.Entry;
        to.Level = from.Level;
        to.Com = from.Com;
        to.Strength = from.Strength;
        to.Name = from.Name;
    }
    s.AnswerTime = settings.AnswerTime;
    s.WrongDamage = settings.WrongDamage;
    s.WrongSkip = settings.WrongSkip;
    s.TimeoutDamage = settings.TimeoutDamage;
    s.TimeoutSkip = settings.TimeoutSkip;
    s.ShowAnswer = settings.ShowAnswer;
    s.FullScreen = fullScreen;
    return s;
}
