#pragma once
#include <string>

#include "QuizTextEncoding.h"

// Texts about reading UTF-8 question files and making question files from
// spreadsheets (UTF-8), in one place.
namespace ConversionTexts {

// Why a UTF-8 text has no code page 932 twin, without the place:
// 「😀」はこのゲームでは表示できません
std::string RefusalJa(const Utf8Refusal& refusal);
// the same for `drubo --check`
std::string RefusalEn(const Utf8Refusal& refusal);

// Names of the columns of a spreadsheet, A to F.
inline constexpr const char* kColumnNames[] = {"問題", "正解", "不正解1", "不正解2", "不正解3", "不正解4"};

// First cells that make the first row a header row (compared without
// surrounding blanks; the English one in any case).
inline constexpr const char* kHeaderFirstCells[] = {"問題", "問題文", "設問", "question"};

}  // namespace ConversionTexts
