#include "TPaintBox.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    canvas_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
}

void TPaintBox::Fill(int x0, int x1, const QColor& colour) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, canvas_.width());
    if (x1 <= x0) return;
    {
        QPainter p(&canvas_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(x0, 0, x1 - x0, canvas_.height()), colour);
    }
    update(QRect(x0, 0, x1 - x0, height()));
}

void TPaintBox::Clear() {
    canvas_.fill(Qt::transparent);
    update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), canvas_, event->rect());
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
    // A new size starts a fresh canvas; the old drawing keeps its pixels where
    // they still fit.
    QImage canvas(event->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = canvas;
    QWidget::resizeEvent(event);
}
