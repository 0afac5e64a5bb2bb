/*
 * Turns a round's record into the review's texts: words for each outcome, seconds with three
 * decimals, answer lines numbered from 1, a player's cell, and the whole round as CSV rows. A
 * player counts as having answered only when a line is recorded. Otherwise the line, answer and
 * time columns stay empty, while the outcome column is always filled.
 */
#include "RoundReviewText.h"

namespace RoundReviewText {

std::string Outcome(QuestionRecord::Outcome outcome) {
    switch (outcome) {
    case QuestionRecord::Outcome::Right: return "正解";
    case QuestionRecord::Outcome::Wrong: return "不正解";
    case QuestionRecord::Outcome::SatOut: return "休み";
    case QuestionRecord::Outcome::Down: return "脱落";
    // NoAnswer, and any value outside the listed ones, falls through to 無回答.
    case QuestionRecord::Outcome::NoAnswer: break;
    }
    return "無回答";
}

std::string Seconds(uint32_t milliseconds) {
    std::string fraction = std::to_string(milliseconds % 1000);
    // The remainder is padded to three digits: 5 ms gives "5", then "005", so "0.005".
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(milliseconds / 1000) + "." + fraction;
}

std::string AnswerLine(const QuestionRecord& question, int line) {
    return std::to_string(line + 1) + "：" + question.Answers[static_cast<size_t>(line)];
}

namespace {

bool Answered(const QuestionRecord::PlayerAnswer& a) { return a.Line >= 0; }

}  // namespace

std::string PlayerCell(const QuestionRecord& question, int player) {
    const auto& a = question.Players[static_cast<size_t>(player)];
    if (!Answered(a)) return Outcome(a.Result);
    return AnswerLine(question, a.Line) + "\n" + Outcome(a.Result) + " " + Seconds(a.Milliseconds) + "秒";
}

std::string KeyHelp() {
    return "ラウンドの振り返り　　↑↓ PageUp PageDown：スクロール　　S：CSVで保存　　Esc：結果に戻る";
}

std::vector<std::vector<std::string>> CsvRows(const RoundRecord& record) {
    std::vector<std::vector<std::string>> rows;
    // The correct line's number heading is the shared 正解 head with 番号 appended.
    std::vector<std::string> header{kNumberColumn, kQuestionColumn, std::string(kRightColumn) + "番号", kRightColumn};
    for (int p = 0; p < 4; ++p) {
        if (!record.Entered(p)) continue;
        // Four columns per entered player, each headed by that player's name; players not entered
        // get no columns in the header or in any row.
        for (const char* column : {"：解答番号", "：解答", "：判定", "：秒"}) header.push_back(record.Name(p) + column);
    }
    rows.push_back(std::move(header));
    for (const QuestionRecord& q : record.Questions()) {
        std::vector<std::string> row{std::to_string(q.Number), q.Question, std::to_string(q.CorrectLine + 1),
                                     q.Answers[static_cast<size_t>(q.CorrectLine)]};
        for (int p = 0; p < 4; ++p) {
            if (!record.Entered(p)) continue;
            const auto& a = q.Players[static_cast<size_t>(p)];
            const bool answered = Answered(a);
            row.push_back(answered ? std::to_string(a.Line + 1) : "");
            row.push_back(answered ? q.Answers[static_cast<size_t>(a.Line)] : "");
            row.push_back(Outcome(a.Result));
            row.push_back(answered ? Seconds(a.Milliseconds) : "");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace RoundReviewText
