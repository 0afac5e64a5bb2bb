#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Question files come in two kinds of text, told apart by this rule:
//  - a file that starts with the UTF-8 byte-order mark (EF BB BF) is UTF-8;
//  - otherwise a file whose bytes, every one of them, form well-formed UTF-8
//    and hold at least one character of more than one byte is UTF-8;
//  - every other file is code page 932, its bytes taken exactly as they are.
// A UTF-8 text is read as its code page 932 twin: every character is turned
// into its code page 932 bytes (the byte-order mark is dropped) before any
// line rule applies, so line lengths count code page 932 bytes. Code page
// 932 here is glibc iconv's "CP932" table, the one the game shows texts
// with; a character it writes as another one's code (〜 as ～) is read as
// that one, and a character it lacks refuses the file.

enum class QuizTextEncoding { Cp932, Utf8 };

inline constexpr std::string_view kUtf8Bom{"\xEF\xBB\xBF", 3};

// The rule above, applied to a whole text in memory.
QuizTextEncoding DetectQuizTextEncoding(std::string_view bytes);

// Where and why a UTF-8 text has no code page 932 twin.
struct Utf8Refusal {
    std::size_t Offset = 0;   // of the offending bytes in the text
    bool Malformed = false;   // bytes that are not UTF-8 (then Bytes holds them)
    char32_t CodePoint = 0;   // a well-formed character code page 932 lacks
    std::string Character;    // its UTF-8 bytes
    std::string Bytes;        // up to four malformed bytes
};

// Converts one block of UTF-8 to code page 932.
struct Utf8ToCp932Block {
    enum class Stop {
        End,            // every byte converted
        Incomplete,     // the last Read..n bytes begin a character cut by the block's end
        EndOfText,      // a byte 0x1A was converted (and counted in Read); nothing after it was looked at
        Malformed,      // at Read stand bytes that are not UTF-8
        Unconvertible,  // at Read stands a character code page 932 lacks
    };
    std::size_t Read = 0;      // input bytes converted
    std::size_t Written = 0;   // code page 932 bytes written
    Stop Why = Stop::End;
    bool NonAscii = false;     // a character of more than one byte was converted
};
// out must have room for n bytes: code page 932 never takes more bytes than
// UTF-8 for the same character, and nothing is written beyond out + n.
// stopAtEndOfText: a byte 0x1A ends the text, as in a question file.
Utf8ToCp932Block ConvertUtf8ToCp932Block(const char* in, std::size_t n, char* out, bool stopAtEndOfText);

// The code page 932 twin of a whole UTF-8 text (a byte-order mark is not
// dropped here), or false with *refusal telling the first fault.
bool Utf8TextToCp932(std::string_view utf8, std::string& cp932, Utf8Refusal* refusal = nullptr);

// Fills refusal (all but Offset) for the bytes at the start of text where a
// conversion stopped with Malformed or Unconvertible.
void DescribeUtf8Refusal(std::string_view text, bool unconvertible, Utf8Refusal& refusal);

// The UTF-8 character at p (avail > 0 bytes): its length 1..4 with *cp; 0
// when the bytes are not well-formed UTF-8 (an overlong form, a surrogate,
// above U+10FFFF, a stray byte); kUtf8Cut when avail ends inside a
// well-formed beginning.
inline constexpr int kUtf8Cut = -1;
int DecodeUtf8Character(const unsigned char* p, std::size_t avail, char32_t* cp);

// True for characters that show nothing on screen (spaces other than the
// ASCII and ideographic ones, format and control characters): a message
// names them by their code point as well.
bool ShowsNothing(char32_t codePoint);
