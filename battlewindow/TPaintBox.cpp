#include "TPaintBox.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "FitScale.h"
#include "LayoutScaler.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    canvas_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
}

double TPaintBox::Scale() const { return LayoutScaler::ScaleOf(this); }

int TPaintBox::LayoutWidth() const {
    const LayoutScaler* scaler = LayoutScaler::Of(this);
    return scaler ? scaler->LayoutGeometry(this).width() : width();
}

int TPaintBox::CanvasX(int x) const {
    const double scale = Scale();
    return scale == 1.0 ? x : ScaledEdge(scale, x);
}

void TPaintBox::DrawColumns(int x0, int x1) {
    // Runs of one colour at a time, each from its scaled left edge to the
    // next run's, so neighbouring runs meet without gap or overlap.
    QPainter p(&canvas_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int x = x0; x < x1;) {
        int end = x + 1;
        while (end < x1 && columns_[static_cast<size_t>(end)] == columns_[static_cast<size_t>(x)]) ++end;
        const int left = std::min(CanvasX(x), canvas_.width());
        const int right = std::min(CanvasX(end), canvas_.width());
        if (right > left)
            p.fillRect(QRect(left, 0, right - left, canvas_.height()),
                       QColor::fromRgba(columns_[static_cast<size_t>(x)]));
        x = end;
    }
}

void TPaintBox::Fill(int x0, int x1, const QColor& colour) {
    columns_.resize(static_cast<size_t>(std::max(LayoutWidth(), 0)), qRgba(0, 0, 0, 0));
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(columns_.size()));
    if (x1 <= x0) return;
    std::fill(columns_.begin() + x0, columns_.begin() + x1, colour.rgba());
    DrawColumns(x0, x1);
    const int left = CanvasX(x0);
    update(QRect(left, 0, CanvasX(x1) - left, height()));
}

void TPaintBox::Clear() {
    std::fill(columns_.begin(), columns_.end(), qRgba(0, 0, 0, 0));
    canvas_.fill(Qt::transparent);
    update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), canvas_, event->rect());
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
    // A new size starts a fresh canvas with the drawing made again from its
    // layout columns: at the same scale the old pixels where they still fit,
    // at a new scale the same drawing, sharp.
    canvas_ = QImage(event->size(), QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    columns_.resize(static_cast<size_t>(std::max(LayoutWidth(), 0)), qRgba(0, 0, 0, 0));
    DrawColumns(0, static_cast<int>(columns_.size()));
    QWidget::resizeEvent(event);
}
