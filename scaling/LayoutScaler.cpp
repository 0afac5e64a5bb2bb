#include "LayoutScaler.h"

#include <QFrame>
#include <QLayout>
#include <QWidget>

#include <algorithm>

#include "FitScale.h"
#include "ScalingConstants.h"

namespace {

// True when the widget is an item of the layout or of a layout inside it.
bool InLayout(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && InLayout(item->layout(), widget))
            return true;
    }
    return false;
}

// Qt places these itself: items of a layout and the parts of its compound
// widgets, which Qt names "qt_...".
bool ManagedByQt(const QWidget *parent, const QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    return parent->layout() && InLayout(parent->layout(), widget);
}

// Qt's compound widgets place their inner parts themselves (a tab bar's
// scroll buttons, a spin box's editor, scroll bars), and so do the program's
// widgets marked with kPlacesItsPartsProperty: the scaler leaves everything
// inside them to them. A tab widget, a stacked widget and a
// scroll area are containers: the pages inside are scaled.
bool KeepsItsInside(const QWidget *widget)
{
    static const char *const compound[] = {"QTabBar",   "QAbstractSpinBox", "QComboBox", "QAbstractSlider",
                                           "QLineEdit", "QAbstractButton",  "QDialogButtonBox"};
    for (const char *name : compound)
        if (widget->inherits(name))
            return true;
    if (widget->property(kPlacesItsPartsProperty).toBool())
        return true;
    return widget->inherits("QAbstractScrollArea") && !widget->inherits("QScrollArea");
}

// A frame's drawn line widths scale with the layout; a frame that draws no
// line keeps its (unused) widths.
const QFrame *DrawnFrame(const QWidget *widget)
{
    const auto *frame = qobject_cast<const QFrame *>(widget);
    return frame && frame->frameShape() != QFrame::NoFrame ? frame : nullptr;
}

} // namespace

LayoutScaler::LayoutScaler(QWidget *container, QSize layoutSize)
    : QObject(container),
      container_(container),
      layoutSize_(layoutSize.isValid() ? layoutSize : container->size()),
      containerOwnFont_(container->testAttribute(Qt::WA_SetFont)),
      containerFont_(container->font())
{
    RecordChildren(container, -1, -1);
}

void LayoutScaler::RecordChildren(const QWidget *parent, int parentRecord, int anchor)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        Record record;
        record.Widget = widget;
        record.Parent = parentRecord;
        record.Placed = !ManagedByQt(parent, widget);
        record.Anchor = anchor;
        record.LayoutRect = widget->geometry();
        record.MinimumSize = widget->minimumSize();
        record.MaximumSize = widget->maximumSize();
        if (const QFrame *frame = DrawnFrame(widget)) {
            record.LineWidth = frame->lineWidth();
            record.MidLineWidth = frame->midLineWidth();
        }
        record.OwnFont = widget->testAttribute(Qt::WA_SetFont);
        record.Font = widget->font();
        const int index = int(records_.size());
        records_.push_back(record);
        if (!KeepsItsInside(widget))
            RecordChildren(widget, index, record.Placed ? anchor : index);
    }
}

void LayoutScaler::ApplyScale(double scale, QPoint offset)
{
    const bool changed = scale != scale_;
    scale_ = scale;
    offset_ = offset;
    // Fonts first, container first: a parent's new font reaches its children
    // before their own sizes are set.
    if (scale == 1.0)
        container_->setFont(containerOwnFont_ ? containerFont_ : QFont());
    else
        container_->setFont(ScaledFont(containerFont_));
    for (const Record &record : records_)
        ApplyFont(record);
    ApplyGeometries();
    if (changed)
        emit scaleChanged(scale);
}

QFont LayoutScaler::ScaledFont(const QFont &font) const
{
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, ScaledEdge(scale_, font.pixelSize())));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * scale_);
    return scaled;
}

void LayoutScaler::ApplyFont(const Record &record) const
{
    QWidget *widget = record.Widget;
    if (!widget)
        return;
    if (!record.OwnFont) {
        // An inherited font follows the parent's, except under a style
        // sheet: Qt then hands a parent's new font only to children of a
        // parent that has a sheet itself, and a child of a parent under a
        // sheet falls back to the application's font, so it is handed on
        // here.
        const QWidget *parent = widget->parentWidget();
        if (parent && (widget->testAttribute(Qt::WA_StyleSheet) || parent->testAttribute(Qt::WA_StyleSheet)))
            widget->setFont(parent->font());
        return;
    }
    // A font of its own that leaves the size to the parent keeps doing so.
    const bool ownSize = record.Font.resolveMask() & QFont::SizeResolved;
    widget->setFont(scale_ == 1.0 || !ownSize ? record.Font : ScaledFont(record.Font));
}

void LayoutScaler::ApplyGeometries(int only) const
{
    std::vector<bool> touched(records_.size(), only < 0);
    // Per record: its top left at scale 1 and scaled, both in its anchor's
    // coordinates (the container's for an anchor of -1, offset included).
    std::vector<QPoint> layoutOrigin(records_.size()), scaledOrigin(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const Record &record = records_[i];
        if (only >= 0)
            touched[i] = int(i) == only || (record.Parent >= 0 && touched[record.Parent]);
        if (!record.Placed)
            continue;
        const bool parentIsAnchor = record.Parent == record.Anchor;
        const QPoint parentLayout = parentIsAnchor ? QPoint() : layoutOrigin[record.Parent];
        const QPoint parentScaled = parentIsAnchor ? QPoint() : scaledOrigin[record.Parent];
        const QRect r = record.LayoutRect.translated(parentLayout);
        const QPoint shift = record.Anchor < 0 ? offset_ : QPoint();
        const int left = ScaledEdge(scale_, r.x()) + shift.x();
        const int top = ScaledEdge(scale_, r.y()) + shift.y();
        const int right = ScaledEdge(scale_, r.x() + r.width()) + shift.x();
        const int bottom = ScaledEdge(scale_, r.y() + r.height()) + shift.y();
        layoutOrigin[i] = r.topLeft();
        scaledOrigin[i] = QPoint(left, top);

        QWidget *widget = record.Widget;
        if (!widget || !touched[i])
            continue;
        const QSize size(right - left, bottom - top);
        if (scale_ == 1.0) {
            widget->setMinimumSize(record.MinimumSize);
            widget->setMaximumSize(record.MaximumSize);
        } else {
            // Scaled limits, widened where edge rounding makes the size a
            // pixel off, so they never hold the widget from its place.
            const auto limit = [this](int length) {
                return length >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::min(QWIDGETSIZE_MAX, ScaledEdge(scale_, length));
            };
            widget->setMinimumSize(std::min(limit(record.MinimumSize.width()), size.width()),
                                   std::min(limit(record.MinimumSize.height()), size.height()));
            widget->setMaximumSize(std::max(limit(record.MaximumSize.width()), size.width()),
                                   std::max(limit(record.MaximumSize.height()), size.height()));
        }
        widget->setGeometry(QRect(QPoint(left, top) - parentScaled, size));
        if (record.LineWidth >= 0) {
            auto *frame = static_cast<QFrame *>(widget);
            frame->setLineWidth(record.LineWidth == 0 ? 0 : std::max(1, ScaledEdge(scale_, record.LineWidth)));
            frame->setMidLineWidth(record.MidLineWidth == 0 ? 0 : std::max(1, ScaledEdge(scale_, record.MidLineWidth)));
        }
    }
}

int LayoutScaler::Scaled(int length) const
{
    return ScaledEdge(scale_, length);
}

int LayoutScaler::IndexOf(const QWidget *widget) const
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [widget](const Record &record) { return record.Widget == widget; });
    return it == records_.end() ? -1 : int(it - records_.begin());
}

void LayoutScaler::SetLayoutGeometry(QWidget *widget, const QRect &rect)
{
    const int index = IndexOf(widget);
    if (index < 0 || !records_[index].Placed) {
        widget->setGeometry(rect);
        return;
    }
    records_[index].LayoutRect = rect;
    ApplyGeometries(index);
}

QRect LayoutScaler::LayoutGeometry(const QWidget *widget) const
{
    const int index = IndexOf(widget);
    return index < 0 || !records_[index].Placed ? widget->geometry() : records_[index].LayoutRect;
}

void LayoutScaler::SetLayoutFont(QWidget *widget, const QFont &font)
{
    const int index = IndexOf(widget);
    if (index < 0) {
        widget->setFont(font);
        return;
    }
    records_[index].OwnFont = true;
    records_[index].Font = font;
    ApplyFont(records_[index]);
}

QFont LayoutScaler::LayoutFont(const QWidget *widget) const
{
    const int index = IndexOf(widget);
    return index < 0 || !records_[index].OwnFont ? widget->font() : records_[index].Font;
}

LayoutScaler *LayoutScaler::Of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scaler = w->findChild<LayoutScaler *>(QString(), Qt::FindDirectChildrenOnly))
            return scaler;
    }
    return nullptr;
}

double LayoutScaler::ScaleOf(const QWidget *widget)
{
    const LayoutScaler *scaler = Of(widget);
    return scaler ? scaler->scale() : 1.0;
}
