#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>

#include "BattleEngine.h"
#include "FakeClock.h"
#include "QtBattleHost.h"
#include "TForm_Game.h"

// A real battle window whose ticks read a fake clock: the test steps the
// rules itself or moves the clock and calls the tick handler. Deleting the
// fixture closes the window if the battle has not already.
struct BattleWindowFixture {
    QPointer<TForm_Game> window;
    QtBattleHost* host = nullptr;
    FakeClock clock;

    BattleWindowFixture(const TGameSettings& settings, const QuizSlotArray& quizSlots, uint32_t clockStart = 0)
        : window(new TForm_Game(settings, quizSlots)), host(window->findChild<QtBattleHost*>()), clock(clockStart) {
        host->SetClock(&clock);
    }
    ~BattleWindowFixture() {
        if (window) {
            host->SetClock(nullptr);
            delete window.data();
        }
    }
    BattleWindowFixture(const BattleWindowFixture&) = delete;
    BattleWindowFixture& operator=(const BattleWindowFixture&) = delete;

    BattleEngine& engine() { return host->Engine(); }
    template <class T = QWidget>
    T* control(const QString& name) { return window->findChild<T*>(name); }
    // Runs steps without pacing until the phase is reached; false when it
    // is not reached within `limit` steps.
    bool stepTo(Phase phase, int limit = 2000) {
        for (int i = 0; i < limit && engine().Parameter.gamemode != phase; ++i) engine().Step();
        return engine().Parameter.gamemode == phase;
    }
};
