#pragma once
#include <cstddef>
#include <string>

#include "QuizTextEncoding.h"

// Texts about reading UTF-8 question files and making question files from
// spreadsheets, in one place. Japanese texts are for players; English ones
// for `drubo --check`, like its other reasons.
namespace ConversionTexts {

// Why a UTF-8 text has no code page 932 twin, without the place:
// 「😀」はこのゲームでは表示できません
std::string RefusalJa(const Utf8Refusal& refusal);
std::string RefusalEn(const Utf8Refusal& refusal);

// Names of the spreadsheet's columns A to F.
inline constexpr const char* kColumnNames[] = {"問題", "正解", "不正解1", "不正解2", "不正解3", "不正解4"};
inline constexpr int kColumns = 6;

// First cells that make the first row that is not empty a header row
// (compared without surrounding blanks; "question" in any case).
inline constexpr const char* kHeaderFirstCells[] = {"問題", "問題文", "設問", "question"};

// Where a fault stands: 「3行目」 for a row, 「3行目 B列（正解）」 for a cell
// (column 1-based; columns past F have no name).
std::string RowJa(long long row);
std::string CellJa(long long row, int column);

// What is wrong with a row or a cell.
inline constexpr const char kCellEmpty[] = "空です";
inline constexpr const char kCellComment[] = "「/」で始まるとコメント行になってしまいます";
inline constexpr const char kCellLineBreak[] = "セルの中に改行があります";
inline constexpr const char kCellEndOfText[] = "使えない文字（0x1A）があります";
inline constexpr const char kUnclosedQuote[] = "「\"」が閉じられていません";
inline constexpr const char kTextAfterQuote[] = "「\"」で囲んだ後に文字があります";
inline constexpr const char kExtraColumn[] = "使わない列に文字があります（使うのはA〜F列の6列です）";
std::string TooLongJa(std::size_t bytes);          // 長すぎます（300バイト、1行は255バイトまで）
std::string TooFewColumnsJa(std::size_t columns);  // 列が足りません（…6列が必要ですが、4列です）

// The file as a whole.
inline constexpr const char kNoRows[] = "問題の行がありません";
inline constexpr const char kUtf16[] = "UTF-16のファイルは読めません。UTF-8かShift_JISで保存し直してください";
inline constexpr const char kSameFile[] = "読み込むファイルと書き出すファイルが同じです";
inline constexpr const char kNotRegular[] = "普通のファイルではありません";
inline constexpr const char kCannotOpen[] = "ファイルを開けません";
inline constexpr const char kCannotRead[] = "読み込みに失敗しました";
inline constexpr const char kCannotWrite[] = "書き出せません";
inline constexpr const char kNothingWritten[] = "は書き出していません";

// The title line (from --title, or the spreadsheet file's name).
inline constexpr const char kTitle[] = "タイトル";
inline constexpr const char kTitleEmpty[] = "が空です（--title で指定してください）";
inline constexpr const char kTitleComment[] = "が「/」で始まるとコメント行になってしまいます";
inline constexpr const char kTitleControl[] = "に改行や制御文字があります";
inline constexpr const char kTitleNotUtf8[] = "が文字として読めません（--title で指定してください）";

}  // namespace ConversionTexts
