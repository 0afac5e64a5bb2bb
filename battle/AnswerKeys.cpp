#include "AnswerKeys.h"

#include <iterator>

std::optional<AnswerKey> LookupAnswerKey(uint8_t key) {
    const size_t p = AnswerKeyMap.find(static_cast<char>(key));
    if (p == std::string_view::npos) return std::nullopt;
    return AnswerKey{static_cast<int>(p / 15), static_cast<int>(p % 5)};
}

std::optional<uint8_t> AnswerKeyByte(int player, int answer) {
    if (player < 0 || player > 3 || answer < 0 || answer > 4) return std::nullopt;
    return static_cast<uint8_t>(AnswerKeyMap[static_cast<size_t>(player * 15 + answer)]);
}

namespace {

// The full-width katakana of the half-width forms U+FF66 (ｦ) to U+FF9D (ﾝ),
// in that order.
constexpr char16_t kFullWidthKatakana[] =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
constexpr char32_t kFirstHalfWidthKatakana = 0xFF66;

}  // namespace

std::optional<uint8_t> KeyByteFromCodePoint(char32_t c) {
    if (c < 0x80) return static_cast<uint8_t>(c);
    if (c >= 0xFF61 && c <= 0xFF9F) return static_cast<uint8_t>(c - 0xFF61 + 0xA1);
    // With kana lock on, X11 types the full-width form of the same kana.
    for (size_t i = 0; i + 1 < std::size(kFullWidthKatakana); ++i) {
        if (kFullWidthKatakana[i] == c) return KeyByteFromCodePoint(kFirstHalfWidthKatakana + static_cast<char32_t>(i));
    }
    return std::nullopt;
}
