/*
 * Checks and reads question files: a title line, then record lines in groups of six, a question
 * and five answers. ReadQuizFileInfo opens a path and feeds its lines through ReadQuizText.
 * ExamineQuizLines then validates the structure and builds the display title. ReadQuizRecord
 * follows the same route to pull out one question with ReadQuizRecordLines. Failures go to an
 * optional QuizFileProblem with an English and a Japanese reason, each prefixed with the line
 * number when one is known.
 */
#include "QuizFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "ConversionTexts.h"
#include "LibraryTexts.h"
#include "QuizLineReader.h"
#include "QuizTextSource.h"
#include "ReadOnlyFile.h"

namespace {

void Reject(QuizFileProblem* problem, int64_t line, std::string reason, std::string reasonJa) {
    if (!problem) return;
    problem->Line = static_cast<int>(std::min<int64_t>(line, std::numeric_limits<int>::max()));
    if (line > 0) {
        problem->Reason = "line " + std::to_string(line) + ": " + reason;
        problem->ReasonJa = std::to_string(line) + "行目：" + reasonJa;
    } else {
        problem->Reason = std::move(reason);
        problem->ReasonJa = std::move(reasonJa);
    }
}

constexpr char kFolderJa[] = "ファイルではなくフォルダです";

// The player's reason for a failed open or read: the common causes in
// Japanese; any other gives the general text with the system's own words.
std::string ErrnoReasonJa(int e, const char* general) {
    // ENOENT and ENOTDIR share one text. An unlisted errno, such as ENOSPC, gives the general text
    // followed by strerror's words in full-width parentheses.
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return "ファイルが見つかりません";
    case EACCES:
    case EPERM:
        return "ファイルを読む権限がありません";
    case EISDIR:
        return kFolderJa;
    case ENXIO:
    case ENODEV:
        return "普通のファイルではありません";
    case EIO:
        return "ファイルを読み込めません（ディスクや装置から読み出せません）";
    default:
        return std::string(general) + "（" + std::strerror(e) + "）";
    }
}

// Why a file could not be opened, or false when it was opened.
bool RejectOpen(ReadOnlyFile::Status status, const ReadOnlyFile& file, QuizFileProblem* problem) {
    switch (status) {
    case ReadOnlyFile::Status::Ok:
        return false;
    case ReadOnlyFile::Status::EmptyPath:
        Reject(problem, 0, "no file name given", "ファイル名がありません");
        return true;
    case ReadOnlyFile::Status::NulInPath:
        Reject(problem, 0, "the file name holds a NUL byte", "ファイル名に使えない文字（NUL）が含まれています");
        return true;
    case ReadOnlyFile::Status::OpenFailed: {
        const int e = file.Errno();
        Reject(problem, 0, std::string("cannot open: ") + std::strerror(e), ErrnoReasonJa(e, "ファイルを開けません"));
        return true;
    }
    case ReadOnlyFile::Status::NotRegular: {
        // Kind() is compared with "folder", "FIFO" and "device". Any other kind gets the generic
        // special-file text, while the English reason shows the kind as given.
        const std::string kind = file.Kind();
        const std::string ja = kind == "folder" ? kFolderJa
                               : "普通のファイルではありません（" +
                                     std::string(kind == "FIFO" ? "名前付きパイプです" : kind == "device" ? "デバイスです" : "特殊なファイルです") + "）";
        Reject(problem, 0, "not a regular file (" + kind + ")", ja);
        return true;
    }
    }
    return true;
}

void RejectRead(const QuizLineReader& reader, QuizFileProblem* problem) {
    const int e = reader.ReadError();
    // Blames the line after the last one read, which is where reading stopped.
    Reject(problem, reader.FileLine() + 1, std::string("read error: ") + std::strerror(e),
           ErrnoReasonJa(e, "読み込みに失敗しました"));
}

}  // namespace

std::string FileErrorReasonJa(int errnoValue, const char* general) { return ErrnoReasonJa(errnoValue, general); }

QuizFileData ExamineQuizLines(QuizLineReader& reader, QuizFileProblem* problem) {
    std::string title;
    bool haveTitle = false;
    int64_t titleLine = 0;
    int64_t records = 0;
    int64_t lastRecordStart = 0;   // file line of the first line of the last (maybe partial) question
    // Lines before the title are skipped. Once the title is found, the reader tallies all
    // remaining record lines in one pass and the loop ends.
    while (reader.Next()) {
        if (reader.LineKind() != QuizLineReader::Kind::Title) continue;
        title.assign(reader.Text());
        haveTitle = true;
        titleLine = reader.FileLine();
        QuizLineReader::RecordTally tally;
        reader.CountRemainingRecords(tally);
        records = tally.Records;
        lastRecordStart = tally.GroupStartLine;
        break;
    }
    // The problem is reset only after reading, so an earlier problem held by the caller never
    // survives. A read error outranks every structural check.
    if (problem) *problem = QuizFileProblem{};
    if (reader.ReadError() != 0) {
        RejectRead(reader, problem);
        return {};
    }
    if (!haveTitle) {
        if (reader.LineNumber() == 0)
            Reject(problem, 0, "the file is empty", "ファイルが空です");
        else
            Reject(problem, 0, "no title line: every line is blank or a comment",
                   "タイトルの行がありません（すべて空行かコメントです）");
        return {};
    }
    if (records == 0) {
        Reject(problem, titleLine, "title line but no question lines after it", "タイトルの後に問題の行がありません");
        return {};
    }
    // 14 record lines give 14 % 6 = 2, and the report points at lastRecordStart, the line where
    // the incomplete question begins.
    if (records % 6 != 0) {
        const std::string r = std::to_string(records);
        const std::string part = std::to_string(records % 6);
        Reject(problem, lastRecordStart,
               r + (records == 1 ? " record line" : " record lines") +
                   ", not a multiple of 6 (the question starting here has " + part + " of its 6 lines)",
               "問題の行が" + r + "行あり、6の倍数ではありません（ここから始まる問題は6行のうち" + part + "行しかありません）");
        return {};
    }
    const int64_t count = records / 6;
    if (count > std::numeric_limits<int32_t>::max()) {
        Reject(problem, 0, "too many questions", "問題の数が多すぎます");
        return {};
    }
    QuizFileData data;
    data.QuizCount = static_cast<int32_t>(count);
    data.Title = std::move(title);
    // Appends the code page 932 brackets: title Quiz with 12 questions gives Quiz（12問） in code
    // page 932 bytes.
    data.Title += LibraryTexts::kTitleOpenCp932;
    data.Title += std::to_string(count);
    data.Title += LibraryTexts::kTitleCloseCp932;
    return data;
}

// k is 1-based and counts only record lines. k = 3 skips 12 record lines and takes the next six:
// the first becomes Question and the rest Answers[0..4]. record is written only when all six are
// found.
bool ReadQuizRecordLines(QuizLineReader& reader, int32_t k, QuizRecord& record) {
    if (k < 1) return false;
    const int64_t first = (static_cast<int64_t>(k) - 1) * 6;   // record lines before question k
    int64_t seen = 0;
    QuizRecord got;
    while (reader.Next()) {
        if (reader.LineKind() != QuizLineReader::Kind::Record) continue;
        if (seen >= first) {
            const int64_t i = seen - first;
            if (i == 0)
                got.Question.assign(reader.Text());
            else
                got.Answers[static_cast<std::size_t>(i - 1)].assign(reader.Text());
            if (i == 5) {
                record = std::move(got);
                return true;
            }
        }
        ++seen;
    }
    return false;
}

// A UTF-8 file is read as its code page 932 twin (QuizTextSource.h); one
// that has none is refused here with the character and its line.
QuizFileData ReadQuizFileInfo(const std::string& path, QuizFileProblem* problem) {
    if (problem) *problem = QuizFileProblem{};
    ReadOnlyFile file;
    if (RejectOpen(file.Open(path), file, problem)) return {};
    QuizFileData data;
    const QuizTextReading text =
        ReadQuizText(file.Fd(), [&](QuizLineReader& reader) { data = ExamineQuizLines(reader, problem); });
    // A refusal from the conversion overrides whatever ExamineQuizLines concluded, and is reported
    // at text.Line.
    if (text.Refused) {
        Reject(problem, text.Line, ConversionTexts::RefusalEn(text.Refusal), ConversionTexts::RefusalJa(text.Refusal));
        return {};
    }
    // A read error from the text source throws away a result that otherwise looked complete. When
    // the examination already failed, its own problem is kept.
    if (text.ReadErrno != 0 && data.QuizCount > 0) {
        Reject(problem, 0, std::string("read error: ") + std::strerror(text.ReadErrno),
               ErrnoReasonJa(text.ReadErrno, "読み込みに失敗しました"));
        return {};
    }
    return data;
}

// Quiet form of ReadQuizFileInfo: every failure, including a refusal or a read error after the
// record was found, gives false and leaves record unchanged.
bool ReadQuizRecord(const std::string& path, int32_t k, QuizRecord& record) {
    if (k < 1) return false;
    ReadOnlyFile file;
    if (file.Open(path) != ReadOnlyFile::Status::Ok) return false;
    bool found = false;
    QuizRecord got;
    const QuizTextReading text =
        ReadQuizText(file.Fd(), [&](QuizLineReader& reader) { found = ReadQuizRecordLines(reader, k, got); });
    if (!found || text.Refused || text.ReadErrno != 0) return false;
    record = std::move(got);
    return true;
}
