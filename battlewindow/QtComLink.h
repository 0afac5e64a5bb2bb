#pragma once
#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include "ComOpponents.h"
#include "TGameSettings.h"

class QtBattleHost;

// Lets the computer players of a battle answer through its host. It follows
// the rules' public state after every call into them: answering opens when
// the question is shown (answer state Answering in the countdown phase) and
// closes with anything else; a player locked meanwhile (it answered, or sits
// out) no longer answers. Before each tick, on the battle's clock, it sends
// the answers that are due through the host's PressAnswer, the same path as
// that player's answer key. A battle of computer players only plays by
// itself, as a demonstration: a while after each round's result it starts
// the next round with the return key, as a player would. Lives as a child
// of the host.
class QtComLink : public QObject {
    Q_OBJECT
public:
    // How long a demonstration shows a round's result before the next round.
    static constexpr uint32_t kDemoRematchDelayMs = 6000;

    // Whether a battle with these settings has an entered computer player.
    static bool Wanted(const TGameSettings& settings);

    // The entered computer players of settings answer, each from a freshly
    // seeded generator of its own.
    QtComLink(QtBattleHost& host, const TGameSettings& settings);

    // For tests: the players' generators may be replaced.
    ComOpponents& Opponents() { return opponents_; }

signals:
    // A computer player's answer is about to be sent to the rules.
    void answering(int player, int line);

private:
    void Follow();
    void Deliver(uint32_t now);
    bool AnsweringOpen() const;

    QtBattleHost& host_;
    ComOpponents opponents_;
    bool open_ = false;
    bool demonstration_ = false;            // every entered player is a computer player
    std::optional<uint32_t> resultShownAt_;  // a demonstration's round is over since then
    std::array<bool, kComPlayers> locked_{};
};
