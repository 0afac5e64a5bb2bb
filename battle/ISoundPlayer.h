#pragma once
#include "Cue.h"

// Plays the battle's sound cues, one at a time.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Silences whatever still sounds, then starts the cue from its start and
    // returns at once. Never throws: a cue that cannot sound is skipped
    // silently.
    virtual void PlaySound(Cue cue) = 0;
    // Silences at once.
    virtual void Stop() = 0;
};
