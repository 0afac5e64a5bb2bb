// The real battle window scaled: every control at s times its layout place,
// fonts at s times their pixel size, the bars' pixels, a refit on resize, the
// black margins, F11, and the ticks untouched by a refit. Offscreen.
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "BattleConstants.h"
#include "BattleEngine.h"
#include "FitScale.h"
#include "Fonts.h"
#include "FullScreenSwitch.h"
#include "LayoutScaler.h"
#include "QtBattleHost.h"
#include "QuizSlots.h"
#include "TFitLabel.h"
#include "TForm_Game.h"
#include "TPaintBox.h"

using namespace Controls;

namespace {

class FakeClock : public IClock {
public:
    uint32_t now = 0;
    uint32_t Milliseconds() override { return now; }
};

struct Battle {
    QPointer<TForm_Game> window;
    QtBattleHost* host = nullptr;
    FakeClock clock;

    explicit Battle(const TGameSettings& settings)
        : window(new TForm_Game(settings, QuizSlots().Slots)), host(window->findChild<QtBattleHost*>()) {
        host->SetClock(&clock);
    }
    ~Battle() {
        if (window) {
            host->SetClock(nullptr);
            delete window.data();
        }
    }
    template <class T = QWidget>
    T* control(const QString& name) { return window->findChild<T*>(name); }
    LayoutScaler* scaler() { return LayoutScaler::Of(window); }
    // Resizes the window to hold the layout at exactly `scale`.
    void resizeTo(double scale) {
        window->resize(ScaledEdge(scale, 632), ScaledEdge(scale, 373));
        QCoreApplication::processEvents();
    }
};

TGameSettings AllFour() {
    TGameSettings settings;
    settings.SetDefaults();
    for (auto& player : settings.Player) player.Entry = true;
    return settings;
}

// Each named control's place in the window, font pixel size and whether it
// grows with its text.
struct Placed {
    QRect Rect;
    int Pixels = 0;
    bool Grows = false;
};

QMap<QString, Placed> Places(QWidget* window) {
    QMap<QString, Placed> places;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const auto* fit = qobject_cast<TFitLabel*>(w);
        places.insert(w->objectName(), {QRect(w->mapTo(window, QPoint(0, 0)), w->size()), w->font().pixelSize(),
                                        fit && fit->Grows()});
    }
    return places;
}

QRect ScaledRect(double scale, const QRect& r) {
    const int left = ScaledEdge(scale, r.x()), top = ScaledEdge(scale, r.y());
    return QRect(left, top, ScaledEdge(scale, r.x() + r.width()) - left, ScaledEdge(scale, r.y() + r.height()) - top);
}

int CountColour(const QImage& image, int y, const QColor& colour) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

class TestScaledBattleWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(assets); InstallFontSubstitutions(); }

    void geometry_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");   // in the window
        // Straight from the layout: the answer panel, its third line, the
        // second player's bar and panel, the flame background.
        for (double s : {1.0, 2.0, 2.5}) {
            const QByteArray at = QByteArray::number(s);
            QTest::newRow("answer panel " + at) << s << "Panel_Game_Answer" << ScaledRect(s, {88, 128, 457, 137});
            QTest::newRow("answer line 3 " + at) << s << "Label_Game_Answer3" << ScaledRect(s, {128, 184, 377, 19});
            QTest::newRow("bar 2 " + at) << s << "PaintBox_Vitality2" << ScaledRect(s, {185, 313, 111, 7});
            QTest::newRow("ready panel " + at) << s << "Panel_Ready" << ScaledRect(s, {48, 96, 537, 121});
            QTest::newRow("background " + at) << s << "Image_Bg" << ScaledRect(s, {0, 0, 632, 373});
        }
        QTest::newRow("answer panel 2.5, exact") << 2.5 << "Panel_Game_Answer" << QRect(220, 320, 1143, 343);
        QTest::newRow("bar 2, exact") << 2.0 << "PaintBox_Vitality2" << QRect(370, 626, 222, 14);
    }
    void geometry() {
        QFETCH(double, scale);
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        Battle b(AllFour());
        QCOMPARE(b.window->size(), QSize(632, 373));
        const QMap<QString, Placed> layout = Places(b.window);
        b.resizeTo(scale);
        QCOMPARE(b.scaler()->scale(), scale);
        QWidget* w = b.control(name);
        QVERIFY(w);
        QCOMPARE(QRect(w->mapTo(b.window, QPoint(0, 0)), w->size()), expected);

        // Every control of the layout: at s times its place, its font at s
        // times its pixel size; a label that grows with its text keeps its
        // place and height and is at least s times its layout width.
        const QMap<QString, Placed> now = Places(b.window);
        for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
            const Placed& at = now[it.key()];
            const QRect want = ScaledRect(scale, it->Rect);
            const QString what = it.key() + QStringLiteral(" at ") + QString::number(scale);
            if (it->Grows) {
                QVERIFY2(at.Rect.topLeft() == want.topLeft() && at.Rect.height() == want.height(), qPrintable(what));
                QVERIFY2(at.Rect.width() >= want.width() - 1, qPrintable(what));
            } else {
                QVERIFY2(at.Rect == want, qPrintable(what + QStringLiteral(": %1,%2 %3x%4")
                                                                .arg(at.Rect.x()).arg(at.Rect.y())
                                                                .arg(at.Rect.width()).arg(at.Rect.height())));
            }
            if (it->Pixels > 0) QVERIFY2(at.Pixels == ScaledEdge(scale, it->Pixels), qPrintable(what));
        }
        // The pictures are drawn for the size they are shown at.
        QCOMPARE(b.control<QLabel>(QStringLiteral("Image_Bg"))->pixmap().size(), ScaledRect(scale, {0, 0, 632, 373}).size());
    }

    void barsAtScaleTwo() {
        // 1000 vitality fills the whole 222 pixels in blue; 299 is a pinch,
        // 33 layout pixels in red: 66 pixels, and none of the rest.
        Battle b(AllFour());
        b.resizeTo(2.0);
        BattleEngine& e = b.host->Engine();
        auto* box = b.control<TPaintBox>(QStringLiteral("PaintBox_Vitality2"));
        e.Player[1].Vitality = 1000;
        e.PaintVitality(1);
        QCOMPARE(box->Canvas().size(), QSize(222, 14));
        for (int y : {0, 13}) QCOMPARE(CountColour(box->Canvas(), y, QColor(0, 0, 255)), 222);
        e.Player[1].Vitality = 299;
        e.PaintVitality(1);
        const QColor rest = box->Canvas().pixelColor(221, 0);
        QVERIFY(rest != QColor(255, 0, 0));
        for (int y : {0, 13}) {
            QCOMPARE(CountColour(box->Canvas(), y, QColor(255, 0, 0)), 66);
            QCOMPARE(CountColour(box->Canvas(), y, rest), 222 - 66);
            QCOMPARE(box->Canvas().pixelColor(65, y), QColor(255, 0, 0));
        }
        // What the window shows, not just the canvas.
        const QImage shown = b.window->grab().toImage();
        const QPoint at = box->mapTo(b.window, QPoint(0, 7));
        QCOMPARE(shown.pixelColor(at + QPoint(65, 0)), QColor(255, 0, 0));
        QVERIFY(shown.pixelColor(at + QPoint(66, 0)) != QColor(255, 0, 0));

        // Back at scale 1 the same bar is the layout's 33 pixels, drawn anew
        // (the window drawn afresh shows the vitality alone).
        b.resizeTo(1.0);
        QCOMPARE(box->Canvas().size(), QSize(111, 7));
        QCOMPARE(CountColour(box->Canvas(), 3, QColor(255, 0, 0)), 33);
        QCOMPARE(box->Canvas().pixelColor(32, 3), QColor(255, 0, 0));
    }

    void resizeRefitsAndScaleOneRestores() {
        Battle b(AllFour());
        const QMap<QString, Placed> layout = Places(b.window);
        const QImage before = b.window->grab().toImage();

        // A wide window: the layout fills its height, centred, black beside it.
        b.window->resize(1000, 500);
        QCoreApplication::processEvents();
        const double scale = 500.0 / 373;
        QCOMPARE(b.scaler()->scale(), scale);
        const int width = ScaledEdge(scale, 632);
        QCOMPARE(b.scaler()->offset(), QPoint((1000 - width) / 2, 0));
        auto* answers = b.control(QStringLiteral("Panel_Game_Answer"));
        QCOMPARE(answers->geometry(), ScaledRect(scale, {88, 128, 457, 137}).translated((1000 - width) / 2, 0));
        const QImage wide = b.window->grab().toImage();
        for (const QPoint& p : {QPoint(0, 0), QPoint(b.scaler()->offset().x() - 1, 250), QPoint(999, 499)})
            QCOMPARE(wide.pixelColor(p), QColor(Qt::black));
        QVERIFY(wide.pixelColor(500, 10) != QColor(Qt::black));   // the flame background

        // A rule moves a control (a shake) while scaled: it lands at its
        // scaled place, and stays at its layout place afterwards.
        auto* panel = b.control(QStringLiteral("Panel_Game_Player1"));
        b.host->Screen().SetTop(PlayerPanel(0), 283);
        QCOMPARE(panel->y(), ScaledEdge(scale, 283));
        b.host->Screen().SetFontPointSize(ReadyPanel, 36);
        QCOMPARE(b.control(QStringLiteral("Panel_Ready"))->font().pixelSize(), ScaledEdge(scale, 48));
        b.host->Screen().SetTop(PlayerPanel(0), 280);

        // Back to the layout's size: every control, font and pixel as made.
        b.window->resize(632, 373);
        QCoreApplication::processEvents();
        QCOMPARE(b.scaler()->scale(), 1.0);
        const QMap<QString, Placed> again = Places(b.window);
        for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
            QVERIFY2(again[it.key()].Rect == it->Rect, qPrintable(it.key()));
            if (it.key() != QLatin1String("Panel_Ready")) QVERIFY2(again[it.key()].Pixels == it->Pixels, qPrintable(it.key()));
        }
        // The size the rules gave while scaled is theirs at scale 1 too.
        QCOMPARE(b.control(QStringLiteral("Panel_Ready"))->font().pixelSize(), 48);
        QCOMPARE(b.window->grab().toImage().convertToFormat(before.format()), before);
    }

    void f11TogglesFullScreen() {
        bool chosen = false;
        QWidget owner;
        FullScreenSwitch fullScreen([&] { return chosen; }, [&](bool on) { chosen = on; }, &owner);
        Battle b(AllFour());
        QVERIFY(QTest::qWaitForWindowExposed(b.window));
        QTest::keyClick(b.window, Qt::Key_F11);
        QVERIFY(chosen);
        QTRY_VERIFY(b.window->isFullScreen());
        const QSize screen = b.window->screen()->geometry().size();
        QTRY_COMPARE(b.window->size(), screen);
        const LayoutFit fit = FitScale(screen, QSize(632, 373));
        QCOMPARE(b.scaler()->scale(), fit.Scale);
        QTest::keyClick(b.window, Qt::Key_F11);
        QVERIFY(!chosen);
        QTRY_VERIFY(!b.window->isFullScreen());
        // Escape still leaves the battle.
        QTest::keyClick(b.window, Qt::Key_Escape);
        QTRY_VERIFY(!b.window);
    }

    void refitLeavesTicksAlone() {
        // The battle's pacing is its clock's: resizing mid-battle neither
        // runs a tick nor moves the next one.
        Battle b(AllFour());
        int ticks = 0;
        b.host->SetTickObserver([&](uint32_t) { ++ticks; });
        b.clock.now = 10000;
        b.host->OnTickTimer();
        QCOMPARE(ticks, 1);
        const int interval = b.host->TickTimer().interval();
        b.resizeTo(2.5);
        b.window->resize(1920, 1080);
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 1);
        QCOMPARE(b.host->TickTimer().interval(), interval);
        b.clock.now += BattleConstants::kTickIntervalMs;
        b.host->OnTickTimer();
        QCOMPARE(ticks, 1);
        b.clock.now += 1;
        b.host->OnTickTimer();
        QCOMPARE(ticks, 2);
    }
};

QTEST_MAIN(TestScaledBattleWindow)
#include "tst_scaling_battlewindow.moc"
