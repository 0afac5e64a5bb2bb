#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QuestionRecord.h"

// The questions of the current round in the order they were asked, with
// every player's answer: what the round's review lists. The battle's rules
// feed it; it lives and dies with them, so nothing of a round outlasts its
// battle window.
class RoundRecord {
public:
    // names: the players' captions (UTF-8); entered: who takes part, the
    // players the review lists.
    RoundRecord(const std::array<std::string, 4>& names, const std::array<bool, 4>& entered);

    // A new round: forgets the questions of the last one.
    void Clear();
    // Answering opened on a question at clock reading openedAt; start says,
    // per player, NoAnswer for those who may answer, or why not.
    void QuestionOpened(int number, const std::string& question, const std::array<std::string, 5>& answers,
                        int correctLine, const std::array<QuestionRecord::Outcome, 4>& start, uint32_t openedAt);
    // An accepted answer of a player on a line at clock reading at, judged
    // against the current question's correct line. Ignored before any question.
    void Answered(int player, int line, uint32_t at);

    const std::vector<QuestionRecord>& Questions() const { return questions_; }
    const std::string& Name(int player) const { return names_[static_cast<size_t>(player)]; }
    bool Entered(int player) const { return entered_[static_cast<size_t>(player)]; }

private:
    std::array<std::string, 4> names_;
    std::array<bool, 4> entered_;
    std::vector<QuestionRecord> questions_;
};
