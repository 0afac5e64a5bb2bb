#pragma once
#include <optional>
#include <string>
#include <string_view>

// Texts of question files stay code page 932 bytes inside the program; these
// convert where they meet the screen or the terminal (UTF-8 on this
// platform). File-system paths are never sent through code page 932 to be
// opened: several characters come back as a different one (〜 as ～).

// Never fails: a byte sequence that is not valid code page 932 is shown as
// U+FFFD for each offending byte.
std::string Cp932ToUtf8(std::string_view cp932);

// Empty optional when the bytes are not valid code page 932: for paths,
// where a replacement character would name another file.
std::optional<std::string> Cp932ToUtf8Strict(std::string_view cp932);

// Empty optional when the text holds a character that code page 932 lacks
// or is not valid UTF-8.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The first character of a text that code page 932 does not give back
// unchanged.
struct Cp932Loss {
    std::string Character;     // UTF-8; empty when the text is not valid UTF-8
    std::string ComesBackAs;   // UTF-8; empty when code page 932 lacks the character
};

// The code page 932 bytes of a text that converts back to exactly the same
// text; empty optional otherwise, with *loss telling why.
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8, Cp932Loss* loss = nullptr);
