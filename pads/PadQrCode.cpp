/*
 * Encodes the text with libqrencode at medium error correction in byte mode, letting it choose the
 * version. Each dark module is then painted as a moduleSize square inside a white border.
 */
#include "PadQrCode.h"

#include <qrencode.h>

namespace {
constexpr int kQuietZone = 4;
}

QImage PadQrCode::image(const QString &text, int moduleSize) {
  if (moduleSize < 1) return {};
  const QByteArray utf8 = text.toUtf8();
  QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return {};
  // A 21-module code plus two 4-module borders is 29 modules, so the default size gives a
  // 116-pixel square.
  const int modules = code->width + 2 * kQuietZone;
  QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of each module byte marks it dark.
      if (!(code->data[y * code->width + x] & 1)) continue;
      const int left = (x + kQuietZone) * moduleSize;
      const int top = (y + kQuietZone) * moduleSize;
      for (int dy = 0; dy < moduleSize; ++dy)
        for (int dx = 0; dx < moduleSize; ++dx) image.setPixel(left + dx, top + dy, qRgb(0, 0, 0));
    }
  }
  // The code exists only past the null check, so this is its single release.
  QRcode_free(code);
  return image;
}
