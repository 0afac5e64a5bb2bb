#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "QuizTextEncoding.h"

// Question files made from spreadsheets. A spreadsheet file (CSV, or TSV
// with tabs) holds one question a row in the columns A to F: the question,
// the correct answer and the four wrong answers. It is UTF-8 (with or
// without a byte-order mark) or code page 932, told apart by the same rule
// as question files. Rows whose cells are all empty are skipped; the first
// row that is not empty is a header row, and skipped, when its first cell
// is one of ConversionTexts::kHeaderFirstCells. Columns past F must be
// empty.
//
// Every cell must make one record line that reads back as itself: not
// empty, not starting with "/", at most 255 code page 932 bytes, no line
// break or byte 0x1A, and (from UTF-8) only characters code page 932 has.
//
// The question file written: the title line, then for each question an
// empty line and its six lines, in code page 932 with CR LF line ends.

// A fault, told in Japanese (UTF-8) with its place: 「3行目 B列（正解）：空です」.
struct CsvProblem {
    int64_t Row = 0;      // 1-based row of the spreadsheet, 0 for the file or the title
    int Column = 0;       // 1-based column, 0 for the whole row
    std::string Text;
};

struct CsvConversion {
    std::string QuizFile;           // the question file's bytes; empty when there are problems
    int32_t QuizCount = 0;
    std::string DisplayTitle;       // UTF-8: title + "（" + count + "問）"
    std::vector<CsvProblem> Problems;
    QuizTextEncoding Encoding = QuizTextEncoding::Cp932;
    bool HeaderSkipped = false;
};

// text: the whole spreadsheet file; separator ',' or '\t'; title: the title
// line's text in UTF-8.
CsvConversion ConvertCsvToQuizFile(std::string_view text, char separator, const std::string& title);

// The title a spreadsheet file gives by default: its name without folder
// and without its last extension.
std::string TitleFromFileName(const std::string& path);

// The separator a spreadsheet file's name calls for: a tab for a name that
// ends in ".tsv" (in any case), a comma otherwise.
char SeparatorForFileName(const std::string& path);

struct CsvToQuizFileResult {
    enum class Status {
        Written,
        Rejected,        // problems in the spreadsheet or the title: Conversion.Problems
        CannotRead,      // ReasonJa tells why
        CannotWrite,     // ReasonJa tells why; an existing file is left as it was
    };
    Status Result = Status::Rejected;
    CsvConversion Conversion;
    std::string ReasonJa;
};

// Reads the spreadsheet at inPath, converts it and, when it has no
// problems, replaces outPath by the question file atomically (the file at
// outPath is either the old one whole or the new one whole). Both are
// file-system paths, opened exactly as given. title: the title line, or
// the spreadsheet's file name when none is given.
CsvToQuizFileResult WriteQuizFileFromCsv(const std::string& inPath, const std::string& outPath,
                                         const std::optional<std::string>& title,
                                         const AtomicFileOps& ops = SystemFileOps());
