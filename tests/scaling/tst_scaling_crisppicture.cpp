/*
 * Checks CrispPicture against the bundled pictures. Each picture has a dense @4x file exactly four
 * times its size, and DensePath builds that name. LoadScaled returns a pixmap sized to the scale
 * times the screen ratio and tagged with that ratio. At scale 1 it gives the small picture
 * unchanged, and at a combined factor of 4 it gives the dense one. Between these it reduces the
 * dense drawing, and unreadable input yields a null pixmap.
 */
#include <QtTest>

#include <QImageReader>
#include <QPixmap>

#include "CrispPicture.h"

namespace {

// Brings every image to ARGB32 with a ratio of 1, so that images from different loaders are
// compared in one format.
QImage Pixels(const QImage &image)
{
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    argb.setDevicePixelRatio(1);
    return argb;
}

// Pixels of the picture whose alpha is neither nearly clear nor nearly
// solid: the width of a mark's soft edges.
int SoftEdgePixels(const QImage &image)
{
    const QImage argb = Pixels(image);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            // An alpha from 25 to 230 counts as soft; values at either end count as clear or
            // solid.
            count += alpha > 24 && alpha < 231;
        }
    return count;
}

} // namespace

class TestCrispPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(assets); }

    void densePictures_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *name : {"bg", "incorrect", "correct", "title", "icon-32"})
            QTest::newRow(name) << QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name));
    }
    void densePictures()
    {
        QFETCH(QString, path);
        const QSize small = QImageReader(path).size();
        QVERIFY(small.isValid());
        // For example, a 632x373 picture must have a dense file of 2528x1492.
        QCOMPARE(QImageReader(CrispPicture::DensePath(path)).size(), small * 4);
    }

    void densePath()
    {
        QCOMPARE(CrispPicture::DensePath(":/pictures/bg.png"), QStringLiteral(":/pictures/bg@4x.png"));
        // The dot in the directory is not taken as an extension, so the suffix goes on the end.
        QCOMPARE(CrispPicture::DensePath("/a.b/c"), QStringLiteral("/a.b/c@4x"));
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("pixels");

        const QString bg = QStringLiteral(":/pictures/bg.png");
        const QString ring = QStringLiteral(":/pictures/correct.png");
        // Background rows are 632x373 times scale times ratio, rounded. At 0.75, 279.75 becomes
        // 280; at 1080/373, 632 becomes 1829.9 and rounds to 1830.
        QTest::newRow("bg 1") << bg << 1.0 << 1.0 << QSize(632, 373);
        QTest::newRow("bg 2") << bg << 2.0 << 1.0 << QSize(1264, 746);
        QTest::newRow("bg 1 on a density of 2") << bg << 1.0 << 2.0 << QSize(1264, 746);
        QTest::newRow("bg full 1920x1080") << bg << 1080.0 / 373 << 1.0 << QSize(1830, 1080);
        QTest::newRow("bg 0.75") << bg << 0.75 << 1.0 << QSize(474, 280);
        // At scale 2.5 the ring is 63 pixels, and on a density of 2 it is exactly twice that, 126.
        // So the logical size is rounded before the ratio multiplies it.
        QTest::newRow("ring 2.5") << ring << 2.5 << 1.0 << QSize(63, 63);
        QTest::newRow("ring 2.5 on 2") << ring << 2.5 << 2.0 << QSize(126, 126);
        QTest::newRow("ring 3 on 2, past the dense") << ring << 3.0 << 2.0 << QSize(150, 150);
        // This icon has no @4x file, yet it still loads at twice its size.
        QTest::newRow("no dense version") << QStringLiteral(":/pictures/icon-48.png") << 2.0 << 1.0 << QSize(96, 96);
    }
    void sizes()
    {
        QFETCH(QString, path);
        QFETCH(double, scale);
        QFETCH(double, ratio);
        QFETCH(QSize, pixels);
        const QPixmap pixmap = CrispPicture::LoadScaled(path, scale, ratio);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
    }

    // At scale 1 on an ordinary screen every pixel is the small picture's.
    void scaleOneKeepsEveryPixel_data() { densePictures_data(); }
    void scaleOneKeepsEveryPixel()
    {
        QFETCH(QString, path);
        const QPixmap pixmap = CrispPicture::LoadScaled(path, 1.0, 1.0);
        QCOMPARE(Pixels(pixmap.toImage()), Pixels(QImage(path)));
    }

    void fourTimesIsTheDenseDrawing()
    {
        const QString ring = QStringLiteral(":/pictures/correct.png");
        // Only the product of scale and ratio matters: 4 x 1 and 2 x 2 both give the dense file
        // pixel for pixel.
        QCOMPARE(Pixels(CrispPicture::LoadScaled(ring, 4.0, 1.0).toImage()),
                 Pixels(QImage(CrispPicture::DensePath(ring))));
        QCOMPARE(Pixels(CrispPicture::LoadScaled(ring, 2.0, 2.0).toImage()),
                 Pixels(QImage(CrispPicture::DensePath(ring))));
    }

    // Between the sizes the dense drawing is brought down, not the small one
    // blown up: a mark's edges stay about as thin as at scale 1.
    void sharpBetweenSizes()
    {
        const QString ring = QStringLiteral(":/pictures/correct.png");
        const QImage crisp = CrispPicture::LoadScaled(ring, 2.5, 1.0).toImage();
        const QImage blown = QImage(ring).scaled(crisp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The picture reduced from the dense drawing must have fewer than two thirds the soft-edge
        // pixels of the small picture enlarged to the same size.
        QVERIFY2(SoftEdgePixels(crisp) * 3 < SoftEdgePixels(blown) * 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(SoftEdgePixels(crisp)).arg(SoftEdgePixels(blown))));
    }

    void unreadable()
    {
        // A missing file and a zero target size both give a null pixmap rather than an empty
        // picture.
        QVERIFY(CrispPicture::LoadScaled(QStringLiteral(":/pictures/none.png"), 2.0, 1.0).isNull());
        QVERIFY(CrispPicture::Load(QStringLiteral(":/pictures/bg.png"), QSize(0, 0), 1.0).isNull());
    }
};

QTEST_MAIN(TestCrispPicture)
#include "tst_scaling_crisppicture.moc"
