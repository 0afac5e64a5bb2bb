#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "LibraryTexts.h"
#include "QuizByteSource.h"
#include "QuizTextEncoding.h"

class QuizLineReader;

// The text of a question file as code page 932 bytes, whichever kind the
// file is (see QuizTextEncoding.h), read in one pass where it can be:
//  - a file that starts with the byte-order mark is converted from UTF-8;
//  - any other file is converted from UTF-8 on trust while it is being read,
//    and Finish() then reads what the reading left to see whether the whole
//    file was UTF-8 with a character of more than one byte. When it was not,
//    the file is code page 932 and Restart() gives its own bytes from the
//    start. Most code page 932 files give themselves away at their first
//    non-ASCII byte, so the trust costs next to nothing.
// The conversion stops at a character code page 932 lacks, or at bytes that
// are not UTF-8 in a file with the byte-order mark: Read() fails with
// EILSEQ, and Finish() tells which character on which line.
// Memory stays the same whatever the size of the file.
class QuizTextSource : public QuizByteSource {
public:
    // A regular file open at its start; not owned.
    explicit QuizTextSource(int fd, std::size_t blockBytes = LibraryLimits::kReadBlockBytes);
    // Bytes in memory, handed out in blocks of blockBytes as a file's would
    // be; they must outlive the source.
    explicit QuizTextSource(std::string_view bytes, std::size_t blockBytes = LibraryLimits::kReadBlockBytes);
    ~QuizTextSource() override;

    QuizTextSource(const QuizTextSource&) = delete;
    QuizTextSource& operator=(const QuizTextSource&) = delete;

    long Read(char* buf, std::size_t size, int* error) override;

    enum class Outcome {
        Utf8,         // read as UTF-8, and the whole file is UTF-8
        Cp932,        // the file is code page 932
        Refused,      // UTF-8 with a character code page 932 lacks, or with malformed bytes after a byte-order mark
        ReadFailed,   // a read failed; Errno() tells why
    };
    // Reads whatever the reading left of the file and decides. Call once,
    // after the reading.
    Outcome Finish();

    // After Finish() gave Cp932: true when what was handed out is the
    // file's own bytes (only ASCII met), so the reading stands as it is.
    bool ReadingStands() const;
    // From here on Read() gives the file's own bytes from its start.
    void Restart();

    const Utf8Refusal& Refusal() const { return refusal_; }
    // 1-based line of the refused character: line feeds before it + 1.
    int64_t RefusalLine() const { return refusalLine_; }
    int Errno() const { return errno_; }

private:
    long RawRead(char* buf, std::size_t size);
    long RawPread(char* buf, std::size_t size, int64_t offset);
    bool ReadRaw();
    std::size_t Convert(char* target, std::size_t size);
    void Refuse(bool unconvertible);
    int64_t CountLineFeedsBefore(int64_t offset);

    int fd_ = -1;
    std::string_view all_;        // memory source: the whole text
    std::string_view memory_;     // memory source: the part not read yet
    std::size_t blockBytes_;
    std::unique_ptr<char[]> raw_;     // file bytes not converted yet: [rawPos_, rawEnd_)
    std::unique_ptr<char[]> out_;     // converted bytes not handed out yet, for a reader's buffer
                                      // too small for a character: [outPos_, outEnd_)
    std::size_t rawPos_ = 0, rawEnd_ = 0, outPos_ = 0, outEnd_ = 0;
    int64_t rawOffset_ = 0;           // file offset of raw_[0]

    bool started_ = false;
    bool bom_ = false;
    bool passThrough_ = false;        // after Restart()
    bool textEnded_ = false;          // 0x1A converted, or the end of the file
    bool needMore_ = false;           // the bytes read end inside a character
    bool stopped_ = false;            // the conversion stopped at a fault: Read() fails
    bool notUtf8_ = false;            // malformed UTF-8 seen without a byte-order mark
    bool convertedNonAscii_ = false;
    bool refused_ = false;
    Utf8Refusal refusal_;
    int64_t refusalLine_ = 0;
    int errno_ = 0;
};

// What reading a question file's text found.
struct QuizTextReading {
    QuizTextEncoding Encoding = QuizTextEncoding::Cp932;
    bool Refused = false;     // then Line and Refusal tell why, and the reading is void
    int64_t Line = 0;
    Utf8Refusal Refusal;
    int ReadErrno = 0;        // a read failed after the lines were read
};

// Runs read over the lines of the text of a regular file open at its start
// (or of bytes in memory), as code page 932, whichever kind the text is.
// read may run twice: a second run, on a fresh reader, replaces the first.
QuizTextReading ReadQuizText(int fd, const std::function<void(QuizLineReader&)>& read);
QuizTextReading ReadQuizText(std::string_view bytes, std::size_t blockBytes,
                             const std::function<void(QuizLineReader&)>& read);
