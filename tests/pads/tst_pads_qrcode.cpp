// The join address's QR code as drawn: modules, finder patterns and quiet zone.
#include "PadQrCode.h"

#include <QTest>

class TestPadQrCode : public QObject {
  Q_OBJECT

 private slots:
  void drawsFinderPatternsInsideAQuietZone_data();
  void drawsFinderPatternsInsideAQuietZone();
};

// Three sizes: a typical address at 4 px, the same kind at 1 px, and a long one that needs a
// larger QR version.
void TestPadQrCode::drawsFinderPatternsInsideAQuietZone_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("moduleSize");
  QTest::newRow("join address") << "http://192.168.10.23:8765/K7QM2X/" << 4;
  QTest::newRow("one-pixel modules") << "http://127.0.0.1:8765/ABCDEF/" << 1;
  QTest::newRow("long address") << "http://172.16.200.201:65535/" + QString(60, 'A') + "/" << 3;
}

void TestPadQrCode::drawsFinderPatternsInsideAQuietZone() {
  QFETCH(QString, text);
  QFETCH(int, moduleSize);
  const QImage image = PadQrCode::image(text, moduleSize);
  QVERIFY(!image.isNull());
  QCOMPARE(image.width(), image.height());
  QCOMPARE(image.width() % moduleSize, 0);
  // The image includes a 4-module quiet zone on each side. For example, 116 px at 4 px per module
  // gives 29 modules and a 21-module symbol.
  const int modules = image.width() / moduleSize;
  const int symbol = modules - 8;
  QVERIFY(symbol >= 21 && (symbol - 21) % 4 == 0);  // a QR version's size
  // Samples the top-left pixel of a module, and grey below 128 counts as dark.
  auto dark = [&](int x, int y) { return qGray(image.pixel(x * moduleSize, y * moduleSize)) < 128; };
  for (int i = 0; i < modules; ++i) {
    for (int q = 0; q < 4; ++q) {
      // The four outermost rows and columns on every side are light.
      QVERIFY(!dark(i, q) && !dark(q, i) && !dark(i, modules - 1 - q) && !dark(modules - 1 - q, i));
    }
  }
  // The three finder patterns: 7x7 ring, white ring, 3x3 centre.
  for (const QPoint corner : {QPoint(4, 4), QPoint(4 + symbol - 7, 4), QPoint(4, 4 + symbol - 7)}) {
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        // The ring is the distance from the pattern's centre (3,3). Rings 0 and 1 form the dark
        // 3×3 centre, ring 2 is light, and ring 3 is the dark border. For example, (1,3) gives
        // ring 2, which is light.
        const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
        QCOMPARE(dark(corner.x() + x, corner.y() + y), ring != 2);
      }
    }
  }
  // The bottom right has no finder pattern.
  int darkCorner = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) darkCorner += dark(4 + symbol - 7 + x, 4 + symbol - 7 + y);
  // A finder pattern there would have 40 dark modules out of 49, so fewer than 40 shows there is
  // none.
  QVERIFY(darkCorner < 40);
}

QTEST_GUILESS_MAIN(TestPadQrCode)
#include "tst_pads_qrcode.moc"
