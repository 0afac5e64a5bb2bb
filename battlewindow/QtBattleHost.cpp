#include "QtBattleHost.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "AnswerKeys.h"
#include "BattleConstants.h"
#include "MainConstants.h"
#include "QtSoundPlayer.h"
#include "RoundReviewText.h"
#include "RoundReviewView.h"
#include "TPaintBox.h"

namespace {

constexpr char kUnknownError[] = "原因不明のエラーが発生しました。";

constexpr int64_t kNsPerMs = 1'000'000;
// The spacing the ticks keep at least, by the system's finer clock: one
// interval and a millisecond, as the millisecond clock's rule gives, and a
// little more, so that ticks timed by anything that reads the clock a moment
// after the tick's own reading are still that far apart.
constexpr int64_t kSpacingGuardNs = 30'000;
constexpr int64_t kTickSpacingNs = (BattleConstants::kTickIntervalMs + 1) * kNsPerMs + kSpacingGuardNs;
// A precise timer of the event loop wakes up to a millisecond after the whole
// milliseconds it was set for. It is set for a millisecond less than the whole
// milliseconds left, so it wakes within this much before the due moment, and
// the rest is slept precisely.
constexpr int64_t kEarlyTimerMs = 1;
constexpr int64_t kFinishWindowNs = 2 * kNsPerMs;

QString AppTitle() { return QString::fromUtf8(kAppTitle); }

}  // namespace

QtBattleHost::QtBattleHost(QWidget& window, const TGameSettings& settings, const QuizSlotArray& quizSlots)
    : QObject(&window), window_(window), random_(StdRandom::Fresh()) {
    sound_ = new QtSoundPlayer(&window);
    screen_ = std::make_unique<QtBattleScreen>(
        window, [this](const std::string& text) { ShowMessage(text); }, [this] { RequestClose(); });
    engine_ = std::make_unique<BattleEngine>(settings, quizSlots, *screen_, *sound_, random_);
    engine_->SetClock(clock_);

    timer_.setSingleShot(true);
    // A coarse timer may fire early; the pacing needs every wake at or after
    // the moment asked for.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QtBattleHost::OnTickTimer);

    if (!sound_->problem().isEmpty()) ShowSoundProblem(sound_->problem());
    connect(sound_, &QtSoundPlayer::problemFound, this, &QtBattleHost::ShowSoundProblem);
}

QtBattleHost::~QtBattleHost() {
    timer_.stop();
    window_.removeEventFilter(this);
    if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
    // The rules hold references to the screen: they go first.
    engine_.reset();
    screen_.reset();
}

void QtBattleHost::Start() {
    window_.installEventFilter(this);
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
    if (closePending_ && callDepth_ == 0) RequestClose();
    ResumeTicks();
}

template <class F>
bool QtBattleHost::Guarded(F&& call) {
    ++callDepth_;
    QString error;
    bool ok = true;
    try {
        call();
    } catch (const std::exception& e) {
        ok = false;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        ok = false;
        error = QString::fromUtf8(kUnknownError);
    }
    if (!ok) ShowError(error);
    --callDepth_;
    if (callDepth_ == 0 && closePending_) {
        closePending_ = false;
        RequestClose();
    }
    return ok;
}

void QtBattleHost::ShowBox(QMessageBox::Icon icon, const QString& text) {
    // No tick may run while the box is open, even though its event loop runs
    // inside the step or key press that opened it. Its text may hold a file
    // name or a file's words: shown as they are, never read as markup.
    timer_.stop();
    QMessageBox box(icon, AppTitle(), text, QMessageBox::Ok, &window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    ResumeTicks();
}

void QtBattleHost::ShowError(const QString& text) { ShowBox(QMessageBox::Critical, text); }

void QtBattleHost::ShowMessage(const std::string& text) {
    ShowBox(QMessageBox::NoIcon, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtBattleHost::RequestClose() {
    // Closing destroys the window and the rules with it, so it waits until
    // the call into the rules that asked for it has returned, and then until
    // the event being handled is done.
    if (callDepth_ > 0) {
        closePending_ = true;
        return;
    }
    QMetaObject::invokeMethod(
        &window_, [w = &window_] { w->close(); }, Qt::QueuedConnection);
}

void QtBattleHost::Arm(uint32_t milliseconds) {
    timer_.start(static_cast<int>(std::max<uint32_t>(milliseconds, 1)));
}

int64_t QtBattleHost::DueMoment(int64_t now) const {
    // The moment the millisecond clock reaches the due reading, and never
    // sooner than the spacing after the last tick began by the finer clock.
    const uint32_t wait = engine_->MillisecondsUntilDue(QtClock::MillisecondsAt(now));
    const int64_t reading = (now / kNsPerMs + static_cast<int64_t>(wait)) * kNsPerMs;
    return std::max(reading, lastStartNs_ + kTickSpacingNs);
}

void QtBattleHost::ArmFor(int64_t due, int64_t now) {
    const int64_t milliseconds = (due - now) / kNsPerMs - kEarlyTimerMs;
    timer_.start(static_cast<int>(std::max<int64_t>(milliseconds, 0)));
}

bool QtBattleHost::AwaitDueMoment() {
    // Only the last stretch, under kFinishWindowNs, is slept in the event
    // loop's thread; further off, the timer is set again.
    const int64_t now = QtClock::Nanoseconds();
    const int64_t due = DueMoment(now);
    if (due - now > kFinishWindowNs) {
        ArmFor(due, now);
        return false;
    }
    QtClock::SleepUntil(due);
    return true;
}

void QtBattleHost::ResumeTicks() {
    if (closed_ || ticksHalted_ || engine_->Closing()) {
        timer_.stop();
        return;
    }
    if (OnSystemClock()) {
        const int64_t now = QtClock::Nanoseconds();
        ArmFor(DueMoment(now), now);
        return;
    }
    Arm(engine_->MillisecondsUntilDue(clock_->Milliseconds()));
}

void QtBattleHost::OnTickTimer() {
    if (closed_ || ticksHalted_ || engine_->Closing()) return;
    // On the system clock the timer wakes a little early and the tick begins
    // at the due moment itself, not up to a millisecond after it.
    if (OnSystemClock() && !AwaitDueMoment()) return;
    const uint32_t now = clock_->Milliseconds();
    const uint32_t wait = engine_->MillisecondsUntilDue(now);
    if (wait > 0) {
        Arm(wait);
        return;
    }
    const int64_t startNs = OnSystemClock() ? QtClock::Nanoseconds() : 0;
    const uint32_t start = OnSystemClock() ? QtClock::MillisecondsAt(startNs) : clock_->Milliseconds();
    if (tickObserver_) tickObserver_(start);
    // Armed before the step, so the step's own time does not stretch the
    // spacing: the wake comes one interval and a millisecond after `start`
    // was read, when the next tick is due.
    if (OnSystemClock()) {
        lastStartNs_ = startNs;
        ArmFor(startNs + kTickSpacingNs, QtClock::Nanoseconds());
    } else {
        Arm(BattleConstants::kTickIntervalMs + 1);
    }
    emit aboutToTick(now);
    if (closed_ || engine_->Closing()) return;
    const bool ok = Guarded([&] { engine_->GameIdle(now, start); });
    emit stepped();
    if (!ok && lastTickFailed_) {
        // The same step failing again would open one error box after another;
        // the battle stands still instead, and escape still closes it.
        ticksHalted_ = true;
        timer_.stop();
    }
    lastTickFailed_ = !ok;
    if (closed_ || engine_->Closing()) timer_.stop();
}

void QtBattleHost::KeyPressed(QKeyEvent* event) {
    // While the round's review is open, every key is its own: escape closes
    // the review and not the battle; held arrows scroll on. Its save dialog
    // and error box run inside, so the window's closing waits as for a call
    // into the rules.
    if (review_ && !closed_) {
        Guarded([&] { review_->KeyPressed(event); });
        return;
    }
    // One press, one answer: a held key repeats nothing.
    if (event->isAutoRepeat() || closed_) return;
    if (engine_->Tag == AnswerState::RestartWait && RoundReviewView::IsOpenKey(event)) {
        OpenReview();
        return;
    }
    std::vector<uint8_t> keys;
    switch (event->key()) {
    case Qt::Key_Escape: keys.push_back(kKeyEscape); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: keys.push_back(kKeyReturn); break;
    default:
        for (char32_t c : event->text().toUcs4()) {
            if (const auto byte = KeyByteFromCodePoint(c)) keys.push_back(*byte);
        }
        break;
    }
    for (uint8_t key : keys) {
        if (closed_) break;
        Guarded([&] { engine_->FormKeyPress(key); });
        emit stepped();
    }
}

RoundReviewView* QtBattleHost::Review() const { return review_.data(); }

void QtBattleHost::OpenReview() {
    review_ = new RoundReviewView(
        window_, engine_->Round(), [this] { return ChooseReviewFile(); }, [this](const QString& text) { ShowError(text); });
    // Back to the result: keys go to the rules again at once.
    connect(review_, &RoundReviewView::closed, this, [this] { review_ = nullptr; });
}

QString QtBattleHost::ChooseReviewFile() {
    // Like a message box: no tick runs while the dialog's loop does.
    timer_.stop();
    QString path;
    if (reviewFileChooser_) {
        path = reviewFileChooser_();
    } else {
        using namespace RoundReviewText;
        QFileDialog dialog(&window_, QString::fromUtf8(kSaveDialogTitle), QDir::homePath(),
                           QString::fromUtf8(kSaveDialogFilter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm"));
        dialog.selectFile(QString::fromUtf8(kSaveFilePrefix) + stamp + QStringLiteral(".csv"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    ResumeTicks();
    return path;
}

void QtBattleHost::PressAnswer(int player, int line) {
    const auto key = AnswerKeyByte(player, line);
    if (!key || closed_ || engine_->Closing()) return;
    Guarded([&] { engine_->FormKeyPress(*key); });
    emit stepped();
}

void QtBattleHost::BeginClosing() {
    closed_ = true;
    timer_.stop();
    sound_->Stop();
    emit closing();
}

void QtBattleHost::RepaintBars() {
    // The system asked for the window to be drawn again: like a paint box that
    // is painted afresh, each bar shows its vitality alone; pending highlights
    // and leftovers beyond the bar are gone.
    for (int i = 0; i < 4; ++i) {
        if (auto* box = qobject_cast<TPaintBox*>(&screen_->Widget(Controls::VitalityBox(i)))) box->Clear();
        Guarded([&] { engine_->PaintVitality(i); });
    }
}

QLabel& QtBattleHost::soundProblemLine() const {
    auto* line = window_.findChild<QLabel*>(QStringLiteral("Label_SoundProblem"), Qt::FindDirectChildrenOnly);
    if (!line) throw std::logic_error("battle window has no control named Label_SoundProblem");
    return *line;
}

void QtBattleHost::ShowSoundProblem(const QString& problem) {
    if (problemShown_) return;   // once per battle
    problemShown_ = true;
    // The layout's line, top left over the flame background and above every
    // other control. The sound player words its problems for the player,
    // saying what goes on.
    QLabel& line = soundProblemLine();
    line.setText(problem);
    line.show();
}

bool QtBattleHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            KeyPressed(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::Close:
            if (callDepth_ > 0) {
                // Mid-call (a message box's loop): close once the call is done.
                closePending_ = true;
                event->ignore();
                return true;
            }
            if (!closed_) BeginClosing();
            return false;
        default: break;
        }
    } else if (event->type() == QEvent::Expose && !closed_) {
        auto* handle = static_cast<QWindow*>(watched);
        if (handle->isExposed()) RepaintBars();
    }
    return QObject::eventFilter(watched, event);
}
