#pragma once
#include <string>
#include <vector>

#include "ISoundPlayer.h"

// A readable name of a cue, for failure messages.
inline std::string Name(Cue cue) {
    static const char* const kCues[] = {"Question", "Correct", "Incorrect", "Hit", "RoundEnd"};
    return kCues[static_cast<int>(cue)];
}

namespace QTest {
inline char* toString(const Cue& cue) { return qstrdup(Name(cue).c_str()); }
}  // namespace QTest

// Records the cues in the order they were started.
class FakeSound : public ISoundPlayer {
public:
    std::vector<Cue> played;
    int stops = 0;
    void PlaySound(Cue cue) override { played.push_back(cue); }
    void Stop() override { ++stops; }
    int Count(Cue cue) const {
        int n = 0;
        for (const auto& p : played) n += p == cue ? 1 : 0;
        return n;
    }
};
