#pragma once
#include <QObject>
#include <functional>

class QWidget;

// F11 for every window whose layout scales (it has a LayoutScaler): turns
// full screen on or off for the window the key was pressed in and records the
// player's choice. It filters the whole application's events, so it sees the
// key before any window's own handling (the battle takes every key of its
// window). Windows shown later follow the choice through ShowAsChosen.
class FullScreenSwitch : public QObject {
    Q_OBJECT
public:
    // `chosen` reads the choice, `choose` records a new one. Lives as a child
    // of `parent`; one at a time.
    FullScreenSwitch(std::function<bool()> chosen, std::function<void(bool)> choose, QObject* parent);
    ~FullScreenSwitch() override;

    // Shows the window full screen when that is the choice of the switch in
    // use, otherwise as a normal window (also when it was full screen before);
    // with no switch, simply shows it.
    static void ShowAsChosen(QWidget* window);
    // Turns full screen on or off for the window, and records that choice.
    void Toggle(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void Show(QWidget* window, bool fullScreen);

    std::function<bool()> chosen_;
    std::function<void(bool)> choose_;
    static FullScreenSwitch* current_;
};
