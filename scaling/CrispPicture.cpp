/*
 * Builds pixmaps of an exact device-pixel size from a picture file. The dense sibling is read only
 * when the plain file's size differs from that target. Each result is cached under its path, pixel
 * size and ratio.
 */
#include "CrispPicture.h"

#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include "FitScale.h"
#include "ScalingConstants.h"

QString CrispPicture::DensePath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no dot after the last slash, or only a name's leading dot, the mark is appended
    // instead: "a/.x" becomes "a/.x" plus the mark.
    if (dot <= slash + 1)
        return path + QLatin1String(kDensePictureMark);
    return path.left(dot) + QLatin1String(kDensePictureMark) + path.mid(dot);
}

QPixmap CrispPicture::Load(const QString &path, QSize logicalSize, double devicePixelRatio)
{
    // Rounded as layout edges are: 100x50 at ratio 1.5 gives 150x75.
    const QSize pixels(ScaledEdge(devicePixelRatio, logicalSize.width()),
                       ScaledEdge(devicePixelRatio, logicalSize.height()));
    // The ratio is part of the key, so equal pixel sizes at different ratios stay apart.
    const QString key = QStringLiteral("CrispPicture:%1:%2x%3@%4")
                            .arg(path)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    QImage image(path);
    // Failures are not cached and are retried on every call.
    if (image.isNull() || pixels.isEmpty())
        return {};
    // A dense picture that is already exactly the target size is used without scaling.
    if (image.size() != pixels) {
        const QImage dense(DensePath(path));
        const QImage &source = dense.isNull() ? image : dense;
        image = source.size() == pixels
                    ? source
                    : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap CrispPicture::LoadScaled(const QString &path, double scale, double devicePixelRatio)
{
    // Only the size is read here; Load reads the pixels.
    const QSize size = QImageReader(path).size();
    if (!size.isValid())
        return {};
    return Load(path, QSize(ScaledEdge(scale, size.width()), ScaledEdge(scale, size.height())), devicePixelRatio);
}
