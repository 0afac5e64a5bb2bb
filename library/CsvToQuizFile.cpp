/*
 * Turns spreadsheet text into the bytes of a question file, and drives the conversion from a file
 * on disk. WriteQuizFileFromCsv reads the whole input into memory and takes the separator and the
 * default title from the file name. It then hands the text to ConvertCsvToQuizFile, which walks
 * the rows with CsvReader, checks the title with TitleLine and each cell with CellLine. Every
 * problem is gathered rather than stopping at the first one. Only a conversion with no problems is
 * written, through WriteFileAtomically.
 */
#include "CsvToQuizFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "ConversionTexts.h"
#include "Cp932.h"
#include "CsvReader.h"
#include "LibraryTexts.h"
#include "QuizFile.h"
#include "ReadOnlyFile.h"
#include "Utf8Validator.h"

namespace {

namespace T = ConversionTexts;

constexpr std::string_view kUtf16Le{"\xFF\xFE", 2};
constexpr std::string_view kUtf16Be{"\xFE\xFF", 2};
constexpr std::string_view kIdeographicSpace{"\xE3\x80\x80", 3};
constexpr char kEndOfText = 0x1A;
constexpr std::string_view kLineEnd{"\r\n", 2};

// Without ASCII blanks and ideographic spaces at either end (UTF-8).
std::string_view TrimBlanks(std::string_view s) {
    // Repeats until nothing more comes off, because blanks and ideographic spaces can alternate: a
    // tab, an ideographic space and then a space all come off in turn.
    for (bool again = true; again;) {
        again = false;
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1), again = true;
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1), again = true;
        if (s.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) s.remove_prefix(kIdeographicSpace.size()), again = true;
        if (s.size() >= kIdeographicSpace.size() && s.substr(s.size() - kIdeographicSpace.size()) == kIdeographicSpace)
            s.remove_suffix(kIdeographicSpace.size()), again = true;
    }
    return s;
}

bool IsHeaderCell(std::string_view firstCellUtf8) {
    std::string cell(TrimBlanks(firstCellUtf8));
    // Lowers ASCII letters only, so "ABC" and "abc" compare alike while full-width letters stay as
    // they are.
    std::transform(cell.begin(), cell.end(), cell.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (const char* header : T::kHeaderFirstCells)
        if (cell == header) return true;
    return false;
}

// The record line a cell makes, or the reason it makes none (Japanese).
std::optional<std::string> CellLine(std::string_view cell, bool fromUtf8, std::string& why) {
    // Checks run on the raw cell first, so a line break or byte 0x1A is reported as such rather
    // than as a conversion refusal.
    if (cell.empty()) {
        why = T::kCellEmpty;
        return std::nullopt;
    }
    if (cell.find_first_of("\r\n") != std::string_view::npos) {
        why = T::kCellLineBreak;
        return std::nullopt;
    }
    if (cell.find(kEndOfText) != std::string_view::npos) {
        why = T::kCellEndOfText;
        return std::nullopt;
    }
    std::string line;
    Utf8Refusal refusal;
    // Code page 932 cells are copied unchanged. UTF-8 cells must convert, and the refusal's own
    // text becomes the reason.
    if (!fromUtf8) {
        line.assign(cell);
    } else if (!Utf8TextToCp932(cell, line, &refusal)) {
        why = T::RefusalJa(refusal);
        return std::nullopt;
    }
    // The comment and length checks look at the converted bytes, as the question file will hold
    // them, so the 255-byte limit is counted in code page 932.
    if (line[0] == '/') {
        why = T::kCellComment;
        return std::nullopt;
    }
    if (line.size() > LibraryLimits::kMaxLineBytes) {
        why = T::TooLongJa(line.size());
        return std::nullopt;
    }
    return line;
}

// The title line (title in UTF-8), or the reason it makes none.
std::optional<std::string> TitleLine(const std::string& title, std::string& why) {
    const std::string t = T::kTitle;
    if (title.empty()) {
        why = t + T::kTitleEmpty;
        return std::nullopt;
    }
    // Tests single bytes: bytes from 0x80 up, which make up UTF-8 characters, pass here and are
    // judged by the validator next.
    if (std::any_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        why = t + T::kTitleControl;
        return std::nullopt;
    }
    Utf8Validator valid;
    valid.Feed(title.data(), title.size());
    if (!valid.Finish()) {
        why = t + T::kTitleNotUtf8;
        return std::nullopt;
    }
    std::string line;
    Utf8Refusal refusal;
    if (!Utf8TextToCp932(title, line, &refusal)) {
        why = t + "の" + T::RefusalJa(refusal);
        return std::nullopt;
    }
    if (line[0] == '/') {
        why = t + T::kTitleComment;
        return std::nullopt;
    }
    if (line.size() > LibraryLimits::kMaxLineBytes) {
        why = t + "が" + T::TooLongJa(line.size());
        return std::nullopt;
    }
    return line;
}

}  // namespace

CsvConversion ConvertCsvToQuizFile(std::string_view text, char separator, const std::string& title) {
    CsvConversion c;
    // Row 0 stands for the file or the title and gets no place. Column 0 names the whole row.
    // Otherwise the reason is prefixed with the row and column and a full-width colon.
    const auto problem = [&](int64_t row, int column, const std::string& what) {
        std::string place = row == 0 ? std::string() : column == 0 ? T::RowJa(row) : T::CellJa(row, column);
        c.Problems.push_back({row, column, place.empty() ? what : place + "：" + what});
    };
    // UTF-16 is refused outright by its byte-order mark, before any encoding detection.
    if (text.substr(0, 2) == kUtf16Le || text.substr(0, 2) == kUtf16Be) {
        problem(0, 0, T::kUtf16);
        return c;
    }
    c.Encoding = DetectQuizTextEncoding(text);
    const bool fromUtf8 = c.Encoding == QuizTextEncoding::Utf8;
    // The byte-order mark is dropped so it does not become part of the first cell and spoil the
    // header match.
    if (fromUtf8 && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

    std::string why;
    // A bad title is recorded, but the rows are still checked, so one run reports every problem.
    const std::optional<std::string> titleLine = TitleLine(title, why);
    if (!titleLine) problem(0, 0, why);

    std::string body;
    int32_t count = 0;
    bool firstRow = true;
    CsvReader reader(text, separator);
    while (reader.Next()) {
        const std::vector<std::string>& cells = reader.Cells();
        const int64_t row = reader.RowNumber();
        const bool empty = std::all_of(cells.begin(), cells.end(), [](const std::string& s) { return s.empty(); });
        // Blank rows are skipped but still counted by the reader, so reported row numbers match
        // the spreadsheet's. A row of empty cells that has a fault, such as a lone opening quote,
        // is not skipped.
        if (empty && reader.RowFault() == CsvReader::Fault::None) continue;
        // The header test comes before the fault check and looks only at the first non-blank row.
        // cells[0] exists because the reader stores at least one cell per row.
        if (firstRow) {
            firstRow = false;
            if (IsHeaderCell(fromUtf8 ? cells[0] : Cp932ToUtf8(cells[0]))) {
                c.HeaderSkipped = true;
                continue;
            }
        }
        if (reader.RowFault() != CsvReader::Fault::None) {
            problem(row, reader.FaultColumn(),
                    reader.RowFault() == CsvReader::Fault::UnclosedQuote ? T::kUnclosedQuote : T::kTextAfterQuote);
            continue;
        }
        if (cells.size() < T::kColumns) {
            problem(row, 0, T::TooFewColumnsJa(cells.size()));
            continue;
        }
        std::string lines;
        bool good = true;
        // Every cell is checked even after a fault, so one row can report several cells. Extra
        // columns are accepted when empty, as trailing separators make them.
        for (int col = 0; col < static_cast<int>(cells.size()); ++col) {
            if (col >= T::kColumns) {
                if (!cells[col].empty()) {
                    problem(row, col + 1, T::kExtraColumn);
                    good = false;
                }
                continue;
            }
            const std::optional<std::string> line = CellLine(cells[col], fromUtf8, why);
            if (!line) {
                problem(row, col + 1, why);
                good = false;
                continue;
            }
            lines += *line;
            lines += kLineEnd;
        }
        // A row is added only when all its cells made lines, so the body never holds a partial
        // group.
        if (!good) continue;
        body += kLineEnd;   // an empty line before each question
        body += lines;
        ++count;
    }
    // Reported only when nothing else explains the empty result, as with a file holding just a
    // header.
    if (count == 0 && c.Problems.empty()) problem(0, 0, T::kNoRows);
    if (!c.Problems.empty()) return c;

    // titleLine is set here, because a title failure would have added a problem.
    c.QuizFile = *titleLine;
    c.QuizFile += kLineEnd;
    c.QuizFile += body;
    c.QuizCount = count;
    // Keeps the UTF-8 title and converts the code page 932 brackets: title Quiz with 12 rows gives
    // Quiz（12問）.
    c.DisplayTitle = title + Cp932ToUtf8(LibraryTexts::kTitleOpenCp932) + std::to_string(count) +
                     Cp932ToUtf8(LibraryTexts::kTitleCloseCp932);
    return c;
}

// Only '/' separates folders. data/quiz.v2.csv gives quiz.v2, and a dot at position 0 is kept, so
// .quiz stays .quiz.
std::string TitleFromFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// Compares the last four characters after lowering ASCII letters: a.TSV gives a tab, and a path
// shorter than four characters gives a comma.
char SeparatorForFileName(const std::string& path) {
    if (path.size() < 4) return ',';
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext == ".tsv" ? '\t' : ',';
}

CsvToQuizFileResult WriteQuizFileFromCsv(const std::string& inPath, const std::string& outPath,
                                         const std::optional<std::string>& title, const AtomicFileOps& ops) {
    CsvToQuizFileResult result;
    const auto fail = [&](CsvToQuizFileResult::Status status, std::string reason) {
        result.Result = status;
        result.ReasonJa = std::move(reason);
        return result;
    };
    ReadOnlyFile in;
    switch (in.Open(inPath)) {
    case ReadOnlyFile::Status::Ok:
        break;
    case ReadOnlyFile::Status::OpenFailed:
        return fail(CsvToQuizFileResult::Status::CannotRead, FileErrorReasonJa(in.Errno(), T::kCannotOpen));
    case ReadOnlyFile::Status::NotRegular:
        return fail(CsvToQuizFileResult::Status::CannotRead, T::kNotRegular);
    case ReadOnlyFile::Status::EmptyPath:
    case ReadOnlyFile::Status::NulInPath:
        return fail(CsvToQuizFileResult::Status::CannotRead, T::kCannotOpen);
    }
    // Stops when OUT is the same file as IN by device and inode, so the input is never replaced by
    // its own conversion. If OUT does not exist, the check is passed.
    struct stat inStat {}, outStat {};
    if (::fstat(in.Fd(), &inStat) == 0 && ::stat(outPath.c_str(), &outStat) == 0 && inStat.st_dev == outStat.st_dev &&
        inStat.st_ino == outStat.st_ino)
        return fail(CsvToQuizFileResult::Status::CannotWrite, T::kSameFile);

    std::string text;
    char block[LibraryLimits::kReadBlockBytes];
    // Reads the whole input before converting. EINTR retries the read; any other error fails with
    // that errno's reason.
    for (;;) {
        const ssize_t n = ::read(in.Fd(), block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(CsvToQuizFileResult::Status::CannotRead, FileErrorReasonJa(errno, T::kCannotRead));
        if (n == 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }

    result.Conversion = ConvertCsvToQuizFile(text, SeparatorForFileName(inPath), title ? *title : TitleFromFileName(inPath));
    // Rejected carries no ReasonJa; the caller finds the problems in Conversion.
    if (!result.Conversion.Problems.empty()) return fail(CsvToQuizFileResult::Status::Rejected, std::string());
    const AtomicWriteResult written = WriteFileAtomically(outPath, result.Conversion.QuizFile, ops);
    if (!written.Ok) return fail(CsvToQuizFileResult::Status::CannotWrite, FileErrorReasonJa(written.Errno, T::kCannotWrite));
    result.Result = CsvToQuizFileResult::Status::Written;
    return result;
}
