#include <QtTest>

#include "FitScale.h"

// The fit of a layout into a space, for the screens the game meets.
class TestFitScale : public QObject {
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("layout");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("offset");

        const QSize battle(632, 373);
        QTest::newRow("own size") << battle << battle << 1.0 << QPoint(0, 0);
        QTest::newRow("twice") << QSize(1264, 746) << battle << 2.0 << QPoint(0, 0);
        // 16:9: the height limits; 632 x 1080/373 = 1829.9 -> 1830 wide.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << battle << 1080.0 / 373 << QPoint(45, 0);
        QTest::newRow("1280x720") << QSize(1280, 720) << battle << 720.0 / 373 << QPoint(30, 0);
        // 4:3: the width limits; 373 x 1024/632 = 604.4 -> 604 high.
        QTest::newRow("1024x768") << QSize(1024, 768) << battle << 1024.0 / 632 << QPoint(0, 82);
        QTest::newRow("1600x1200") << QSize(1600, 1200) << battle << 1600.0 / 632 << QPoint(0, 128);
        // Smaller than the layout but above the minimum: 508 x 300, centred.
        QTest::newRow("640x300") << QSize(640, 300) << battle << 300.0 / 373 << QPoint(66, 0);
        // Below the minimum: 474 x 280 at 0.75 overflows both ways.
        QTest::newRow("400x240") << QSize(400, 240) << battle << 0.75 << QPoint(0, 0);
        // Overflowing one way only: 474 x 280 centred across 600.
        QTest::newRow("600x200") << QSize(600, 200) << battle << 0.75 << QPoint(63, 0);
        QTest::newRow("main window") << QSize(1920, 1080) << QSize(640, 480) << 2.25 << QPoint(240, 0);
        QTest::newRow("no space") << QSize(0, 0) << battle << 0.75 << QPoint(0, 0);
        QTest::newRow("empty layout") << QSize(800, 600) << QSize(0, 0) << 1.0 << QPoint(0, 0);
    }
    void fit()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, layout);
        QFETCH(double, scale);
        QFETCH(QPoint, offset);
        const LayoutFit fit = FitScale(available, layout);
        QCOMPARE(fit.Scale, scale);
        QCOMPARE(fit.Offset, offset);
    }

    void otherMinimum()
    {
        const LayoutFit fit = FitScale(QSize(316, 186), QSize(632, 373), 0.25);
        QCOMPARE(fit.Scale, 186.0 / 373);
    }

    // Rounding half up everywhere keeps a length moved by whole pixels the
    // same length, negative places included.
    void edges_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("edge");
        QTest::newRow("1") << 1.0 << 13 << 13;
        QTest::newRow("2.5 half up") << 2.5 << 13 << 33;
        QTest::newRow("2.5 negative half up") << 2.5 << -13 << -32;
        QTest::newRow("0.75") << 0.75 << 373 << 280;
        QTest::newRow("2.5 even") << 2.5 << 12 << 30;
    }
    void edges()
    {
        QFETCH(double, scale);
        QFETCH(int, length);
        QFETCH(int, edge);
        QCOMPARE(ScaledEdge(scale, length), edge);
    }
};

QTEST_APPLESS_MAIN(TestFitScale)
#include "tst_scaling_fitscale.moc"
