#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "LibraryTexts.h"

class QuizByteSource;

// Reads a question file as a sequence of lines by the text rules of the game:
//  - every carriage return (0x0D) is dropped wherever it stands;
//  - a byte 0x1A ends the text, whatever follows is never looked at;
//  - a line feed ends a line; the last line need not have one;
//  - a line holds at most 255 bytes: after 255 bytes the line ends and the
//    next byte starts a new line (so 255 bytes + LF give that line and then
//    an empty one);
//  - an empty line or one starting with '/' is a comment line, the first
//    other line is the title line, every later other line a record line.
//
// Streams through a fixed buffer: memory stays the same whatever the size
// of the text. The reader does not own the file descriptor.
class QuizLineReader {
public:
    enum class Kind { Comment, Title, Record };

    // Reads from an open descriptor with read(2) in blocks of blockBytes.
    explicit QuizLineReader(int fd, std::size_t blockBytes = LibraryLimits::kReadBlockBytes);
    // Reads from bytes in memory; they are fed through the same buffer in
    // blocks of blockBytes, so every block boundary case of a file is met.
    // The bytes must outlive the reader.
    explicit QuizLineReader(std::string_view bytes, std::size_t blockBytes = LibraryLimits::kReadBlockBytes);
    // Reads from a source (a text converted on the way in) in blocks of at
    // most blockBytes. The source must outlive the reader.
    explicit QuizLineReader(QuizByteSource& source, std::size_t blockBytes = LibraryLimits::kReadBlockBytes);

    QuizLineReader(const QuizLineReader&) = delete;
    QuizLineReader& operator=(const QuizLineReader&) = delete;

    // Moves to the next line. False at the end of the text or when a read
    // failed (then ReadError() is non-zero).
    bool Next();

    // What CountRemainingRecords() found.
    struct RecordTally {
        int64_t Records = 0;          // record lines
        int64_t GroupStartLine = 0;   // file line of record line 6j + 1 for the last such j
    };
    // Reads the rest of the text and counts its record lines into tally,
    // exactly as calling Next() to the end would, but without handing out
    // lines (much quicker on large files). Call it once the title line has
    // been read; afterwards Next() returns false.
    void CountRemainingRecords(RecordTally& tally);

    // The current line without its line feed; valid until the next Next().
    std::string_view Text() const { return text_; }
    Kind LineKind() const { return kind_; }
    bool IsComment() const { return kind_ == Kind::Comment; }

    // 1-based number of the current line as the rules above count lines.
    int64_t LineNumber() const { return lineNumber_; }
    // 1-based number of the line-feed-separated line of the file on which the
    // current line starts: what a text editor shows. Differs from
    // LineNumber() only after lines longer than 255 bytes.
    int64_t FileLine() const { return fileLine_; }

    // errno of a failed read, 0 when every read succeeded.
    int ReadError() const { return readError_; }

private:
    bool Fill();

    int fd_ = -1;
    std::string_view memory_;     // memory source; fd_ < 0
    QuizByteSource* source_ = nullptr;
    std::size_t blockBytes_;
    std::unique_ptr<char[]> block_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool ended_ = false;          // 0x1A met, end of input or read error
    int readError_ = 0;

    char line_[LibraryLimits::kMaxLineBytes];
    std::string_view text_;
    Kind kind_ = Kind::Comment;
    bool titleSeen_ = false;
    int64_t lineNumber_ = 0;
    int64_t fileLine_ = 0;
    int64_t nextFileLine_ = 1;
};
