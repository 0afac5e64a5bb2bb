/*
 * Writes rows of UTF-8 cells as CSV text, always with commas, quoting a cell only when its
 * contents call for it.
 */
#include "CsvUtf8Text.h"

namespace {

// A quoted cell doubles its quotes: he said "hi" becomes "he said ""hi""". A tab alone never
// forces quotes.
bool NeedsQuotes(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") != std::string::npos) return true;
    return !cell.empty() && (cell.front() == ' ' || cell.back() == ' ');
}

void AppendCell(std::string& out, const std::string& cell) {
    if (!NeedsQuotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string CsvUtf8Text(const std::vector<std::vector<std::string>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            AppendCell(out, row[i]);
        }
        out += "\r\n";
    }
    return out;
}
