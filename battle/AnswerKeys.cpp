#include "AnswerKeys.h"

std::optional<AnswerKey> LookupAnswerKey(uint8_t key) {
    const size_t p = AnswerKeyMap.find(static_cast<char>(key));
    if (p == std::string_view::npos) return std::nullopt;
    return AnswerKey{static_cast<int>(p / 15), static_cast<int>(p % 5)};
}

std::optional<uint8_t> KeyByteFromCodePoint(char32_t c) {
    if (c < 0x80) return static_cast<uint8_t>(c);
    if (c >= 0xFF61 && c <= 0xFF9F) return static_cast<uint8_t>(c - 0xFF61 + 0xA1);
    return std::nullopt;
}
