#pragma once
#include <QFont>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>

class LayoutScaler;
class QPainter;
class QPalette;

// A label of one line of plain text that shows every character whole. Its
// text is never read as markup. Text that fits inside the frame is drawn
// exactly as a plain label draws it. Text whose ink would reach outside is
// moved just inside; when it is too tall it is drawn smaller, both ways
// alike, and when it is then still too wide it is condensed across only.
// A growing label (the layout's auto-size labels) first widens to the right
// until its text fits at full size, and is never narrower than its layout
// width; it is meant for left-aligned labels. Under a layout scaler its font
// and size follow the scale and it grows by the same rules at every scale.
class TFitLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFitLabel(QWidget* parent = nullptr);

    // Sets the text; a growing label takes the width it now needs.
    void SetText(const QString& text);
    // From now on the width follows the text, never below the present width.
    void GrowFromLayoutWidth();
    bool Grows() const { return layoutWidth_ > 0; }
    // The scale the text is drawn at, across and down: 1 × 1 when it fits.
    QSizeF TextScale() const;
    // Where the text's ink lies when drawn, in the label's coordinates.
    QRect TextInk() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // How the text is drawn: the plain label's way, moved by a whole number
    // of pixels, under a scale.
    struct Placement {
        qreal scaleX = 1;
        qreal scaleY = 1;
        QPointF offset;   // added after scaling
        QRect ink;        // the ink, drawn so
        bool natural() const { return scaleX == 1 && scaleY == 1 && offset.isNull(); }
    };
    struct FitKey {
        QString text;
        QFont font;
        QSize size;
        QRect contents;
        Qt::Alignment alignment;
        bool operator==(const FitKey&) const = default;
    };

    FitKey CurrentKey() const;
    const Placement& CurrentPlacement() const;
    Placement Fit() const;
    QRect DocumentRect() const;
    void DrawText(QPainter& painter, const Placement& placement, const QPalette& palette) const;
    QRect InkOf(const Placement& placement) const;
    void Regrow();

    int layoutWidth_ = 0;   // 0: the width stays as the layout made it
    QPointer<LayoutScaler> scaler_;   // the scaler whose changes of scale regrow it
    mutable bool cached_ = false;
    mutable FitKey cacheKey_;
    mutable Placement cache_;
};
