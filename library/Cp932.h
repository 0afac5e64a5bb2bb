#pragma once
#include <optional>
#include <string>
#include <string_view>

// Text inside the program stays code page 932 bytes; these convert where it
// meets the screen, the terminal or the file system (UTF-8 on this platform).

// Never fails: a byte sequence that is not valid code page 932 is shown as
// U+FFFD for each offending byte.
std::string Cp932ToUtf8(std::string_view cp932);

// Empty optional when the bytes are not valid code page 932: for paths,
// where a replacement character would name another file.
std::optional<std::string> Cp932ToUtf8Strict(std::string_view cp932);

// Empty optional when the text holds a character that code page 932 lacks
// or is not valid UTF-8.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
