#pragma once
#include <QWidget>

#include "QuizSlots.h"
#include "TGameSettings.h"

// The battle window. It reads the settings and slots of the main window for
// its whole life; nothing may change them while it exists. Closing it (escape
// or its close box) stops the ticks and the sound, emits battleClosed() and
// destroys the window once queued events are handled.
class TForm_Game : public QWidget {
    Q_OBJECT
public:
    // Throws std::exception when the window cannot be created.
    TForm_Game(const TGameSettings& settings, const QuizSlots& slots, QWidget* parent = nullptr);
    ~TForm_Game() override;

signals:
    void battleClosed();

private:
    struct Impl;
    Impl* d_ = nullptr;
};
