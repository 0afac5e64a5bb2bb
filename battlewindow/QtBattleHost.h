#pragma once
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "BattleEngine.h"
#include "QtClock.h"
#include "StdRandom.h"
#include "QtBattleScreen.h"

class QLabel;
class QWidget;
class QtSoundPlayer;
class RoundReviewView;

// Runs one battle in its window: owns the sound player's use, the clock, the
// generator, the screen and the rules, wakes for each tick, and turns the
// window's keys, exposures and closing into calls of the rules. Every call
// into the rules is an exception boundary: what escapes is shown in an error
// box and the program goes on. Lives as a child of its window and dies with it.
class QtBattleHost : public QObject {
    Q_OBJECT
public:
    // Throws std::exception when the rules cannot be set up on this window.
    QtBattleHost(QWidget& window, const TGameSettings& settings, const QuizSlotArray& quizSlots);
    ~QtBattleHost() override;

    // Starts the ticks and listens to the window. Call once it is shown.
    void Start();

    // Answers for a player (0..3) on an answer line (0..4) exactly as that
    // player's answer key pressed now would: the same judging, in the order
    // of arrival with the keyboard's keys. Does nothing once closing began.
    void PressAnswer(int player, int line);

    BattleEngine& Engine() { return *engine_; }
    // The clock the battle's ticks read.
    IClock& Clock() { return *clock_; }
    QtBattleScreen& Screen() { return *screen_; }
    QTimer& TickTimer() { return timer_; }
    // The line that tells of a sound problem; null until there is one.
    QLabel* SoundProblemLine() const { return problemShown_ ? &soundProblemLine() : nullptr; }

    // For measurements and tests: a clock to read instead of the system's
    // (nullptr goes back to it; it must outlive its use), and a function told
    // the start reading of each tick just before the tick runs.
    void SetClock(IClock* clock) {
        clock_ = clock ? clock : &systemClock_;
        engine_->SetClock(clock_);
    }
    void SetTickObserver(std::function<void(uint32_t start)> observer) { tickObserver_ = std::move(observer); }

    // The review of the finished round while it is open (R in the result),
    // else null. For tests: what answers its save dialog instead of the
    // player (a path, or empty to cancel); ticks are stopped around it.
    RoundReviewView* Review() const;
    void SetReviewFileChooser(std::function<QString()> chooser) { reviewFileChooser_ = std::move(chooser); }

public slots:
    // The tick timer's handler.
    void OnTickTimer();

signals:
    // The window's closing has begun: ticks and sound have stopped.
    void closing();
    // A tick is due and about to run, at clock reading now: the moment for
    // anything paced by the battle's clock to act first.
    void aboutToTick(uint32_t now);
    // A call into the rules (a tick, a key or a pressed answer) has returned:
    // the rules' state may have changed.
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F>
    bool Guarded(F&& call);
    void ShowBox(QMessageBox::Icon icon, const QString& text);
    void ShowError(const QString& text);
    void ShowMessage(const std::string& text);
    void RequestClose();
    void Arm(uint32_t milliseconds);
    // On the system clock: the moment (its nanosecond reading) the next tick
    // is due, and a wake aimed at it.
    bool OnSystemClock() const { return clock_ == &systemClock_; }
    int64_t DueMoment(int64_t now) const;
    void ArmFor(int64_t due, int64_t now);
    bool AwaitDueMoment();
    void ResumeTicks();
    void KeyPressed(class QKeyEvent* event);
    void BeginClosing();
    void RepaintBars();
    void ShowSoundProblem(const QString& problem);
    void OpenReview();
    QString ChooseReviewFile();

    QWidget& window_;
    QtSoundPlayer* sound_ = nullptr;   // a child of the window
    QtClock systemClock_;
    IClock* clock_ = &systemClock_;
    StdRandom random_;
    std::unique_ptr<QtBattleScreen> screen_;
    std::unique_ptr<BattleEngine> engine_;
    QTimer timer_;
    QLabel& soundProblemLine() const;
    bool problemShown_ = false;
    std::function<void(uint32_t)> tickObserver_;
    QPointer<RoundReviewView> review_;
    std::function<QString()> reviewFileChooser_;

    int callDepth_ = 0;          // calls into the rules under way (message boxes nest them)
    bool closePending_ = false;  // the rules asked to close while a call was under way
    bool closed_ = false;        // closing has begun; nothing runs any more
    bool lastTickFailed_ = false;
    bool ticksHalted_ = false;   // two ticks in a row failed: the battle stands still
    int64_t lastStartNs_ = 0;     // the last tick's start on the system clock, in nanoseconds
};
