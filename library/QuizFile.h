#pragma once
#include <array>
#include <cstdint>
#include <string>

// Result of examining a question file. Valid exactly when QuizCount > 0.
struct QuizFileData {
    std::string Title;        // display title, code page 932: title line + "（" + count + "問）"
    int32_t QuizCount = 0;
};

// Why a file was rejected; empty Reason when it was accepted.
struct QuizFileProblem {
    int Line = 0;             // 1-based line of the rule that failed, 0 when none applies
    std::string Reason;       // plain English, for `drubo --check`
    std::string ReasonJa;     // Japanese (UTF-8), for the message box: the system's
                              // own words only for uncommon failures
};

// Examines the file at path (a file-system path, opened exactly as given).
// A UTF-8 file is read as the same text in code page 932 (QuizTextEncoding.h
// tells the two kinds apart); one with a character code page 932 lacks is
// rejected with that character and its line. Never throws, never blocks on
// special files, memory stays constant whatever the file's size.
QuizFileData ReadQuizFileInfo(const std::string& path, QuizFileProblem* problem = nullptr);

// One question as read from its file: question line and the five answers in
// file order (the first is the correct one). Code page 932 bytes.
struct QuizRecord {
    std::string Question;
    std::array<std::string, 5> Answers;
};

// Reads question k (1-based) of the file with the same line rules as
// ReadQuizFileInfo, a UTF-8 file converted alike. False when the file cannot
// be opened, ends before the whole record has been read or is refused;
// record is then left untouched.
bool ReadQuizRecord(const std::string& path, int32_t k, QuizRecord& record);

// The player's reason (Japanese, UTF-8) for a failed open or read: the
// common causes in Japanese, any other as general with the system's words.
std::string FileErrorReasonJa(int errnoValue, const char* general);

class QuizLineReader;

// The same two readings over a reader that is already positioned at the
// start of a text (a file or bytes in memory).
QuizFileData ExamineQuizLines(QuizLineReader& reader, QuizFileProblem* problem = nullptr);
bool ReadQuizRecordLines(QuizLineReader& reader, int32_t k, QuizRecord& record);
