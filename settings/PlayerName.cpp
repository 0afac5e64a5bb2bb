/*
 * Checks and trims player names. ValidPlayerName refuses control bytes (below 0x20, 0x7F, and the
 * C1 range that UTF-8 writes after 0xC2), then requires an exact conversion to code page 932
 * within kPlayerNameMaxBytes. TrimPlayerName strips half-width and full-width blanks from both
 * ends; SettingsFile.cpp trims first and then validates.
 */
#include "PlayerName.h"

#include <optional>

#include "Cp932.h"
#include "SettingsConstants.h"

namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

// On a match, *n receives the blank's byte length: 1 for a space or tab, kFullWidthSpace.size()
// for the full-width space.
bool StartsWithBlank(std::string_view s, std::size_t* n) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) return *n = 1, true;
    if (s.substr(0, kFullWidthSpace.size()) == kFullWidthSpace) return *n = kFullWidthSpace.size(), true;
    return false;
}

bool EndsWithBlank(std::string_view s, std::size_t* n) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) return *n = 1, true;
    if (s.size() >= kFullWidthSpace.size() && s.substr(s.size() - kFullWidthSpace.size()) == kFullWidthSpace)
        return *n = kFullWidthSpace.size(), true;
    return false;
}

}  // namespace

bool ValidPlayerName(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // U+0080 .. U+009F, the C1 controls
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return false;
    }
    const std::optional<std::string> cp932 = Utf8ToCp932Exact(utf8);
    // The limit counts code page 932 bytes, not UTF-8 ones: a kana such as た takes 3 UTF-8 bytes
    // but 2 here, so eight of them pass.
    return cp932 && cp932->size() <= kPlayerNameMaxBytes;
}

std::string TrimPlayerName(std::string_view utf8) {
    std::size_t n = 0;
    while (StartsWithBlank(utf8, &n)) utf8.remove_prefix(n);
    while (EndsWithBlank(utf8, &n)) utf8.remove_suffix(n);
    return std::string(utf8);
}
