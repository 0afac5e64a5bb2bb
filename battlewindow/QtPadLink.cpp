#include "QtPadLink.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStringList>

#include "BattleEngine.h"
#include "Colour.h"
#include "Cp932.h"
#include "PadServer.h"
#include "PlayerCaption.h"
#include "QtBattleHost.h"
#include "QtBattleScreen.h"

namespace {

QString FromCp932(const std::string& text) { return QString::fromStdString(Cp932ToUtf8(text)); }

}  // namespace

QtPadLink::QtPadLink(QtBattleHost& host, PadServer& pads, const TGameSettings& settings)
    : QObject(&host), host_(host), pads_(&pads) {
    for (int i = 0; i < 4; ++i) offered_[i] = Offered(settings, i);
    OfferPlayers(pads, settings);
    connect(&pads, &PadServer::answerPressed, this, &QtPadLink::OnPressed);
    connect(&host, &QtBattleHost::stepped, this, &QtPadLink::OnStepped);
    connect(&host, &QtBattleHost::closing, this, &QtPadLink::OnClosing);
    OnStepped();
}

QtPadLink::~QtPadLink() { OnClosing(); }

QString QtPadLink::PlayerName(const TGameSettings& settings, int player) {
    return QString::fromStdString(PlayerCaption(settings.Player[player], player));
}

bool QtPadLink::Offered(const TGameSettings& settings, int player) {
    return settings.Player[player].Entry && !settings.Player[player].Com;
}

void QtPadLink::OfferPlayers(PadServer& pads, const TGameSettings& settings) {
    QList<bool> entered;
    QStringList names;
    QList<QColor> colours;
    const QPalette palette;
    for (int i = 0; i < 4; ++i) {
        entered.append(Offered(settings, i));
        names.append(PlayerName(settings, i));
        colours.append(QtBattleScreen::ToQColor(AnswerColour(i), palette));
    }
    pads.SetPlayers(entered, names, colours);
}

void QtPadLink::OnPressed(int player, int line) {
    // A computer player's seat is never offered; a press for it is not taken.
    if (player < 0 || player >= 4 || !offered_[player]) return;
    // While a message box is open its keys go to the box, not to the battle
    // (and the rules may be in the middle of the call that opened it): a
    // press then is lost as a key would be.
    if (QApplication::activeModalWidget()) return;
    host_.PressAnswer(player, line);
}

void QtPadLink::OnStepped() {
    if (!pads_) return;
    const BattleEngine& engine = host_.Engine();
    const bool answering = engine.Tag == AnswerState::Answering && !engine.Closing();
    const bool newQuestion = answering && (!questionShown_ || engine.QuizNumber != questionNumber_);
    if (newQuestion) {
        // Who is held back is known when the question opens: entered, still
        // standing, and already locked before anyone could answer.
        for (int i = 0; i < 4; ++i) {
            const TDruboPlayer& p = engine.Player[i];
            sittingOut_[i] = offered_[i] && !p.Dead && p.Locked;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!offered_[i]) continue;
        const TDruboPlayer& p = engine.Player[i];
        Told now;
        now.vitality = p.Vitality;
        now.state = p.Dead ? PadPlayerState::Out
                           : (sittingOut_[i] ? PadPlayerState::SittingOut : PadPlayerState::Alive);
        if (now.vitality != told_[i].vitality || now.state != told_[i].state) {
            told_[i] = now;
            pads_->SetPlayerState(i, now.vitality, now.state);
        }
    }
    if (newQuestion) {
        QStringList answers;
        for (const std::string& text : engine.AnswerText) answers.append(FromCp932(text));
        questionNumber_ = engine.QuizNumber;
        questionShown_ = true;
        pads_->ShowQuestion(engine.QuizNumber, answers);
    } else if (!answering && questionShown_) {
        questionShown_ = false;
        // The sitting out lasts as long as the question it was for.
        sittingOut_ = {};
        pads_->HideQuestion();
    }
}

void QtPadLink::OnClosing() {
    if (!pads_) return;
    if (questionShown_) pads_->HideQuestion();
    questionShown_ = false;
    // Seats stay held: the same phones play the next battle.
    disconnect(pads_, nullptr, this, nullptr);
    pads_ = nullptr;
}
