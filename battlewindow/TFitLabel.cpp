#include "TFitLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FitScale.h"
#include "LayoutScaler.h"

namespace {

// Each refinement of the scale shrinks it by at least this much, so fitting
// ends after a few renderings even where antialiasing rounds against it.
constexpr qreal kScaleStep = 0.005;
constexpr int kMaxFitSteps = 40;

}  // namespace

TFitLabel::TFitLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TFitLabel::SetText(const QString& text) {
    // The same text again changes nothing; the rules set some captions at
    // every tick, and working out the ink of large text is not free.
    if (text == this->text()) return;
    setText(text);
    Regrow();
}

void TFitLabel::GrowFromLayoutWidth() {
    layoutWidth_ = std::max(width(), 1);
    Regrow();
}

QSizeF TFitLabel::TextScale() const {
    const Placement& p = CurrentPlacement();
    return {p.scaleX, p.scaleY};
}

QRect TFitLabel::TextInk() const { return CurrentPlacement().ink; }

TFitLabel::FitKey TFitLabel::CurrentKey() const {
    return {text(), font(), size(), contentsRect(), alignment()};
}

const TFitLabel::Placement& TFitLabel::CurrentPlacement() const {
    FitKey key = CurrentKey();
    if (!cached_ || !(key == cacheKey_)) {
        cache_ = Fit();
        cacheKey_ = std::move(key);
        cached_ = true;
    }
    return cache_;
}

QRect TFitLabel::DocumentRect() const {
    // Where a plain label lays its text out: inside the frame and margin, and
    // half an "x" in from a framed side the text is aligned to.
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment a =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int m = indent();
    if (m < 0 && frameWidth()) m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (m > 0) {
        if (a & Qt::AlignLeft) r.setLeft(r.left() + m);
        if (a & Qt::AlignRight) r.setRight(r.right() - m);
        if (a & Qt::AlignTop) r.setTop(r.top() + m);
        if (a & Qt::AlignBottom) r.setBottom(r.bottom() - m);
    }
    return r;
}

void TFitLabel::DrawText(QPainter& painter, const Placement& placement, const QPalette& palette) const {
    const Qt::Alignment a =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    const int flags = static_cast<int>(a) |
                      (text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight) |
                      Qt::TextDontClip;
    QRect rect = DocumentRect();
    painter.save();
    painter.setFont(font());
    painter.translate(placement.offset);
    if (placement.scaleX != 1 || placement.scaleY != 1) {
        // Laid out in a rectangle that the scale maps onto the document
        // rectangle, so the alignment holds.
        painter.translate(rect.topLeft());
        painter.scale(placement.scaleX, placement.scaleY);
        rect = QRect(0, 0, qRound(rect.width() / placement.scaleX), qRound(rect.height() / placement.scaleY));
    }
    style()->drawItemText(&painter, rect, flags, palette, isEnabled(), text(), foregroundRole());
    painter.restore();
}

QRect TFitLabel::InkOf(const Placement& placement) const {
    // Drawn without clipping on an image with room all round; every pixel
    // the text touches at all counts as ink.
    if (text().isEmpty()) return {};
    const QFontMetricsF fm(font());
    const int marginX = static_cast<int>(std::ceil(fm.horizontalAdvance(text()) + fm.height())) + 4;
    const int marginY = static_cast<int>(std::ceil(fm.height())) + 4;
    QImage image(width() + 2 * marginX, height() + 2 * marginY, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(marginX, marginY);
        QPalette ink = palette();
        ink.setColor(foregroundRole(), Qt::black);
        DrawText(p, placement, ink);
    }
    // The image is large beside the text (a full-screen line is millions of
    // pixels): rows left all transparent are passed over whole, and in a row
    // with ink only the pixels beyond the ink found so far are looked at.
    const int w = image.width();
    const std::vector<QRgb> clear(static_cast<size_t>(w), 0);
    int left = w, right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(line, clear.data(), clear.size() * sizeof(QRgb)) == 0) continue;
        int first = 0;
        while (first < w && qAlpha(line[first]) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (last > std::max(right, first) && qAlpha(line[last]) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-marginX, -marginY);
}

TFitLabel::Placement TFitLabel::Fit() const {
    Placement p;
    p.ink = InkOf(p);
    const QRect area = contentsRect();
    if (p.ink.isNull() || area.isEmpty() || area.contains(p.ink)) return p;

    // Too tall: smaller both ways. Then too wide: narrower across only.
    qreal both = 1, across = 1;
    for (int step = 0; step < kMaxFitSteps; ++step) {
        if (p.ink.height() > area.height()) {
            both = std::min(both * area.height() / p.ink.height(), both - kScaleStep);
        } else if (p.ink.width() > area.width()) {
            across = std::min(across * area.width() / p.ink.width(), across - kScaleStep);
        } else {
            break;
        }
        p.scaleX = both * across;
        p.scaleY = both;
        p.ink = InkOf(p);
    }
    // Then moved just inside, by whole pixels so the glyphs stay as drawn.
    int dx = 0, dy = 0;
    if (p.ink.left() < area.left()) dx = area.left() - p.ink.left();
    else if (p.ink.right() > area.right()) dx = area.right() - p.ink.right();
    if (p.ink.top() < area.top()) dy = area.top() - p.ink.top();
    else if (p.ink.bottom() > area.bottom()) dy = area.bottom() - p.ink.bottom();
    p.offset = QPointF(dx, dy);
    p.ink.translate(dx, dy);
    return p;
}

void TFitLabel::Regrow() {
    if (!Grows()) return;
    // Under a layout scaler the width is worked out in pixels at the current
    // scale and kept as a layout width, so that a later scale starts from it;
    // after each change of scale the width is worked out again, once every
    // control has its new place.
    LayoutScaler* scaler = LayoutScaler::Of(this);
    if (scaler && scaler != scaler_) {
        if (scaler_) disconnect(scaler_, nullptr, this, nullptr);
        scaler_ = scaler;
        connect(scaler, &LayoutScaler::scaleChanged, this, &TFitLabel::Regrow);
    }
    const double scale = scaler ? scaler->scale() : 1.0;
    const int minimum = ScaledEdge(scale, layoutWidth_);
    const QRect ink = InkOf(Placement{});
    int needed = minimum;
    if (!ink.isNull()) {
        const QRect area = contentsRect();
        const int rightFrame = width() - 1 - area.right();
        const int leftOverhang = std::max(0, area.left() - ink.left());
        needed = std::max(needed, ink.right() + 1 + leftOverhang + rightFrame);
    }
    // No wider than the parent shows; text still too wide is then condensed.
    bool clipped = false;
    if (const QWidget* parent = parentWidget()) {
        const int room = std::max(minimum, parent->contentsRect().right() + 1 - x());
        clipped = needed > room;
        needed = std::min(needed, room);
    }
    if (!scaler) {
        if (needed != width()) resize(needed, height());
        return;
    }
    QRect layout = scaler->LayoutGeometry(this);
    int layoutWidth = needed;
    if (scale != 1.0) {
        // The fewest layout pixels that cover `needed` at this scale; within
        // the parent's room, the most that stay inside it.
        const auto scaledWidth = [&](int w) {
            return ScaledEdge(scale, layout.x() + w) - ScaledEdge(scale, layout.x());
        };
        layoutWidth = std::max(layoutWidth_, static_cast<int>(std::ceil(needed / scale)));
        while (layoutWidth > layoutWidth_ && scaledWidth(layoutWidth - 1) >= needed) --layoutWidth;
        while (scaledWidth(layoutWidth) < needed) ++layoutWidth;
        if (clipped)
            while (layoutWidth > layoutWidth_ && scaledWidth(layoutWidth) > needed) --layoutWidth;
    }
    if (layoutWidth != layout.width()) {
        layout.setWidth(layoutWidth);
        scaler->SetLayoutGeometry(this, layout);
    }
}

void TFitLabel::paintEvent(QPaintEvent* event) {
    const Placement& p = CurrentPlacement();
    if (p.natural()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    DrawText(painter, p, option.palette);
}

void TFitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) Regrow();
}
