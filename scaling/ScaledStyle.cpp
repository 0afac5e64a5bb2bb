/*
 * Wraps its own instance of the application style and grows the lengths it draws at a fixed size
 * with the layout scale, read from the widget's LayoutScaler. pixelMetric scales a chosen set of
 * metrics, subControlRect thickens a slider's groove, and drawPrimitive draws arrows as smooth
 * shapes. Follow makes one such style per scaler, hands it to that window's widgets while the
 * scale is not 1, and gives them their style back at scale 1. At scale 1 every override returns
 * the base style's answer untouched.
 */
#include "ScaledStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "FitScale.h"
#include "LayoutScaler.h"

namespace {

// Fixed lengths the style draws with; they grow with the layout.
bool GrowsWithScale(QStyle::PixelMetric metric) {
    // Any metric not named here keeps the base style's value at every scale.
    switch (metric) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_SliderThickness:
    case QStyle::PM_SliderControlThickness:
    case QStyle::PM_SliderLength:
    case QStyle::PM_SliderTickmarkOffset:
    case QStyle::PM_TabBarTabHSpace:
    case QStyle::PM_TabBarTabVSpace:
    case QStyle::PM_TabBarTabShiftHorizontal:
    case QStyle::PM_TabBarTabShiftVertical:
    case QStyle::PM_TabBarBaseHeight:
    case QStyle::PM_TabBarBaseOverlap:
    case QStyle::PM_TabBarScrollButtonWidth:
    case QStyle::PM_TabBar_ScrollButtonOverlap:
    case QStyle::PM_TabBarIconSize:
    case QStyle::PM_ButtonMargin:
    case QStyle::PM_ButtonDefaultIndicator:
    case QStyle::PM_ButtonShiftHorizontal:
    case QStyle::PM_ButtonShiftVertical:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_MenuButtonIndicator:
    case QStyle::PM_DefaultFrameWidth:
    case QStyle::PM_SpinBoxFrameWidth:
    case QStyle::PM_ComboBoxFrameWidth:
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_ScrollBarSliderMin:
    case QStyle::PM_FocusFrameHMargin:
    case QStyle::PM_FocusFrameVMargin:
    case QStyle::PM_LayoutLeftMargin:
    case QStyle::PM_LayoutTopMargin:
    case QStyle::PM_LayoutRightMargin:
    case QStyle::PM_LayoutBottomMargin:
    case QStyle::PM_LayoutHorizontalSpacing:
    case QStyle::PM_LayoutVerticalSpacing:
        return true;
    default:
        return false;
    }
}

// The arrow of the application style (a triangle 14 by 8 at scale 1, kept
// within the rectangle, centred, in the window text's colour at 160 of 255),
// drawn as a shape at the scale so that it stays sharp.
void DrawArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter, double scale) {
    const QRect rect = option->rect;
    const qreal arrowWidth = 14 * scale, arrowHeight = 8 * scale;
    // The arrow's width is the smaller of its scaled height and the rect's shorter side, and its
    // height keeps the 14 to 8 proportion: at scale 2 in a 40 by 40 rect, size is 16 and the arrow
    // is 16 by about 9.1.
    const qreal size = std::min<qreal>(std::min(arrowWidth, arrowHeight), std::min(rect.width(), rect.height()));
    QRectF arrow(0, 0, size, arrowHeight * size / arrowWidth);
    const bool sideways = element == QStyle::PE_IndicatorArrowLeft || element == QStyle::PE_IndicatorArrowRight;
    // Left and right arrows swap width and height so that the point lies along the longer side.
    if (sideways) arrow = arrow.transposed();
    // Centred on the rect's exact floating-point centre, so it is not shifted by a pixel in
    // odd-sized rects.
    arrow.moveCenter(QRectF(rect).center());
    QPolygonF triangle;
    switch (element) {
    case QStyle::PE_IndicatorArrowDown:
        triangle << arrow.topLeft() << arrow.topRight() << QPointF(arrow.center().x(), arrow.bottom());
        break;
    case QStyle::PE_IndicatorArrowRight:
        triangle << arrow.topLeft() << arrow.bottomLeft() << QPointF(arrow.right(), arrow.center().y());
        break;
    case QStyle::PE_IndicatorArrowLeft:
        triangle << arrow.topRight() << arrow.bottomRight() << QPointF(arrow.left(), arrow.center().y());
        break;
    // Also the up arrow: base along the bottom, point at the top middle.
    default:
        triangle << arrow.bottomLeft() << arrow.bottomRight() << QPointF(arrow.center().x(), arrow.top());
        break;
    }
    QColor colour = option->palette.windowText().color();
    colour.setAlpha(160);
    // Save and restore keep the caller's antialiasing, pen and brush as they were.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(triangle);
    painter->restore();
}

}  // namespace

// The base is a fresh style made from the application style's name, which the proxy owns, so the
// application's own style object is not shared.
ScaledStyle::ScaledStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

double ScaledStyle::ScaleFor(const QWidget* widget, const QStyleOption* option) {
    // Without a widget, the option's style object is used; when that is not a widget, the scale is
    // 1.
    if (!widget && option) widget = qobject_cast<const QWidget*>(option->styleObject);
    return widget ? LayoutScaler::ScaleOf(widget) : 1.0;
}

QString ScaledStyle::ScaledSheet(const QString& sheet, double scale) {
    // An exact 1 returns the sheet unchanged, so nothing is rewritten at the layout size.
    if (scale == 1.0) return sheet;
    static const QRegularExpression length(QStringLiteral("(\\d+)px"));
    QString scaled;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : length.globalMatch(sheet)) {
        scaled += sheet.mid(from, match.capturedStart() - from);
        // Only digits directly before "px" are rewritten, and text between matches is copied as it
        // stands: at scale 2, "border: 3px" becomes "border: 6px".
        scaled += QString::number(ScaledEdge(scale, match.captured(1).toInt())) + QStringLiteral("px");
        from = match.capturedEnd();
    }
    return scaled + sheet.mid(from);
}

QFont ScaledStyle::ScaledFont(const QFont& font, double scale) {
    QFont scaled = font;
    // A font sized in points reports a pixel size of -1, so the point branch handles it; a font
    // with neither size set is returned as it is.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, ScaledEdge(scale, font.pixelSize())));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    const double scale = ScaleFor(widget, option);
    if (scale == 1.0 || !GrowsWithScale(metric)) return value;
    // For example, an indicator width of 13 at scale 2 becomes 26.
    return ScaledEdge(scale, value);
}

QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const double scale = ScaleFor(widget, option);
    // Only the slider's groove is changed; every other part keeps the base style's rect.
    if (scale == 1.0 || control != CC_Slider || part != SC_SliderGroove) return rect;
    // The groove's thickness is fixed in the style: grown about its middle.
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The centre is taken before resizing, because setWidth and setHeight keep the top left corner
    // and would shift the groove off its middle.
    const QPoint middle = rect.center();
    if (slider && slider->orientation == Qt::Vertical) {
        rect.setWidth(ScaledEdge(scale, rect.width()));
        rect.moveCenter(QPoint(middle.x(), rect.center().y()));
    } else {
        rect.setHeight(ScaledEdge(scale, rect.height()));
        rect.moveCenter(QPoint(rect.center().x(), middle.y()));
    }
    // The grown groove is clipped to the slider's own rect, so a large scale cannot draw outside
    // the control.
    return rect.intersected(option->rect);
}

void ScaledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    const double scale = ScaleFor(widget, option);
    const bool arrow = element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown ||
                       element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight;
    // Arrows in rects of one pixel or less, and everything at scale 1, go to the base style.
    if (scale != 1.0 && arrow && option->rect.width() > 1 && option->rect.height() > 1) {
        DrawArrow(element, option, painter, scale);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ScaledStyle::Follow(LayoutScaler* scaler) {
    // Parented to the scaler, the style is deleted along with it.
    auto* style = new ScaledStyle;
    style->setParent(scaler);
    // The widgets given the scaled style, to be given theirs back.
    auto given = std::make_shared<std::vector<QPointer<QWidget>>>();
    // The shared list outlives each call of the lambda; QPointer entries become null when their
    // widget is deleted, so they are skipped.
    QObject::connect(scaler, &LayoutScaler::scaleChanged, style, [scaler, style, given](double scale) {
        if (scale == 1.0) {
            for (const QPointer<QWidget>& widget : *given)
                if (widget) widget->setStyle(nullptr);
            given->clear();
        } else {
            QWidget* window = scaler->container()->window();
            for (QWidget* widget : scaler->container()->findChildren<QWidget*>()) {
                // Other windows keep their own look, except the popups
                // opened from this one, shown at its scale.
                if (widget->window() != window && widget->window()->windowType() != Qt::Popup) continue;
                // Widgets given this style earlier also carry this attribute, so a later scale
                // skips them and none is added to the list twice; widgets made since then get the
                // style at the next change.
                if (widget->testAttribute(Qt::WA_SetStyle)) continue;
                widget->setStyle(style);
                given->push_back(widget);
            }
        }
        // Parts drawn from the style are sized and drawn anew.
        for (QWidget* widget : scaler->container()->findChildren<QWidget*>()) {
            widget->updateGeometry();
            widget->update();
        }
    });
}
