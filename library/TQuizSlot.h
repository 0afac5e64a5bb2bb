#pragma once
#include <cstdint>
#include <string>

// "無し" in code page 932: the title and path of an empty slot.
inline constexpr const char kEmptySlotText[] = "\x96\xb3\x82\xb5";

// One question slot. Title and FileName are code page 932 bytes, held whole.
struct TQuizSlot {
    bool Loaded = false;
    bool Used = false;              // always false when Loaded is false
    std::string Title = kEmptySlotText;
    int32_t QuizCount = 0;
    std::string FileName = kEmptySlotText;
};
