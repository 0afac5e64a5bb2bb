#pragma once

// The battle's sound cues. The sound player decides what each sounds like.
enum class Cue {
    Question,    // a question is drawn
    Correct,     // a correct answer
    Incorrect,   // a wrong answer, and the buzzers when a question ends unanswered
    Hit,         // vitality is lost
    RoundEnd,    // the round's result
};
