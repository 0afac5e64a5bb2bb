#pragma once

// What a key press in the battle window does besides escape: the window's
// answer state, with its numbers.
enum class AnswerState {
    Closed = 0,        // keys other than escape are ignored
    Answering = 1,     // answer keys go to the judging
    RestartWait = 2,   // the round is over: space or return starts another
};
