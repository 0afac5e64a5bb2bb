#pragma once
#include <QImage>
#include <QWidget>
#include <vector>

class QColor;

// A paint box with a canvas of its own: what is drawn stays drawn, pixel for
// pixel, until it is drawn over or cleared. Painting the widget only shows the
// canvas; where nothing was drawn the parent's background shows through.
//
// Drawing is given in layout pixels (the box's width at scale 1). Under a
// layout scaler the box draws each layout column over the scaled columns it
// covers, so a drawing keeps its proportions at every scale and is drawn
// again, sharp, when the scale changes.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Fills layout columns x0 <= x < x1 over the full height, clipped to the
    // box; nothing when x1 <= x0.
    void Fill(int x0, int x1, const QColor& colour);
    // Makes the whole canvas transparent again, as a fresh box.
    void Clear();
    // The pixels as shown, one per device-independent pixel of the widget.
    const QImage& Canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double Scale() const;
    int LayoutWidth() const;
    // The canvas pixels of layout column x at the current scale.
    int CanvasX(int x) const;
    void DrawColumns(int x0, int x1);

    QImage canvas_;
    std::vector<QRgb> columns_;   // what each layout column shows
};
