#pragma once
// A deliberately naive model of the line rules of question files, written
// straight from the rules and with no regard for speed, to check the
// streaming reader against.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReferenceLine {
    std::string Text;
    int64_t FileLine = 0;
    bool Comment = false;
};

inline std::vector<ReferenceLine> ReferenceQuizLines(std::string_view bytes) {
    // Text mode: CR dropped everywhere, 0x1A ends the text.
    std::string t;
    for (char c : bytes) {
        if (c == '\x1a') break;
        if (c == '\r') continue;
        t += c;
    }
    std::vector<ReferenceLine> lines;
    std::size_t i = 0;
    int64_t fileLine = 1;
    while (i < t.size()) {
        ReferenceLine l;
        l.FileLine = fileLine;
        while (i < t.size() && t[i] != '\n' && l.Text.size() < 255) l.Text += t[i++];
        if (l.Text.size() < 255 && i < t.size()) {
            ++i;   // the line feed
            ++fileLine;
        }
        l.Comment = l.Text.empty() || l.Text[0] == '/';
        lines.push_back(std::move(l));
    }
    return lines;
}
