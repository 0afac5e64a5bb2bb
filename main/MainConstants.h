#pragma once

// Fixed texts and sizes of the main window and the about window. UTF-8.

inline constexpr char kAppTitle[] = "Drubo for Win";
inline constexpr char kFontGothic[] = "ＭＳ Ｐゴシック";
inline constexpr char kFontBrush[] = "HG正楷書体-PRO";
inline constexpr char kFontPixelSizeProperty[] = "fontPixelSize";

// Character heights at 96 dots per inch of 10, 12 and 14 point.
inline constexpr int kPx10pt = 13;
inline constexpr int kPx12pt = 16;
inline constexpr int kPx14pt = 19;

// Entry buttons.
inline constexpr char kEntryOff[] = "不参加";
inline constexpr char kOutlineEntryOn[] = "参加";
inline constexpr char kPlayerEntryOnPrefix[] = "Player";

// Settings captions.
inline constexpr char kLevelPrefix[] = "Lv";
inline constexpr char kAnswerTimePrefix[] = "解答時間‥‥";
inline constexpr char kSeconds[] = "秒";

// Start of a battle.
inline constexpr char kNoQuestions[] = "出す問題がありませんぜ！！";
inline constexpr char kNoPlayers[] = "遊ぶ人がいないんじゃ話にならんなぁ";

// Choosing a question file.
inline constexpr char kOpenDialogTitle[] = "Druboの問題データを開く";
// Descriptions then patterns; the dialog shows the descriptions alone.
inline constexpr char kOpenDialogFilter[] = "問題データファイル（*.txt） (*.txt);;すべてのファイル（*.*） (*)";
inline constexpr char kOpenDialogSuffix[] = "txt";

// Track bar thumb lengths of the layout.
inline constexpr int kLevelBarThumbLength = 16;
inline constexpr int kAnswerTimeBarThumbLength = 20;

// The version button's mark: 0 no about window open, 1 open.
inline constexpr char kTagProperty[] = "Tag";

inline constexpr char kTabStyleSheet[] = "QTabBar::tab { padding: 3px 5px; }";


// Control table: 36 entries looked up by name when the main window is made.
inline constexpr int kPlayerCount = 4;
inline constexpr int kOutlineEntryBase = 0;     // OutlineEntryButton 0..3
inline constexpr int kOutlineLevelBase = 4;     // OutlineLevelLabel 4..7
inline constexpr int kFileUsedBase = 8;         // FileUsedButton 8..17
inline constexpr int kFileNameBase = 18;        // FileNameButton 18..27
inline constexpr int kPlayerEntryBase = 28;     // PlayerEntryButton 28..31
inline constexpr int kPlayerLevelBase = 32;     // PlayerLevelBar 32..35
inline constexpr int kControlTableSize = 36;
