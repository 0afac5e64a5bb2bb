#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// True for the first byte of a double-byte code page 932 character.
bool IsCp932LeadByte(unsigned char b);

// Cuts the first rowBytes × rowCount bytes of code page 932 text into
// rowCount rows without splitting a double-byte character. Row r ends at or
// before byte rowBytes × r of the text, so each row starts where a cut by
// bytes starts it, except that a double-byte character lying across the end
// of a row that is not the last moves whole to the next row; a row can so
// take rowBytes + 1 or + 2 bytes. A double-byte character whose first byte is
// the last byte of the last row stays whole on it: every byte of the
// rowBytes × rowCount is shown.
std::vector<std::string> CutCp932Rows(std::string_view text, std::size_t rowBytes, std::size_t rowCount);
