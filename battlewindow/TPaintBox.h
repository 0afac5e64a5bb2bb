#pragma once
#include <QImage>
#include <QWidget>

class QColor;

// A paint box with a canvas of its own: what is drawn stays drawn, pixel for
// pixel, until it is drawn over or cleared. Painting the widget only shows the
// canvas; where nothing was drawn the parent's background shows through.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Fills x0 <= x < x1 over the full height, clipped to the box; nothing
    // when x1 <= x0.
    void Fill(int x0, int x1, const QColor& colour);
    // Makes the whole canvas transparent again, as a fresh box.
    void Clear();
    const QImage& Canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage canvas_;
};
