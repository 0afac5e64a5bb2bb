#pragma once
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Shows a layout made at scale 1 (fixed geometries, fonts with pixel or point
// sizes, as a .ui gives them) at any scale. At construction it records, once,
// the geometry, size limits, frame line widths and font of every widget under
// the container; ApplyScale(s, offset) then puts every widget at s times its
// place and size and every font at s times its size, the whole layout shifted
// by offset within the container. Scale 1 with offset 0 gives back every
// recorded value exactly, also after other scales.
//
// Edges are rounded, not sizes: every edge of every widget is scaled from its
// place in the container (or in the nearest widget whose geometry Qt manages,
// see below) and rounded half up, so edges that meet at scale 1 meet at every
// scale, across nesting too.
//
// Widgets whose geometry Qt manages keep it: those in a QLayout (the pages of
// a tab or stacked widget, a main window's central widget) and the internal
// parts of Qt's containers (object names starting with "qt_"). Their
// children are still scaled, from the managed widget's top left corner.
// Inside Qt's compound widgets (tab bar, spin box, combo box, slider, line
// edit, button, item views), nor inside a widget with kPlacesItsPartsProperty
// set, nothing is touched: they place their parts. The
// container itself is never moved or resized; only its font is scaled, so
// that children that inherit it follow.
//
// Widgets that paint themselves read the current scale with ScaleOf(this) and
// repaint on scaleChanged (a geometry change repaints them anyway). Code that
// moves a widget of the layout (a shake, a mark moved to another line) gives
// the layout place to SetLayoutGeometry, never a scaled one to the widget.
// A widget set a new font by the program after construction gets its
// recorded font back at the next ApplyScale.
class LayoutScaler : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

public:
    // The layout size is the container's size now unless given. The scaler
    // is a child of the container and lives as long as it.
    explicit LayoutScaler(QWidget *container, QSize layoutSize = {});

    void ApplyScale(double scale, QPoint offset = {});

    double scale() const { return scale_; }
    QPoint offset() const { return offset_; }
    QSize layoutSize() const { return layoutSize_; }
    QWidget *container() const { return container_; }

    // A layout length at the current scale, rounded like an edge at 0.
    int Scaled(int length) const;

    // Gives a widget of the layout a new place and size at scale 1 (in its
    // parent, as the layout states positions) and shows it there at the
    // current scale. A widget the scaler does not place is just given rect.
    void SetLayoutGeometry(QWidget *widget, const QRect &rect);
    // The widget's place at scale 1; its geometry now when not placed here.
    QRect LayoutGeometry(const QWidget *widget) const;
    // Gives a widget of the layout a new font at scale 1 and shows it at the
    // current scale; later scales keep it. A widget the scaler does not know
    // is just given the font.
    void SetLayoutFont(QWidget *widget, const QFont &font);
    // The widget's font at scale 1; its font now when the scaler does not
    // know it.
    QFont LayoutFont(const QWidget *widget) const;

    // The scaler of the nearest container at or above the widget, or null.
    static LayoutScaler *Of(const QWidget *widget);
    // Its scale, 1 when the widget lies under no scaler.
    static double ScaleOf(const QWidget *widget);

signals:
    void scaleChanged(double scale);

private:
    struct Record {
        QPointer<QWidget> Widget;
        int Parent = -1;    // record of the parent; -1 for the container
        int Anchor = -1;    // record edges are measured from; -1: container
        bool Placed = false;
        QRect LayoutRect;   // at scale 1, in the parent's coordinates
        QSize MinimumSize, MaximumSize;
        int LineWidth = -1, MidLineWidth = -1;   // -1: not a drawn frame
        bool OwnFont = false;
        QFont Font;
    };

    void RecordChildren(const QWidget *parent, int parentRecord, int anchor);
    // Places the records; with `only` >= 0, sets only that record and those
    // under it (the places of all are still worked out, as edges depend on
    // ancestors).
    void ApplyGeometries(int only = -1) const;
    void ApplyFont(const Record &record) const;
    QFont ScaledFont(const QFont &font) const;
    int IndexOf(const QWidget *widget) const;

    QWidget *container_;
    QSize layoutSize_;
    bool containerOwnFont_;
    QFont containerFont_;
    std::vector<Record> records_;   // parents before their children
    double scale_ = 1.0;
    QPoint offset_;
};
