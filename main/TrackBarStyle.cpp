#include "TrackBarStyle.h"

#include <QApplication>
#include <QSlider>
#include <QStyleFactory>

TrackBarStyle::TrackBarStyle(int thumbLength)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), thumbLength_(thumbLength) {}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return thumbLength_;
    case PM_SliderLength:
        return (thumbLength_ / 2) | 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void TrackBarStyle::Apply(QSlider* slider, int thumbLength) {
    auto* style = new TrackBarStyle(thumbLength);
    style->setParent(slider);
    slider->setStyle(style);
}
