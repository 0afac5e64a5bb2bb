/*
 * Holds an integer position between a minimum and a maximum, stepped by two auto-repeating arrow
 * buttons. Each arrow click goes through step, which clamps the new position through setPosition
 * and then raises clicked. The setters only keep minimum <= position <= maximum and raise no
 * signal.
 */
#include "TUpDown.h"

#include <QToolButton>
#include <algorithm>

#include "ScalingConstants.h"

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), down_(new QToolButton(this)), up_(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    // The arrows always share the control's whole size (resizeEvent), at
    // every scale of the window.
    setProperty(kPlacesItsPartsProperty, true);
    for (QToolButton* b : {down_, up_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAutoRaise(false);
    }
    down_->setArrowType(Qt::LeftArrow);
    up_->setArrowType(Qt::RightArrow);
    // The left arrow lowers the position by one and the right arrow raises it by one. With
    // auto-repeat, a held arrow calls step again and again.
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
}

void TUpDown::setMinimum(int value) {
    minimum_ = value;
    // Raising the minimum past the maximum drags the maximum along. With 0..100, setMinimum(150)
    // gives 150..150 and position 150; setMaximum does the mirror image.
    maximum_ = std::max(maximum_, minimum_);
    position_ = std::clamp(position_, minimum_, maximum_);
}

void TUpDown::setMaximum(int value) {
    maximum_ = value;
    minimum_ = std::min(minimum_, maximum_);
    position_ = std::clamp(position_, minimum_, maximum_);
}

void TUpDown::setPosition(int value) { position_ = std::clamp(value, minimum_, maximum_); }

void TUpDown::step(int delta) {
    setPosition(position_ + delta);
    emit clicked();
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An odd width gives the extra pixel to the up arrow: width 41 makes the halves 20 and 21.
    const int half = width() / 2;
    down_->setGeometry(0, 0, half, height());
    up_->setGeometry(half, 0, width() - half, height());
}
