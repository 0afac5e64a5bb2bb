/*
 * Builds a round's record one question at a time. QuestionOpened appends a question with each
 * player's starting outcome. Answered rewrites one player's entry on the last appended question,
 * so an answer is recorded against whichever question was opened most recently.
 */
#include "RoundRecord.h"

RoundRecord::RoundRecord(const std::array<std::string, 4>& names, const std::array<bool, 4>& entered)
    : names_(names), entered_(entered) {}

void RoundRecord::Clear() { questions_.clear(); }

void RoundRecord::QuestionOpened(int number, const std::string& question, const std::array<std::string, 5>& answers,
                                 int correctLine, const std::array<QuestionRecord::Outcome, 4>& start,
                                 uint32_t openedAt) {
    QuestionRecord q;
    q.Number = number;
    q.Question = question;
    q.Answers = answers;
    q.CorrectLine = correctLine;
    q.OpenedAt = openedAt;
    for (size_t i = 0; i < q.Players.size(); ++i) q.Players[i].Result = start[i];
    questions_.push_back(std::move(q));
}

// Player numbers outside 0..3 and answers before any question are dropped; a second answer by the
// same player overwrites the first.
void RoundRecord::Answered(int player, int line, uint32_t at) {
    if (questions_.empty() || player < 0 || player > 3) return;
    QuestionRecord& q = questions_.back();
    auto& a = q.Players[static_cast<size_t>(player)];
    a.Result = line == q.CorrectLine ? QuestionRecord::Outcome::Right : QuestionRecord::Outcome::Wrong;
    a.Line = line;
    // Unsigned, so a wrap of the clock in between is harmless.
    a.Milliseconds = at - q.OpenedAt;
}
