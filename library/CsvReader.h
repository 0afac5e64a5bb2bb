#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the rows of a CSV text as spreadsheets write it (RFC 4180), or of a
// TSV text with tabs as separators:
//  - a row ends with CR LF, LF or a CR alone; a line break at the very end
//    of the text makes no further row;
//  - a cell that starts with a double quote runs to the next lone double
//    quote: separators and line breaks inside it are part of the cell, and
//    "" stands for one double quote;
//  - any other cell runs to the next separator or line break, double
//    quotes in it taken as they are.
// Works on the bytes: the separators, quotes and line breaks are ASCII,
// which neither UTF-8 nor code page 932 uses inside other characters.
class CsvReader {
public:
    enum class Fault {
        None,
        UnclosedQuote,     // the text ends inside a quoted cell
        TextAfterQuote,    // a quoted cell's closing quote is not followed by a separator or line break
    };

    // text must outlive the reader.
    CsvReader(std::string_view text, char separator);

    // Moves to the next row; false at the end of the text.
    bool Next();

    const std::vector<std::string>& Cells() const { return cells_; }
    // 1-based number of the row, as a spreadsheet numbers it.
    int64_t RowNumber() const { return row_; }
    // The first fault of the row and its 1-based column; the cells hold
    // what could be read.
    Fault RowFault() const { return fault_; }
    int FaultColumn() const { return faultColumn_; }

private:
    void ReadCell();

    std::string_view text_;
    std::size_t pos_ = 0;
    char separator_;
    std::vector<std::string> cells_;
    int64_t row_ = 0;
    Fault fault_ = Fault::None;
    int faultColumn_ = 0;
};
