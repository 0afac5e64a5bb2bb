/*
 * Splits code page 932 text into a fixed number of rows by byte limits, stepping one character at
 * a time so that a lead byte and its trail byte stay in the same row.
 */
#include "Cp932Rows.h"

bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::vector<std::string> CutCp932Rows(std::string_view text, std::size_t rowBytes, std::size_t rowCount) {
    std::vector<std::string> rows(rowCount);
    std::size_t pos = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        const std::size_t limit = rowBytes * (r + 1);
        const bool lastRow = r + 1 == rowCount;
        std::size_t end = pos;
        while (end < text.size() && end < limit) {
            const std::size_t charLen =
                IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
            // Limits are absolute. With rowBytes 4, row 0 ends by byte 4 and row 1 by byte 8, so a
            // character pushed out of row 0 lengthens row 1 rather than shifting later rows.
            if (end + charLen > limit && !lastRow) break;
            end += charLen;
        }
        rows[r] = std::string(text.substr(pos, end - pos));
        pos = end;
    }
    return rows;
}
