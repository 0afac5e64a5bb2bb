#pragma once
#include <QObject>
#include <QPointer>

#include "LayoutFit.h"
#include "ScalingConstants.h"

class LayoutScaler;
class QScreen;
class QWindow;

// Keeps a scaled layout fitted to its container: whenever the container is
// resized, and whenever its window moves to another screen or that screen
// changes its geometry or resolution, it fits the layout into the container
// (FitScale) and applies the fit. A container of the layout's own size gets
// scale 1 at offset 0, which leaves the layout exactly as made.
//
// screenChanged tells widgets that keep pictures for the device pixel ratio
// to fetch them again (CrispPicture).
class LayoutFitter : public QObject {
    Q_OBJECT

public:
    // A child of the scaler; watches the scaler's container and its window.
    // The first fit comes with the container's first resize event (a hidden
    // widget gets it when shown); call Refit for a container already shown.
    explicit LayoutFitter(LayoutScaler *scaler, double minimumScale = kMinimumLayoutScale);

    void Refit();
    LayoutFit fit() const { return fit_; }

signals:
    void refitted(double scale);
    void screenChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WatchWindow();
    void WatchScreen(QScreen *screen);
    void OnScreenChanged(QScreen *screen);

    LayoutScaler *scaler_;
    double minimumScale_;
    LayoutFit fit_;
    QPointer<QWindow> window_;
    QPointer<QScreen> screen_;
};
