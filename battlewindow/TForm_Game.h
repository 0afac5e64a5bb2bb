#pragma once
#include <QWidget>

#include "TGameSettings.h"
#include "TQuizSlot.h"

class PadServer;

// The battle window. Its battle runs on copies of the settings and slots it
// was made with, so the main window may change its own at any time. Closing it (escape
// or its close box) stops the ticks and the sound, emits battleClosed() and
// destroys the window once queued events are handled.
class TForm_Game : public QWidget {
    Q_OBJECT
public:
    // Throws std::exception when the window cannot be created. With pads,
    // the answer pads play this battle beside the keyboard (the server
    // outlives the window).
    TForm_Game(const TGameSettings& settings, const QuizSlotArray& slots, QWidget* parent = nullptr,
               PadServer* pads = nullptr);
    ~TForm_Game() override;

signals:
    void battleClosed();

private:
    struct Impl;
    Impl* d_ = nullptr;
};
