#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <vector>

class LayoutFitter;
class LayoutScaler;
class QLabel;
class QWidget;

// Frees a window made with a fixed layout to be resized and to go full
// screen: its layout (the window's size when this is made) is scaled to fit
// the window and centred (LayoutScaler, LayoutFitter). The window may shrink
// to the smallest readable scale, and grow without limit. At its layout size
// everything stays exactly as made.
//
// Around a scaled layout the window shows its own face, or the margin colour
// when one is given. Pictures of the layout are shown through CrispPicture at
// the current scale and the screen's device pixel ratio. A child of the
// window.
class WindowFit : public QObject {
    Q_OBJECT
public:
    explicit WindowFit(QWidget* window, QColor margins = QColor());

    // Shows the picture at `path` (with its dense drawing beside it) in the
    // label, at every scale and on every screen.
    void AddPicture(QLabel* label, const QString& path);

    LayoutScaler* Scaler() const { return scaler_; }
    LayoutFitter* Fitter() const { return fitter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Picture {
        QLabel* Label;
        QString Path;
    };
    void ShowPictures();

    QWidget* window_;
    QColor margins_;
    LayoutScaler* scaler_;
    LayoutFitter* fitter_;
    std::vector<Picture> pictures_;
};
