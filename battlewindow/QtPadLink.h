#pragma once
#include <QObject>
#include <QPointer>
#include <array>

#include "PadPlayerState.h"
#include "TGameSettings.h"

class PadServer;
class QtBattleHost;

// Joins the answer pads to one battle: a pad's press goes to the battle
// host exactly as that player's answer key would, and after every step of
// the rules the pads are told what changed (the question opening for
// answers and closing, each player's vitality and standing). Sends nothing
// when nothing changed. Lives as a child of the battle host; the server
// outlives battles and may go away first.
class QtPadLink : public QObject {
    Q_OBJECT
public:
    QtPadLink(QtBattleHost& host, PadServer& pads, const TGameSettings& settings);
    ~QtPadLink() override;

    // The name a pad shows for a player (0..3): the battle's own caption of it.
    static QString PlayerName(const TGameSettings& settings, int player);
    // Whether a player's seat is offered to pads: entered and not a computer player.
    static bool Offered(const TGameSettings& settings, int player);
    // Offers the seats of these settings' players to the pads, with the
    // players' names and answer colours. Seats of players still offered stay held.
    static void OfferPlayers(PadServer& pads, const TGameSettings& settings);

private:
    void OnPressed(int player, int line);
    void OnStepped();
    void OnClosing();

    QtBattleHost& host_;
    QPointer<PadServer> pads_;
    std::array<bool, 4> offered_{};   // entered and not a computer player

    // What the pads were last told.
    bool questionShown_ = false;
    int questionNumber_ = -1;
    struct Told {
        int vitality = -1;
        PadPlayerState state = PadPlayerState::Alive;
    };
    std::array<Told, 4> told_{};
    // Players held back from the question now open (sitting out).
    std::array<bool, 4> sittingOut_{};
};
