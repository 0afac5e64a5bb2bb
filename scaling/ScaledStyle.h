#pragma once
#include <QFont>
#include <QPointer>
#include <QString>
#include <QProxyStyle>
#include <vector>

class LayoutScaler;

// The application's style with the parts it draws at a fixed size (check
// boxes, slider grooves and handles, arrows, tab and button padding, frame
// widths) grown with the layout's scale, read from the widget's scaler
// (LayoutScaler::ScaleOf). At scale 1 every answer is the application
// style's own.
class ScaledStyle : public QProxyStyle {
    Q_OBJECT
public:
    ScaledStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // The scale the parts of the widget are drawn at; without a widget, of
    // the one the option was made for.
    static double ScaleFor(const QWidget* widget, const QStyleOption* option = nullptr);
    // A style sheet with every length in px at the scale (rounded like an
    // edge); at scale 1 the sheet as it is.
    static QString ScaledSheet(const QString& sheet, double scale);
    // The font at the scale: its pixel or point size times the scale.
    static QFont ScaledFont(const QFont& font, double scale);

    // Gives every widget in the scaler's window and in the popups it opens
    // a scaled style while the scale is not 1, and the application style
    // back at scale 1 (at scale 1 nothing differs from a window without it).
    // Widgets with a style of their own keep it; such a style derives from
    // this class to grow too. Lives as a child of the scaler.
    static void Follow(LayoutScaler* scaler);
};
