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

// Why a chosen file's path cannot be kept in the slot list (UTF-8). The
// list is code page 932 text, and the path must come back from it unchanged.
inline constexpr const char kPathCharPrefix[] = "ファイルの場所（パス）の「";
inline constexpr const char kPathCharChanges[] = "」は、問題一覧（Shift_JIS）に記録すると「";
inline constexpr const char kPathCharChangesEnd[] = "」に変わり、別のファイルを指してしまいます。名前を変えてから選んでください";
inline constexpr const char kPathCharLacking[] = "」は、問題一覧（Shift_JIS）に記録できない文字です。名前を変えてから選んでください";
inline constexpr const char kPathNotText[] = "ファイルの場所（パス）が文字として読めないため、問題一覧に記録できません";
inline constexpr const char kPathNotStorable[] = "このファイルの場所（パス）は問題一覧に記録できません";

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
