#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RoundRecord.h"

// The words of a round's review, for its window and for its CSV file
// (UTF-8). Answer lines are numbered 1..5 as on the battle screen.
namespace RoundReviewText {

// Column heads shared by the window and the file.
inline constexpr char kNumberColumn[] = "問";
inline constexpr char kQuestionColumn[] = "問題";
inline constexpr char kRightColumn[] = "正解";

inline constexpr char kSaveDialogTitle[] = "振り返りをCSVファイルに保存";
inline constexpr char kSaveDialogFilter[] = "CSVファイル (*.csv)";
inline constexpr char kSaveFilePrefix[] = "振り返り_";   // then the date and time, ".csv"
inline constexpr char kSaved[] = "保存しました：";      // then the path
inline constexpr char kSaveFailed[] = "振り返りを保存できませんでした。";   // then the path and the reason

// "正解", "不正解", "無回答", "休み", "脱落".
std::string Outcome(QuestionRecord::Outcome outcome);
// Milliseconds as seconds with three decimals: 1234 -> "1.234".
std::string Seconds(uint32_t milliseconds);
// "3：パリ": an answer line's number and text.
std::string AnswerLine(const QuestionRecord& question, int line);
// What a player did, in one cell: "2：ロンドン\n不正解 1.234秒", or the outcome alone.
std::string PlayerCell(const QuestionRecord& question, int player);
// The line above the list: how the review is used.
std::string KeyHelp();

// The whole review as a table for a spreadsheet: a header row, then one row
// per question. Columns: 問, 問題, 正解番号, 正解, and per entered player
// "<name>：解答番号", "<name>：解答", "<name>：判定", "<name>：秒".
std::vector<std::vector<std::string>> CsvRows(const RoundRecord& record);

}  // namespace RoundReviewText
