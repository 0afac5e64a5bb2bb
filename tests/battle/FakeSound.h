#pragma once
#include <string>
#include <vector>

#include "ISoundPlayer.h"

// Records the cues in the order they were started.
class FakeSound : public ISoundPlayer {
public:
    std::vector<std::string> played;
    int stops = 0;
    void PlaySound(const std::string& fileName) override { played.push_back(fileName); }
    void Stop() override { ++stops; }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& p : played) n += p == name ? 1 : 0;
        return n;
    }
};
