#pragma once
#include "ScaledStyle.h"

class QSlider;

// The application's style with one track bar thumb length. As on the
// platform the layouts were made for, a horizontal bar's thumb length is its
// thumb's height; its width along the bar is (length / 2) | 1. Grows with
// the window's scale like the rest of the scaled style.
class TrackBarStyle : public ScaledStyle {
    Q_OBJECT
public:
    explicit TrackBarStyle(int thumbLength);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // Gives slider a thumb of that length; the style lives as long as it.
    static void Apply(QSlider* slider, int thumbLength);

private:
    int thumbLength_;
};
