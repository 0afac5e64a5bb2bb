/*
 * Exercises LayoutScaler on a widget tree shaped like the battle window. Each test builds a fresh
 * Layout, puts a LayoutScaler on its window and calls ApplyScale with a scale and an offset. It
 * then checks child geometry, fonts, frame line widths, touching edges and an exact return at
 * scale 1. LooksOf snapshots every widget's scalable state so that before and after maps can be
 * compared key by key. The last tests add a LayoutFitter to the scaler and drive refits by
 * resizing the shown window or by emitting screen signals.
 */
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "FitScale.h"
#include "LayoutFitter.h"
#include "LayoutScaler.h"

namespace {

// Sizes are given in pixels so that tests can compare pixelSize directly; setBold and setItalic
// also mark those properties as set in the font's resolve mask, even when they are false.
QFont PixelFont(int pixels, bool bold = false, bool italic = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Creates a child of type W owned by parent, with the object name that Find and LooksOf use and a
// rectangle in the parent's coordinates.
template <typename W = QWidget>
W *Add(QWidget *parent, const char *name, QRect rect)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(rect);
    return widget;
}

// Everything about a widget the scaler may touch.
struct Look {
    QRect Geometry;
    QSize MinimumSize, MaximumSize;
    QFont Font;
    // Bits for the font properties set explicitly, so a scaler that restores the size but leaves a
    // property marked as set still breaks equality.
    uint FontMask = 0;
    // Qt::WA_SetFont is set once setFont has been called on the widget, so this tells an own font
    // from an inherited one.
    bool OwnFont = false;
    // Stays -1 for widgets that are not QFrames, so those compare equal on these two fields.
    int LineWidth = -1, MidLineWidth = -1;

    Look() = default;
    explicit Look(const QWidget *w)
        : Geometry(w->geometry()), MinimumSize(w->minimumSize()), MaximumSize(w->maximumSize()), Font(w->font()),
          FontMask(w->font().resolveMask()), OwnFont(w->testAttribute(Qt::WA_SetFont))
    {
        if (const auto *frame = qobject_cast<const QFrame *>(w)) {
            LineWidth = frame->lineWidth();
            MidLineWidth = frame->midLineWidth();
        }
    }
    // Needed for the QMap equality used on whole snapshots; every field takes part.
    bool operator==(const Look &o) const
    {
        return Geometry == o.Geometry && MinimumSize == o.MinimumSize && MaximumSize == o.MaximumSize &&
               Font == o.Font && FontMask == o.FontMask && OwnFont == o.OwnFont && LineWidth == o.LineWidth &&
               MidLineWidth == o.MidLineWidth;
    }
};

// Snapshots the container and each descendant. Keys join the object name with the widget's address
// in hex, so unnamed parts and widgets sharing a name get distinct keys. The keys stay the same
// across calls while the widgets live, so before and after maps line up.
QMap<QString, Look> LooksOf(const QWidget *container)
{
    QMap<QString, Look> looks;
    // The angle-bracket key cannot clash with the name#address keys used for the descendants.
    looks.insert(QStringLiteral("<container>"), Look(container));
    // findChildren searches recursively by default, so nested children and the tab page's label
    // are included.
    for (const QWidget *w : container->findChildren<QWidget *>()) {
        // Inside the tab bar Qt places its own parts, after its own size.
        if (w->parentWidget()->inherits("QTabBar"))
            continue;
        looks.insert(w->objectName() + QLatin1Char('#') + QString::number(quintptr(w), 16), Look(w));
    }
    return looks;
}

// A layout in the manner of the battle window: a player panel with its bar
// and counters, panels with fonts of their own, a damage panel over the
// player panel's edge, a bar of fixed size, a row of touching cells and a tab
// widget whose page Qt places.
struct Layout {
    QWidget window;
    // Owned by window through the Qt parent chain; kept so tests can reach its tab bar.
    QTabWidget *tabs;

    // ownFont false leaves the window on the application's font, for the round trip and
    // application-font tests.
    explicit Layout(bool ownFont = true)
    {
        // 632 x 373 is the layout size that the FitScale rows use for the battle window.
        window.resize(632, 373);
        if (ownFont)
            window.setFont(PixelFont(16));
        // The top edge at 280 lies one pixel above the bottom of damage2 (264 + 17 = 281), the
        // overlap checked in adjacency.
        auto *player = Add<QFrame>(&window, "player2", {168, 280, 145, 81});
        player->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto *bevel = Add<QFrame>(player, "bevel", {16, 32, 113, 9});
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Sits one pixel inside the bevel on each side: bevel 16..129 across, bar 17..128.
        Add(player, "vitality", {17, 33, 111, 7});
        Add<QLabel>(player, "comboTitle", {16, 48, 65, 13})->setFont(PixelFont(13));
        Add<QLabel>(player, "combo", {96, 48, 20, 13})->setFont(PixelFont(13, true));
        Add<QLabel>(player, "rateTitle", {32, 64, 39, 13});   // the window's font
        auto *strip = Add<QFrame>(player, "strip", {8, 8, 129, 17});
        strip->setFrameStyle(QFrame::Box | QFrame::Raised);
        strip->setLineWidth(1);
        strip->setMidLineWidth(1);
        // Fills strip exactly, so adjacency can check it still matches strip's size at any scale.
        Add(strip, "stripFill", {0, 0, 129, 17});

        auto *quiz = Add<QFrame>(&window, "quiz", {88, 40, 457, 81});
        quiz->setFont(PixelFont(19));
        Add<QLabel>(quiz, "quizLine", {48, 8, 361, 19});
        QFont points;
        points.setPointSize(48);
        // A font sized in points, to check that point sizes scale as points rather than being
        // turned into pixels.
        Add<QFrame>(&window, "ready", {48, 96, 537, 121})->setFont(points);
        Add<QFrame>(&window, "damage2", {176, 264, 129, 17})->setFont(PixelFont(16, false, true));
        auto *bold = Add<QLabel>(&window, "boldOnly", {200, 0, 233, 33});
        QFont weight;
        weight.setBold(true);   // a font of its own that leaves the size to the window
        bold->setFont(weight);
        // A fixed size sets the minimum and maximum sizes, yet the geometry rows expect it scaled
        // (17 x 136 becomes 34 x 272 at 2).
        Add<QProgressBar>(&window, "timer", {64, 128, 17, 136})->setFixedSize(17, 136);
        // Cell i spans 3 + 13i to 3 + 13(i + 1), so each right edge equals the next cell's left
        // edge.
        for (int i = 0; i < 7; ++i)
            Add(&window, qPrintable(QStringLiteral("cell%1").arg(i)), {3 + 13 * i, 350, 13, 11});

        tabs = Add<QTabWidget>(&window, "tabs", {300, 0, 200, 100});
        // Created without a parent; addTab reparents it into the tab widget's stack, so
        // pageLabel's geometry is relative to the page Qt places.
        auto *page = new QWidget;
        Add<QLabel>(page, "pageLabel", {10, 10, 50, 20});
        tabs->addTab(page, QStringLiteral("ページ"));
    }
    // Searches recursively by object name and returns null when nothing matches.
    template <typename W = QWidget>
    W *Find(const char *name) { return window.findChild<W *>(QLatin1String(name)); }
};

} // namespace

class TestLayoutScaler : public QObject {
    Q_OBJECT

private slots:
    // Edges are scaled and rounded, not widths: player2 at 2.5 has left 168 x 2.5 = 420 and right
    // 313 x 2.5 = 782.5, rounded to 783, so its width is 363 rather than 362.5.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("expected");   // in the parent

        const QPoint none;
        // The offset moves only the window's direct children: player2 goes from 336 to 381, while
        // vitality inside it keeps (34, 66).
        const QPoint centred(45, 10);
        QTest::newRow("panel 1") << QStringLiteral("player2") << 1.0 << none << QRect(168, 280, 145, 81);
        QTest::newRow("panel 2") << QStringLiteral("player2") << 2.0 << none << QRect(336, 560, 290, 162);
        QTest::newRow("panel 2.5") << QStringLiteral("player2") << 2.5 << none << QRect(420, 700, 363, 203);
        QTest::newRow("panel 2 centred") << QStringLiteral("player2") << 2.0 << centred << QRect(381, 570, 290, 162);
        // The bar: 111 pixels wide at 1, 222 at 2 (a full bar of 1000 draws
        // 222, one of 299 draws 299 x 222 / 1000 = 66).
        QTest::newRow("bar 1") << QStringLiteral("vitality") << 1.0 << none << QRect(17, 33, 111, 7);
        QTest::newRow("bar 2") << QStringLiteral("vitality") << 2.0 << none << QRect(34, 66, 222, 14);
        // At 2.5: left 42.5 rounds to 43, right 128 x 2.5 = 320, width 277; top 82.5 rounds to 83,
        // bottom 100, height 17.
        QTest::newRow("bar 2.5") << QStringLiteral("vitality") << 2.5 << none << QRect(43, 83, 277, 17);
        QTest::newRow("bar 2 centred") << QStringLiteral("vitality") << 2.0 << centred << QRect(34, 66, 222, 14);
        QTest::newRow("bevel 2.5") << QStringLiteral("bevel") << 2.5 << none << QRect(40, 80, 283, 23);
        QTest::newRow("counter 2.5") << QStringLiteral("combo") << 2.5 << none << QRect(240, 120, 50, 33);
        QTest::newRow("damage 2.5") << QStringLiteral("damage2") << 2.5 << none << QRect(440, 660, 323, 43);
        QTest::newRow("damage 2.5 centred") << QStringLiteral("damage2") << 2.5 << centred << QRect(485, 670, 323, 43);
        QTest::newRow("fixed bar 2") << QStringLiteral("timer") << 2.0 << none << QRect(128, 256, 34, 272);
        QTest::newRow("fixed bar 2.5") << QStringLiteral("timer") << 2.5 << none << QRect(160, 320, 43, 340);
        // At 0.75: left 48, right 81 x 0.75 = 60.75 rounds to 61, width 13; top 96, bottom 198,
        // height 102.
        QTest::newRow("fixed bar 0.75") << QStringLiteral("timer") << 0.75 << none << QRect(48, 96, 13, 102);
        QTest::newRow("tabs 2.5") << QStringLiteral("tabs") << 2.5 << none << QRect(750, 0, 500, 250);
        QTest::newRow("in a page 2.5") << QStringLiteral("pageLabel") << 2.5 << none << QRect(25, 25, 125, 50);
        QTest::newRow("in a page centred") << QStringLiteral("pageLabel") << 2.0 << centred << QRect(20, 20, 100, 40);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(double, scale);
        QFETCH(QPoint, offset);
        QFETCH(QRect, expected);
        Layout layout;
        LayoutScaler scaler(&layout.window);
        scaler.ApplyScale(scale, offset);
        QCOMPARE(layout.Find(qPrintable(name))->geometry(), expected);
        // The window's own size is expected to stay unchanged by ApplyScale; only its contents
        // move.
        QCOMPARE(layout.window.size(), QSize(632, 373));
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        // -1 means the row checks no point size, as tested at the fonts check.
        QTest::addColumn<double>("points");   // when the layout gives points
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");

        for (double scale : {1.0, 2.0, 2.5}) {
            const auto row = [scale](const char *what) -> QTestData & {
                return QTest::addRow("%s %g", what, scale);
            };
            // std::floor(x + 0.5) rounds half up: 13 x 2.5 = 32.5 gives 33.
            row("counter") << QStringLiteral("comboTitle") << scale << int(std::floor(13 * scale + 0.5)) << -1.0 << false << false;
            row("bold counter") << QStringLiteral("combo") << scale << int(std::floor(13 * scale + 0.5)) << -1.0 << true << false;
            // rateTitle has no font of its own, yet it is expected at the window's 16 pixels times
            // the scale.
            row("inherited from window") << QStringLiteral("rateTitle") << scale << int(16 * scale) << -1.0 << false << false;
            row("inherited from panel") << QStringLiteral("quizLine") << scale << int(std::floor(19 * scale + 0.5)) << -1.0 << false
                                        << false;
            row("italic") << QStringLiteral("damage2") << scale << int(16 * scale) << -1.0 << false << true;
            // boldOnly's own font sets only the weight, so its size is expected to follow the
            // window's 16 while bold stays.
            row("own weight, window's size") << QStringLiteral("boldOnly") << scale << int(16 * scale) << -1.0 << true << false;
            // QFont::pixelSize returns -1 for a font sized in points, hence -1 here and 48 x scale
            // checked as points.
            row("points") << QStringLiteral("ready") << scale << -1 << 48 * scale << false << false;
        }
    }
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        Layout layout;
        LayoutScaler scaler(&layout.window);
        scaler.ApplyScale(scale);
        const QFont font = layout.Find(qPrintable(name))->font();
        QCOMPARE(font.pixelSize(), pixels);
        if (points > 0)
            QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
    }

    // Edges that meet at scale 1 meet at every scale: touching cells, a
    // child that fills its parent, the damage panel over the player panel.
    void adjacency_data()
    {
        QTest::addColumn<double>("scale");
        // Includes the two fit scales from the 1920 x 1080 and 1024 x 768 rows, whose edges rarely
        // land on whole pixels.
        for (double scale : {0.75, 1.37, 2.5, 1080.0 / 373, 1024.0 / 632})
            QTest::addRow("%g", scale) << scale;
    }
    void adjacency()
    {
        QFETCH(double, scale);
        Layout layout;
        LayoutScaler scaler(&layout.window);
        // The offset (7, 3) lands on the window's direct children, which is why the bar edges
        // below add 7.
        scaler.ApplyScale(scale, QPoint(7, 3));
        // Checks the six neighbouring pairs among the seven cells.
        for (int i = 0; i + 1 < 7; ++i) {
            const QRect left = layout.Find(qPrintable(QStringLiteral("cell%1").arg(i)))->geometry();
            const QRect right = layout.Find(qPrintable(QStringLiteral("cell%1").arg(i + 1)))->geometry();
            QCOMPARE(left.x() + left.width(), right.x());
            QCOMPARE(left.y(), right.y());
            QCOMPARE(left.height(), right.height());
        }
        QCOMPARE(layout.Find("stripFill")->geometry(), QRect(QPoint(), layout.Find("strip")->size()));
        // The damage panel's bottom lies one layout pixel below the player
        // panel's top, as at scale 1.
        const QRect damage = layout.Find("damage2")->geometry();
        const QRect player = layout.Find("player2")->geometry();
        // At 2.5 with the offset: damage top 660 + 3, height 43, bottom 706; player top 700 + 3 =
        // 703, plus 703 - 700 = 3, is also 706.
        QCOMPARE(damage.y() + damage.height(), player.y() + ScaledEdge(scale, 281) - ScaledEdge(scale, 280));
        // The bar lies inside its bevel at the same place relative to the
        // window as at scale 1, scaled.
        const QRect bar = layout.Find("vitality")->geometry().translated(player.topLeft());
        // A nested edge is expected where the window-coordinate edge 185 scales to: at 2.5, 462.5
        // rounds to 463, plus 7 gives 470.
        QCOMPARE(bar.x(), ScaledEdge(scale, 168 + 17) + 7);
        QCOMPARE(bar.x() + bar.width(), ScaledEdge(scale, 168 + 17 + 111) + 7);
    }

    // Scale 1 gives back every geometry, size limit, frame line and font
    // exactly, including which fonts are the widget's own, after any scales.
    void scaleOneRoundTrip_data()
    {
        QTest::addColumn<bool>("ownFont");
        QTest::newRow("window with a font of its own") << true;
        QTest::newRow("window with the application's font") << false;
    }
    void scaleOneRoundTrip()
    {
        QFETCH(bool, ownFont);
        Layout layout(ownFont);
        const auto before = LooksOf(&layout.window);
        LayoutScaler scaler(&layout.window);
        scaler.ApplyScale(1.0);
        // Scale 1 right after construction must leave every snapshot entry unchanged.
        QVERIFY(LooksOf(&layout.window) == before);
        scaler.ApplyScale(2.0, QPoint(45, 10));
        // Guards against a scaler that does nothing passing the round trip.
        QVERIFY(LooksOf(&layout.window) != before);
        scaler.ApplyScale(2.5);
        scaler.ApplyScale(1.0);
        const auto after = LooksOf(&layout.window);
        for (auto it = before.begin(); it != before.end(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    void applicationFontFollowed()
    {
        Layout layout(false);
        // QFontInfo reports the resolved pixel size even when the application font is sized in
        // points.
        const int pixels = QFontInfo(layout.window.font()).pixelSize();
        LayoutScaler scaler(&layout.window);
        scaler.ApplyScale(2.0);
        // One pixel of slack is allowed for rounding a scaled size.
        QVERIFY(std::abs(QFontInfo(layout.Find("rateTitle")->font()).pixelSize() - 2 * pixels) <= 1);
    }

    void framesScale()
    {
        Layout layout;
        LayoutScaler scaler(&layout.window);
        scaler.ApplyScale(2.0);
        // A raised Panel frame starts at line width 1, so 2 is expected at scale 2.
        QCOMPARE(layout.Find<QFrame>("player2")->lineWidth(), 2);
        QCOMPARE(layout.Find<QFrame>("strip")->midLineWidth(), 2);
        scaler.ApplyScale(0.75);
        // Expected back at 1 at 0.75 after having been 2.
        QCOMPARE(layout.Find<QFrame>("player2")->lineWidth(), 1);
    }

    // Self-painting widgets find the scale from themselves.
    void scaleSeenFromWidgets()
    {
        Layout layout;
        QWidget elsewhere;
        auto *scaler = new LayoutScaler(&layout.window);
        QSignalSpy changed(scaler, &LayoutScaler::scaleChanged);
        QCOMPARE(LayoutScaler::ScaleOf(layout.Find("vitality")), 1.0);
        scaler->ApplyScale(2.0);
        // Same scale, new offset: the count check below expects no second scaleChanged.
        scaler->ApplyScale(2.0, QPoint(3, 3));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDouble(), 2.0);
        // Of finds the scaler from a descendant of the scaled window, here two levels down.
        QCOMPARE(LayoutScaler::Of(layout.Find("vitality")), scaler);
        QCOMPARE(LayoutScaler::ScaleOf(layout.Find("vitality")), 2.0);
        QCOMPARE(LayoutScaler::ScaleOf(layout.Find("pageLabel")), 2.0);
        QCOMPARE(scaler->property("scale").toDouble(), 2.0);
        // A widget outside the scaled window reports scale 1.
        QCOMPARE(LayoutScaler::ScaleOf(&elsewhere), 1.0);
        QCOMPARE(scaler->Scaled(111), 222);
    }

    // A widget moved by the program (a shake) is moved in layout places.
    void moveInLayoutPlaces()
    {
        Layout layout;
        LayoutScaler scaler(&layout.window);
        auto *player = layout.Find("player2");
        scaler.ApplyScale(2.0, QPoint(45, 0));
        // Geometry is given in layout coordinates: 171 x 2 + 45 = 387 and 278 x 2 = 556.
        scaler.SetLayoutGeometry(player, QRect(171, 278, 145, 81));
        QCOMPARE(player->geometry(), QRect(387, 556, 290, 162));
        QCOMPARE(layout.Find("vitality")->geometry(), QRect(34, 66, 222, 14));
        // LayoutGeometry returns the layout rectangle just set, not the scaled one.
        QCOMPARE(scaler.LayoutGeometry(player), QRect(171, 278, 145, 81));
        scaler.ApplyScale(2.5);
        // The stored layout rectangle is rescaled at 2.5 with offset zero: left 427.5 rounds to
        // 428, right 316 x 2.5 = 790, width 362.
        QCOMPARE(player->geometry(), QRect(428, 695, 362, 203));
        // Restoring the original layout rectangle makes the later scale 1 give back the starting
        // geometry exactly.
        scaler.SetLayoutGeometry(player, QRect(168, 280, 145, 81));
        scaler.ApplyScale(1.0);
        QCOMPARE(player->geometry(), QRect(168, 280, 145, 81));
        QCOMPARE(layout.Find("vitality")->geometry(), QRect(17, 33, 111, 7));
    }

    // Resizing the window refits the layout: centred at the largest scale,
    // and back to scale 1 exactly at the layout's size.
    void styleSheetPartsFollow()
    {
        // A tab bar with a style sheet of its own (as the main window's page
        // control has) once shown no longer gets its parent's new fonts from
        // Qt; the scaler hands them on, at every change of scale.
        Layout layout;
        layout.tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
        // Showing matters here, since the existing comment says a shown styled tab bar stops
        // receiving its parent's fonts.
        layout.window.show();
        auto *scaler = new LayoutScaler(&layout.window);
        for (double s : {2.0, 1.5, 3.0, 1.0}) {
            scaler->ApplyScale(s);
            // Lets the font change events reach the tab widget and its bar before checking.
            QCoreApplication::processEvents();
            QCOMPARE(layout.tabs->font().pixelSize(), ScaledEdge(s, 16));
            QCOMPARE(layout.tabs->tabBar()->font().pixelSize(), ScaledEdge(s, 16));
        }
    }

    void resizeRefits()
    {
        Layout layout;
        auto *scaler = new LayoutScaler(&layout.window);
        auto *fitter = new LayoutFitter(scaler);
        layout.window.show();
        // Waits until the window is exposed before the first resize is checked.
        QVERIFY(QTest::qWaitForWindowExposed(&layout.window));
        QCOMPARE(scaler->scale(), 1.0);
        const auto before = LooksOf(&layout.window);

        // The height limits: 746 / 373 = 2, the layout is 1264 wide, and (1354 - 1264) / 2 = 45
        // centres it.
        layout.window.resize(1354, 746);
        // QTRY_COMPARE polls, in case the refit is delivered through the event loop.
        QTRY_COMPARE(scaler->scale(), 2.0);
        QCOMPARE(scaler->offset(), QPoint(45, 0));
        QCOMPARE(fitter->fit().Offset, QPoint(45, 0));
        QCOMPARE(layout.Find("player2")->geometry(), QRect(381, 560, 290, 162));
        // quizLine inherits quiz's 19 pixels, doubled to 38.
        QCOMPARE(layout.Find("quizLine")->font().pixelSize(), 38);

        layout.window.resize(1920, 1080);
        QTRY_COMPARE(scaler->scale(), 1080.0 / 373);
        QCOMPARE(layout.Find("player2")->geometry().x(), 45 + ScaledEdge(1080.0 / 373, 168));
        // The answer panel of the battle, 457 wide, more than 2.5 times as
        // wide on a 1920 x 1080 screen.
        QVERIFY(scaler->Scaled(457) >= 2.5 * 457);

        layout.window.resize(632, 373);
        QTRY_COMPARE(scaler->scale(), 1.0);
        const auto after = LooksOf(&layout.window);
        for (auto it = before.begin(); it != before.end(); ++it) {
            // The window itself is resized and placed by the test, so only the entries for its
            // children are compared.
            if (it.key() != QLatin1String("<container>"))
                QVERIFY2(after.value(it.key()) == it.value(),
                         qPrintable(it.key() + QLatin1Char(' ') + QDebug::toString(after.value(it.key()).Geometry) +
                                    QLatin1String(" was ") + QDebug::toString(it.value().Geometry)));
        }
    }

    // A change of the screen's resolution refits and is passed on for the
    // pictures.
    void screenChangeRefits()
    {
        Layout layout;
        auto *scaler = new LayoutScaler(&layout.window);
        auto *fitter = new LayoutFitter(scaler);
        layout.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout.window));
        QSignalSpy refitted(fitter, &LayoutFitter::refitted);
        QSignalSpy screenChanged(fitter, &LayoutFitter::screenChanged);
        QScreen *screen = layout.window.windowHandle()->screen();
        QVERIFY(screen);
        // The signal is emitted by hand with the unchanged DPI, and the fitter is still expected
        // to refit and pass it on once.
        emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
        QCOMPARE(refitted.count(), 1);
        QCOMPARE(screenChanged.count(), 1);
        // A screen change to the same screen is expected to count as a second refit as well.
        emit layout.window.windowHandle()->screenChanged(screen);
        QCOMPARE(refitted.count(), 2);
        QCOMPARE(screenChanged.count(), 2);
    }
};

// QTEST_MAIN creates an application object, which the widgets in these tests need.
QTEST_MAIN(TestLayoutScaler)
#include "tst_scaling_layoutscaler.moc"
