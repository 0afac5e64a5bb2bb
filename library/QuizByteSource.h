#pragma once
#include <cstddef>

// Where a QuizLineReader takes its bytes from when they are not a file's
// bytes as they stand: a text converted on the way in.
class QuizByteSource {
public:
    virtual ~QuizByteSource() = default;

    // Copies the next bytes of the text, at most size, into buf and returns
    // their number; 0 at the end of the text. A failure returns -1 and sets
    // *error to an errno value; the reader then stops as after a failed read.
    virtual long Read(char* buf, std::size_t size, int* error) = 0;
};
