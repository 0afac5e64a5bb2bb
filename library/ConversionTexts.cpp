/*
 * Builds the Japanese and English messages for UTF-8 refusals and spreadsheet faults. Refusals are
 * chosen in a fixed order: malformed bytes first, then characters for which ShowsNothing holds,
 * which are named by code point, then other characters, shown as themselves. Cell places are
 * written as a row number, spreadsheet column letters and, for columns A to F, the column's name.
 */
#include "ConversionTexts.h"

#include <cstdio>

namespace {

std::string CodePoint(char32_t c) {
    char buf[16];
    // At least four hex digits: 0x41 becomes U+0041, and 0x1F600 keeps all five as U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string HexBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char buf[8];
        // Bytes are joined with single spaces, such as 0xC3 0x28; an empty input gives an empty
        // text.
        std::snprintf(buf, sizeof buf, "%s0x%02X", out.empty() ? "" : " ", b);
        out += buf;
    }
    return out;
}

}  // namespace

namespace ConversionTexts {

std::string RefusalJa(const Utf8Refusal& r) {
    if (r.Malformed) return "UTF-8として読めないバイト（" + HexBytes(r.Bytes) + "）があります";
    if (ShowsNothing(r.CodePoint)) return "目に見えない文字（" + CodePoint(r.CodePoint) + "）はこのゲームでは表示できません";
    return "「" + r.Character + "」はこのゲームでは表示できません";
}

std::string RefusalEn(const Utf8Refusal& r) {
    if (r.Malformed) return "bytes that are not UTF-8 (" + HexBytes(r.Bytes) + ") in a UTF-8 text";
    if (ShowsNothing(r.CodePoint))
        return "the invisible character " + CodePoint(r.CodePoint) + " has no code page 932 form: the game cannot show it";
    return "the character " + r.Character + " (" + CodePoint(r.CodePoint) +
           ") has no code page 932 form: the game cannot show it";
}

}  // namespace ConversionTexts

namespace ConversionTexts {

std::string RowJa(long long row) { return std::to_string(row) + "行目"; }

std::string CellJa(long long row, int column) {
    std::string letters;
    // Bijective base 26: column 1 is A, 26 is Z, and 28 gives B first and then A in front, so AB.
    // Column 0 or less gives no letters.
    for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    std::string out = RowJa(row) + " " + letters + "列";
    // Only columns 1 to kColumns get a name in brackets; column 7 (G) stays bare.
    if (column >= 1 && column <= kColumns) out += std::string("（") + kColumnNames[column - 1] + "）";
    return out;
}

std::string TooLongJa(std::size_t bytes) {
    return "長すぎます（" + std::to_string(bytes) + "バイト、1行は255バイトまで）";
}

std::string TooFewColumnsJa(std::size_t columns) {
    return "列が足りません（問題・正解・不正解1〜4の6列が必要ですが、" + std::to_string(columns) + "列です）";
}

}  // namespace ConversionTexts
