#pragma once
#include <string>

// Plays the battle's sound cues, one at a time.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Silences whatever still sounds, then starts the named cue file
    // ("question.wav", ...) from its start and returns at once. Never throws:
    // a cue that cannot sound is skipped silently.
    virtual void PlaySound(const std::string& fileName) = 0;
    // Silences at once.
    virtual void Stop() = 0;
};
