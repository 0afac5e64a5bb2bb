#pragma once
#include <cstddef>

// Fixed texts and limits of the question library, in one place.
// UTF-8 texts go to the screen or the terminal; *Cp932 texts are bytes of
// question files and of the slot list file.

namespace LibraryTexts {

// Slot page captions (UTF-8).
inline constexpr const char kUsed[] = "出題";
inline constexpr const char kNotUsed[] = "未出題";
inline constexpr const char kNoFile[] = "設定無し";
inline constexpr const char kTotalPrefix[] = "出題問題数‥‥";
inline constexpr const char kTotalSuffix[] = "問";

// Shown when a chosen file is rejected; the Japanese reason follows on a
// line of its own.
inline constexpr const char kNotAWeapon[] = "隊長！　それは武器ではありません！！";

// Display title of a question file: title line + "（" + count + "問）" (code page 932).
inline constexpr const char kTitleOpenCp932[] = "\x81\x69";     // （
inline constexpr const char kTitleCloseCp932[] = "\x96\xe2\x81\x6a"; // 問）

// `drubo --version`.
inline constexpr const char kVersionLine[] = "Drubo for Win 1.01";

}  // namespace LibraryTexts

namespace LibraryLimits {

// A line of a question file holds at most this many bytes; longer lines are
// read as several lines.
inline constexpr std::size_t kMaxLineBytes = 255;
// Block size of the buffered reads of question files.
inline constexpr std::size_t kReadBlockBytes = 64 * 1024;
// Only this much of a slot list file is looked at: twenty lines of paths fit
// many times over, and a stray huge file cannot stall the start.
inline constexpr std::size_t kSlotListMaxBytes = 1024 * 1024;

}  // namespace LibraryLimits
