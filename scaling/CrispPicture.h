#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

// Picks the picture to show at a size on a screen. Each picture of the game
// has a small version at the layout's size and a dense one drawn at
// kDensePictureRatio times that size beside it ("bg.png", "bg@4x.png").
//
// The result has exactly logicalSize x devicePixelRatio pixels (rounded) and
// that device pixel ratio set, so a widget of logicalSize draws it pixel for
// pixel. When those pixels are the small picture's own size, it is the small
// picture, every pixel kept; otherwise it is the dense drawing brought to that
// size (smoothly), never the small one enlarged. A picture without a dense
// version is scaled from the small one. A picture that cannot be read gives a
// null pixmap. Results are kept in QPixmapCache.
class CrispPicture {
public:
    static QPixmap Load(const QString &path, QSize logicalSize, double devicePixelRatio);
    // For a layout at `scale`: the logical size is the picture's size scaled
    // as the layout scaler scales a widget at 0, 0.
    static QPixmap LoadScaled(const QString &path, double scale, double devicePixelRatio);
    // "…/name@4x.png" for "…/name.png".
    static QString DensePath(const QString &path);
};
