#include "ConversionTexts.h"

#include <cstdio>

namespace {

std::string CodePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string HexBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char buf[8];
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
