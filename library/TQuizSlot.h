#pragma once
#include <array>
#include <cstdint>
#include <string>

// "無し" in code page 932: the title of an empty slot, and its path line in
// the slot list file.
inline constexpr const char kEmptySlotText[] = "\x96\xb3\x82\xb5";
// "無し" as the path of an empty slot (UTF-8, the file system's encoding).
inline constexpr const char kEmptySlotPath[] = "無し";

// One question slot. Title is code page 932 bytes; FileName is the path as
// the file system gives it (the slot list file alone holds it in code page
// 932). Both held whole.
struct TQuizSlot {
    bool Loaded = false;
    bool Used = false;              // always false when Loaded is false
    std::string Title = kEmptySlotText;
    int32_t QuizCount = 0;
    std::string FileName = kEmptySlotPath;
};

inline constexpr int kSlotCount = 10;
// The ten slots, in the slot page's order.
using QuizSlotArray = std::array<TQuizSlot, kSlotCount>;
