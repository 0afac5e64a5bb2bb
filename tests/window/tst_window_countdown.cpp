// The countdown bars of the real battle window repaint only where they change:
// what the window shows after every step of a countdown is what a fresh
// drawing of the whole window shows, at the layout's size and scaled up.
// Offscreen.
#include <QApplication>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include "BattleWindowFixture.h"
#include "Control.h"
#include "FitScale.h"
#include "QuizSlots.h"
#include "TGameSettings.h"

namespace {

constexpr int kMaximum = 20000;   // the longest answer time, in ms

// The window's pixels over each countdown bar, as shown on the screen.
QList<QImage> Shown(QWidget* window, const QList<QProgressBar*>& bars) {
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    QList<QImage> parts;
    for (QProgressBar* bar : bars)
        parts << screen.copy(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size()));
    return parts;
}

// The same pixels from a fresh drawing of the whole window.
QList<QImage> Drawn(QWidget* window, const QList<QProgressBar*>& bars) {
    const QImage all = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QImage> parts;
    for (QProgressBar* bar : bars)
        parts << all.copy(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size()));
    return parts;
}

}  // namespace

class TestCountdownBars : public QObject {
    Q_OBJECT
private slots:
    void shownAsDrawnAfresh_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("step");
        QTest::newRow("layout size, one tick") << 1.0 << 50;
        QTest::newRow("layout size, uneven steps") << 1.0 << 730;
        QTest::newRow("scale 2.5, one tick") << 2.5 << 50;
        QTest::newRow("scale 2.5, uneven steps") << 2.5 << 730;
    }
    void shownAsDrawnAfresh() {
        QFETCH(double, scale);
        QFETCH(int, step);
        TGameSettings settings;
        settings.SetDefaults();
        BattleWindowFixture b(settings, QuizSlots().Slots);
        b.window->resize(ScaledEdge(scale, 632), ScaledEdge(scale, 373));
        QVERIFY(QTest::qWaitForWindowExposed(b.window));
        QtBattleScreen& screen = b.host->Screen();
        const QList<QProgressBar*> bars{b.control<QProgressBar>(QStringLiteral("ProgressBar_TimerCount1")),
                                        b.control<QProgressBar>(QStringLiteral("ProgressBar_TimerCount2"))};
        QVERIFY(bars[0] && bars[1]);
        // Full, down to empty, full again and part of the way down: the
        // whole way at each step, the ends and the jump back up included.
        QList<int> positions;
        for (int v = kMaximum; v > -step; v -= step) positions << std::max(v, 0);
        for (int v = kMaximum; v > kMaximum / 2; v -= step) positions << v;
        for (int i = 0; i < 2; ++i) screen.SetProgressMaximum(Controls::TimerBar(i), kMaximum);
        for (int position : positions) {
            for (int i = 0; i < 2; ++i) screen.SetProgressPosition(Controls::TimerBar(i), position);
            QCoreApplication::processEvents();
            const QList<QImage> shown = Shown(b.window, bars);
            const QList<QImage> drawn = Drawn(b.window, bars);
            for (int i = 0; i < 2; ++i) {
                if (shown[i] != drawn[i]) qWarning("bar %d differs at position %d", i + 1, position);
                QCOMPARE(shown[i], drawn[i]);
            }
        }
    }
};

QTEST_MAIN(TestCountdownBars)
#include "tst_window_countdown.moc"
