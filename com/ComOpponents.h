#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ComCurves.h"
#include "ComPress.h"
#include "IComRandom.h"

// The computer players of a battle. The battle tells it when a question is
// shown and when it ends, and polls it with the battle clock every tick; it
// answers for the players set to computer by the curves of ComCurves.h.
//
// Times are battle clock readings in milliseconds; the clock may wrap around
// at 2^32, so moments are compared by their signed difference (good for
// moments less than 24 days apart).
//
// It never answers before the question was shown, never after the question
// ended, and never for a player who was locked meanwhile. It knows nothing of
// the battle's rules: the battle sends each press through the same path as
// that player's answer key and judges it there.
class ComOpponents {
public:
    ComOpponents() = default;

    // Makes a player (0..3) a computer player of strength 1..5 (nearest
    // strength when out of range) drawing from random only. Replaces what the
    // player was; a pending answer of that player is dropped.
    void SetPlayer(int player, int strength, std::unique_ptr<IComRandom> random);
    // Makes a player human again.
    void ClearPlayer(int player);

    bool IsCom(int player) const;
    int Strength(int player) const;   // 0 for a human player
    bool Any() const;

    // A question was shown at clock reading shownAt, its correct answer on
    // line correctLine (0..4), open for answerTimeMs. Each computer player
    // with mayAnswer set decides now, from its own generator, whether, when
    // and what it will answer; the others do not draw. A question still
    // pending is forgotten first.
    void QuestionShown(uint32_t shownAt, int correctLine, uint32_t answerTimeMs,
                       const std::array<bool, kComPlayers>& mayAnswer);
    // The player may no longer answer this question (it answered, or the
    // battle locked it): its pending answer is forgotten.
    void PlayerLocked(int player);
    // The question is over (answered, time out, everybody wrong, window
    // closed): every pending answer is forgotten.
    void QuestionEnded();

    // The answers whose moment has come by now, in the order of their
    // moments (ties in player order), each handed out once.
    std::vector<ComPress> Due(uint32_t now);
    // The moment of the next pending answer, if any: lets a host arm its
    // timer for it.
    std::optional<uint32_t> NextDueAt() const;

private:
    struct Seat {
        int Strength = 0;   // 0: human
        std::unique_ptr<IComRandom> Random;
        std::optional<ComPress> Pending;
    };
    std::array<Seat, kComPlayers> seats_{};
    bool open_ = false;
    uint32_t shownAt_ = 0;

    static bool ValidPlayer(int player) { return player >= 0 && player < kComPlayers; }
};
