#pragma once
#include <array>
#include <cstdint>
#include <string>

// One question asked in a round and what each player did with it, as the
// round's review shows it. Texts are UTF-8.
struct QuestionRecord {
    enum class Outcome {
        NoAnswer,   // could answer and gave no answer
        Right,
        Wrong,
        SatOut,     // sat this question out
        Down,       // defeated earlier in the round
    };
    struct PlayerAnswer {
        Outcome Result = Outcome::NoAnswer;
        int Line = -1;               // the answer line chosen, 0..4; -1 when none
        uint32_t Milliseconds = 0;   // from answering opened to the key, on the battle's clock
    };

    int Number = 0;                       // the question's number in the round, from 1
    std::string Question;
    std::array<std::string, 5> Answers;   // in display order
    int CorrectLine = 0;                  // 0..4
    uint32_t OpenedAt = 0;                // clock reading when answering opened
    std::array<PlayerAnswer, 4> Players{};
};
