#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class ISoundPlayer;

// The cues a battle asks for, at the moments the rules ask for them: whole
// questions one after the other (a time-over with its two buzzers five ticks
// apart, wrong answers before a correct one, the last player's wrong answer a
// moment before the tick that ends the question, a correct answer that hurts
// nobody), blows after each, a round end after every fourth question. Ticks
// come every 51 ms; answer keys fall between ticks.
class CueScript {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kTickMs = 51;

    struct Cue {
        int atMs;           // from the script's start
        std::string name;
    };
    enum class Pacing {
        Rules,   // the rules' own waits between phases
        Brisk,   // the long waits (reveal, decision, after a correct answer) cut to a third
    };

    // Questions until both at least minCues cues and minSeconds are scripted.
    CueScript(int minCues, double minSeconds, Pacing pacing);

    const std::vector<Cue>& cues() const { return cues_; }
    double seconds() const;

    struct Played {
        std::vector<Clock::time_point> requested;   // the moment each cue was asked for
        Clock::duration longestCall{};               // the longest PlaySound
    };
    // Asks the player for each cue at its moment, running the event loop in
    // between; afterCue(i) runs right after cue i was asked for.
    Played play(ISoundPlayer& player, const std::function<void(size_t)>& afterCue = {}) const;

private:
    void add(int tick, int afterTickMs, const char* name);
    std::vector<Cue> cues_;
};
