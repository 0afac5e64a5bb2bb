#pragma once

#include <QImage>
#include <QString>

// A QR code of a text (the join address) as a black-on-white image with the
// standard quiet zone of four modules. Null image when the text cannot be
// encoded.
class PadQrCode {
 public:
  static QImage image(const QString &text, int moduleSize = 4);
};
