/*
 * Ties the computer opponents to the battle host's signals. Follow runs after each step of the
 * rules and turns changes in the engine's public state into calls on ComOpponents: question shown,
 * player locked, question ended. Deliver runs before each tick with the clock's reading and hands
 * the due answers to PressAnswer. open_ and locked_ hold what Follow saw last, so only changes are
 * passed on. In a demonstration, Follow notes when the round's result appeared and Deliver later
 * presses return.
 */
#include "QtComLink.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

#include "ComStdRandom.h"
#include "QtBattleHost.h"

bool QtComLink::Wanted(const TGameSettings& settings) {
    for (const auto& p : settings.Player)
        if (p.Entry && p.Com) return true;
    return false;
}

QtComLink::QtComLink(QtBattleHost& host, const TGameSettings& settings) : QObject(&host), host_(host) {
    for (int i = 0; i < kComPlayers; ++i) {
        const auto& p = settings.Player[static_cast<std::size_t>(i)];
        if (p.Entry && p.Com)
            opponents_.SetPlayer(i, p.Strength, std::make_unique<ComStdRandom>(ComStdRandom::Fresh()));
    }
    demonstration_ = true;
    // Stays true only while every entered player is a computer player.
    for (const auto& p : settings.Player) demonstration_ = demonstration_ && (!p.Entry || p.Com);
    connect(&host_, &QtBattleHost::stepped, this, &QtComLink::Follow);
    connect(&host_, &QtBattleHost::aboutToTick, this, &QtComLink::Deliver);
    connect(&host_, &QtBattleHost::closing, this, [this] {
        // Pending answers are dropped here, so Deliver sends none after closing begins.
        open_ = false;
        opponents_.QuestionEnded();
    });
}

bool QtComLink::AnsweringOpen() const {
    const BattleEngine& e = host_.Engine();
    return !e.Closing() && e.Tag == AnswerState::Answering && e.Parameter.gamemode == Phase::Countdown &&
           e.Parameter.TimeLeft > 0;
}

void QtComLink::Follow() {
    const BattleEngine& e = host_.Engine();
    const bool open = AnsweringOpen();
    if (open && !open_) {
        // The question has just been shown: each computer player still free
        // to answer decides now.
        std::array<bool, kComPlayers> mayAnswer{};
        for (int i = 0; i < kComPlayers; ++i) {
            // Seeding locked_ at the opening means the branch below reports only players who lock
            // after the question was shown.
            locked_[static_cast<std::size_t>(i)] = e.Player[static_cast<std::size_t>(i)].Locked;
            mayAnswer[static_cast<std::size_t>(i)] = !locked_[static_cast<std::size_t>(i)];
        }
        // AnsweringOpen has checked that TimeLeft is above zero, so the cast keeps its value.
        opponents_.QuestionShown(host_.Clock().Milliseconds(), e.CorrectAnswer,
                                 static_cast<uint32_t>(e.Parameter.TimeLeft), mayAnswer);
    } else if (open) {
        for (int i = 0; i < kComPlayers; ++i) {
            const bool locked = e.Player[static_cast<std::size_t>(i)].Locked;
            if (locked && !locked_[static_cast<std::size_t>(i)]) opponents_.PlayerLocked(i);
            locked_[static_cast<std::size_t>(i)] = locked;
        }
    } else if (open_) {
        opponents_.QuestionEnded();
    }
    open_ = open;
    if (demonstration_ && e.Tag == AnswerState::RestartWait) {
        // Set only once, so the delay counts from the first step in RestartWait; any other state
        // clears it.
        if (!resultShownAt_) resultShownAt_ = host_.Clock().Milliseconds();
    } else {
        resultShownAt_.reset();
    }
}

void QtComLink::Deliver(uint32_t now) {
    // Unsigned subtraction survives the 32-bit clock wrapping: shown at 4294967000, now 5704 gives
    // 6000, so the key is sent.
    if (resultShownAt_ && now - *resultShownAt_ >= kDemoRematchDelayMs) {
        resultShownAt_.reset();
        // The return key, through the window as a player's key comes.
        if (auto* window = qobject_cast<QWidget*>(host_.parent())) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(window, &press);
        }
        // No answers are delivered on the tick that starts the next round.
        return;
    }
    if (!open_) return;
    for (const ComPress& press : opponents_.Due(now)) {
        // An earlier answer of this same moment may have ended the question
        // or locked the player.
        if (!AnsweringOpen() || host_.Engine().Player[static_cast<std::size_t>(press.Player)].Locked) continue;
        // Emitted before the press, so receivers hear of it before the rules react.
        emit answering(press.Player, press.Line);
        host_.PressAnswer(press.Player, press.Line);
    }
}
