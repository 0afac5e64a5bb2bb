/*
 * Plays the computer seats of a battle: each seat holds a strength, its own generator and at most
 * one pending press. QuestionShown draws, for every computer seat allowed to answer, whether it
 * stays silent, when it presses and which line it picks, and stores that as the seat's pending
 * press. The battle then polls Due with the clock to collect presses whose moment has come, and
 * calls PlayerLocked or QuestionEnded to drop presses that may no longer be given. All moments are
 * compared through Elapsed, measured from the question's shownAt_, so a clock wrap between showing
 * and answering keeps the order.
 */
#include "ComOpponents.h"

#include <algorithm>

namespace {

// Signed distance from a to b on a clock that wraps around at 2^32.
int64_t Elapsed(uint32_t from, uint32_t to) {
    // Wrapping subtraction then a signed view: from 0xFFFFFF00 to 0x100 gives 512, and the reverse
    // gives -512.
    return static_cast<int32_t>(to - from);
}

}  // namespace

void ComOpponents::SetPlayer(int player, int strength, std::unique_ptr<IComRandom> random) {
    if (!ValidPlayer(player)) return;
    // A seat without a generator cannot draw, so it is made human instead.
    if (!random) {
        ClearPlayer(player);
        return;
    }
    Seat& seat = seats_[static_cast<std::size_t>(player)];
    // Clamped into 1..5 (9 becomes 5, 0 becomes 1), so a computer seat never holds the 0 that
    // marks a human.
    seat.Strength = std::clamp(strength, kComMinStrength, kComMaxStrength);
    seat.Random = std::move(random);
    // A press drawn from the old generator or strength is not kept.
    seat.Pending.reset();
}

void ComOpponents::ClearPlayer(int player) {
    if (!ValidPlayer(player)) return;
    // Strength back to 0, generator released and pending press dropped together.
    seats_[static_cast<std::size_t>(player)] = Seat{};
}

bool ComOpponents::IsCom(int player) const {
    return ValidPlayer(player) && seats_[static_cast<std::size_t>(player)].Strength != 0;
}

int ComOpponents::Strength(int player) const {
    return ValidPlayer(player) ? seats_[static_cast<std::size_t>(player)].Strength : 0;
}

bool ComOpponents::Any() const {
    return std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.Strength != 0; });
}

void ComOpponents::QuestionShown(uint32_t shownAt, int correctLine, uint32_t answerTimeMs,
                                 const std::array<bool, kComPlayers>& mayAnswer) {
    // Drops every press still pending from the previous question before new ones are drawn.
    QuestionEnded();
    open_ = true;
    shownAt_ = shownAt;
    const int correct = std::clamp(correctLine, 0, kComAnswerLines - 1);
    for (int p = 0; p < kComPlayers; ++p) {
        Seat& seat = seats_[static_cast<std::size_t>(p)];
        // Humans and seats not allowed to answer draw nothing, leaving their generator untouched
        // for later questions.
        if (seat.Strength == 0 || !mayAnswer[static_cast<std::size_t>(p)]) continue;
        const ComCurve& curve = ComCurveFor(seat.Strength);
        // Always the same three draws per question, whatever the outcome, so
        // one player's sequence depends only on the questions it was offered.
        const int roll = static_cast<int>(seat.Random->Below(1000));
        const int wrongPick = static_cast<int>(seat.Random->Below(kComAnswerLines - 1));
        // Uniform in MinDelayMs..MaxDelayMs inclusive.
        const uint32_t delay = curve.MinDelayMs + seat.Random->Below(curve.MaxDelayMs - curve.MinDelayMs + 1);
        if (roll < curve.SilentPerMille) continue;
        if (delay > answerTimeMs) continue;   // the time runs out first
        // The roll's 0..999 range is split into bands: with SilentPerMille 200 and RightPerMille
        // 500, rolls 0..199 stay silent, 200..699 answer right and 700..999 answer wrong.
        const bool right = roll < curve.SilentPerMille + curve.RightPerMille;
        // The wrong lines are the four others, in line order.
        const int line = right ? correct : (wrongPick < correct ? wrongPick : wrongPick + 1);
        seat.Pending = ComPress{p, line, shownAt + delay};
    }
}

void ComOpponents::PlayerLocked(int player) {
    if (ValidPlayer(player)) seats_[static_cast<std::size_t>(player)].Pending.reset();
}

void ComOpponents::QuestionEnded() {
    open_ = false;
    for (Seat& seat : seats_) seat.Pending.reset();
}

std::vector<ComPress> ComOpponents::Due(uint32_t now) {
    std::vector<ComPress> due;
    // Before the question's own moment nothing is due, even if a press is pending.
    if (!open_ || Elapsed(shownAt_, now) < 0) return due;
    for (Seat& seat : seats_) {
        // Resetting as it is taken out ensures a press is returned by one call only.
        if (seat.Pending && Elapsed(seat.Pending->DueAt, now) >= 0) {
            due.push_back(*seat.Pending);
            seat.Pending.reset();
        }
    }
    // Ordered by distance from shownAt_ rather than raw clock value, so a press due after a wrap
    // still sorts last; stable_sort keeps player order on ties.
    std::stable_sort(due.begin(), due.end(), [this](const ComPress& a, const ComPress& b) {
        return Elapsed(shownAt_, a.DueAt) < Elapsed(shownAt_, b.DueAt);
    });
    return due;
}

std::optional<uint32_t> ComOpponents::NextDueAt() const {
    std::optional<uint32_t> next;
    if (!open_) return next;
    for (const Seat& seat : seats_) {
        if (!seat.Pending) continue;
        // The earliest is judged by distance from shownAt_, as in Due.
        if (!next || Elapsed(shownAt_, seat.Pending->DueAt) < Elapsed(shownAt_, *next)) next = seat.Pending->DueAt;
    }
    return next;
}
