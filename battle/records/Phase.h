#pragma once
#include <cstdint>

// The phases of a battle, by their numbers. A phase moves on to the next
// number (NextPhase) or jumps to the first of another group (SetPhase):
// 0s the round's start, 10s one question, 20s the blows, 30 the defeats,
// 40s the round's end. Any other number is an error the battle reports.
enum class Phase : int16_t {
    RoundStart = 0,       // clears the round, shows "Ready?"
    ReadyWait = 1,        // waits before filling the bars
    Fill = 2,             // fills the vitality bars
    QuestionStart = 10,   // draws the next question
    Reveal = 11,          // waits, then shows the question and opens answering
    Countdown = 12,       // counts the answer time down
    TimeOver = 13,        // nobody left to answer, or the time ran out
    SecondBuzzer = 14,    // waits, then the second buzzer
    Decision = 15,        // waits, then decides whether anyone loses vitality
    AfterCorrect = 20,    // waits after a correct answer
    Damage = 21,          // takes the pending amounts off the bars
    Shake = 22,           // shakes the hit players' panels
    Settle = 23,          // waits after the shaking
    Defeat = 30,          // retires players at 0 and decides how to go on
    Result = 40,          // shows the round's result
    Wins = 41,            // waits, then counts and shows the wins
    RestartWait = 42,     // waits for the rematch key
};

// The phase that follows by number.
constexpr Phase NextOf(Phase phase) { return static_cast<Phase>(static_cast<int16_t>(phase) + 1); }
