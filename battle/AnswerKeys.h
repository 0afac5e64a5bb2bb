#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The fifty answer characters of the four players, code page 932 bytes:
// upper case, lower case and kana of players 1 to 3, digits of player 4.
inline constexpr std::string_view AnswerKeyMap =
    "ASDQWasdqw\xC1\xC4\xBC\xC0\xC3"
    "GHJTYghjty\xB7\xB8\xCF\xB6\xDD"
    "L;:OPl;:op\xD8\xDA\xB9\xD7\xBE"
    "12345";

// The bytes of the keys the battle knows besides the answer keys.
inline constexpr uint8_t kKeyEscape = 27;   // closes the battle window
inline constexpr uint8_t kKeyReturn = 13;   // a rematch
inline constexpr uint8_t kKeySpace = 32;    // a rematch

struct AnswerKey {
    int Player;   // 0..3
    int Answer;   // 0..4
};

// First occurrence in AnswerKeyMap; empty when the byte is no answer key.
std::optional<AnswerKey> LookupAnswerKey(uint8_t key);

// The byte of a player's (0..3) key for an answer line (0..4): the one
// LookupAnswerKey maps back to that player and line. Empty out of range.
std::optional<uint8_t> AnswerKeyByte(int player, int answer);

// The code page 932 byte of a typed character: ASCII as it is, half-width
// katakana U+FF61..U+FF9F as 0xA1..0xDF, and a full-width katakana that has
// a half-width form (チ U+30C1 as ﾁ, 0xC1) as that form's byte. Empty for
// anything else.
std::optional<uint8_t> KeyByteFromCodePoint(char32_t c);
