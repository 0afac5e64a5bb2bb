#pragma once
#include <QObject>
#include <array>
#include <functional>

#include "MainConstants.h"
#include "TGameSettings.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The player page's choices beyond entry and handicap: for each player a
// small button beside its entry button opens a panel with the player's name
// (refused as typed when not valid), whether the computer plays it (COM) and
// the computer's strength 1..5. The buttons sit in the entry group's free
// margin; no control of the layout moves. Every change goes straight into
// the settings.
class PlayerSeatPanel : public QObject {
    Q_OBJECT
public:
    // entryButtons: the player page's entry buttons, the new buttons' neighbours.
    PlayerSeatPanel(const std::array<QPushButton*, kPlayerCount>& entryButtons,
                    std::function<TGameSettings&()> settings, QObject* parent);

    // Shows the settings' names, COM choices and strengths in the controls.
    void ShowSettings();

    QToolButton* OpenButton(int i) const { return seats_.at(i).open; }
    QFrame* Panel(int i) const { return seats_.at(i).panel; }
    QLineEdit* NameEdit(int i) const { return seats_.at(i).name; }
    QCheckBox* ComBox(int i) const { return seats_.at(i).com; }
    QSpinBox* StrengthBox(int i) const { return seats_.at(i).strength; }

    // Opens player i's panel below its button.
    void OpenPanel(int i);

private:
    struct Seat {
        QToolButton* open = nullptr;
        QFrame* panel = nullptr;
        QLineEdit* name = nullptr;
        QCheckBox* com = nullptr;
        QSpinBox* strength = nullptr;
    };
    void MakeSeat(int i, QPushButton* entryButton);
    void TakeChoices(int i);

    std::array<Seat, kPlayerCount> seats_{};
    std::function<TGameSettings&()> settings_;
    bool showing_ = false;   // the controls are being filled from the settings
};
