/*
 * A per-slider style that changes only slider thickness and thumb length, scaled for the widget.
 * Apply parents the style to its slider, so the style is deleted with it.
 */
#include "TrackBarStyle.h"

#include <QApplication>
#include <QSlider>

#include "FitScale.h"

TrackBarStyle::TrackBarStyle(int thumbLength) : thumbLength_(thumbLength) {}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const double scale = ScaleFor(widget, option);
    switch (metric) {
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return ScaledEdge(scale, thumbLength_);
    case PM_SliderLength:
        // Half the length, forced odd: lengths 20 and 21 both give 10 | 1 = 11.
        return ScaledEdge(scale, (thumbLength_ / 2) | 1);
    default:
        return ScaledStyle::pixelMetric(metric, option, widget);
    }
}

void TrackBarStyle::Apply(QSlider* slider, int thumbLength) {
    auto* style = new TrackBarStyle(thumbLength);
    style->setParent(slider);
    slider->setStyle(style);
}
