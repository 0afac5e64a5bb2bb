/*
 * Lets a window built at a fixed size be resized: its present size becomes the layout size, the
 * smallest size allowed is that layout at kMinimumLayoutScale, and there is no upper limit. A
 * LayoutScaler and a LayoutFitter are made on the window; every refit or screen change loads the
 * registered pictures again at the current scale and device pixel ratio. With a valid margin
 * colour, an event filter paints the part of the window outside the scaled layout.
 */
#include "WindowFit.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "CrispPicture.h"
#include "FitScale.h"
#include "LayoutFitter.h"
#include "LayoutScaler.h"
#include "ScalingConstants.h"

WindowFit::WindowFit(QWidget* window, QColor margins) : QObject(window), window_(window), margins_(margins) {
    const QSize layout = window->size();
    // For an 800 by 600 layout, the window cannot shrink below 600 by 450.
    window->setMinimumSize(ScaledEdge(kMinimumLayoutScale, layout.width()),
                           ScaledEdge(kMinimumLayoutScale, layout.height()));
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window is set back to its layout size before the scaler is made on it.
    window->resize(layout);
    scaler_ = new LayoutScaler(window, layout);
    fitter_ = new LayoutFitter(scaler_);
    connect(fitter_, &LayoutFitter::refitted, this, &WindowFit::ShowPictures);
    connect(fitter_, &LayoutFitter::screenChanged, this, &WindowFit::ShowPictures);
    if (margins_.isValid()) window->installEventFilter(this);
}

void WindowFit::AddPicture(QLabel* label, const QString& path) {
    pictures_.push_back({label, path});
    // All pictures are reloaded, the new one among them, so it appears at once.
    ShowPictures();
}

void WindowFit::ShowPictures() {
    const double ratio = window_->devicePixelRatioF();
    for (const Picture& picture : pictures_)
        picture.Label->setPixmap(CrispPicture::LoadScaled(picture.Path, scaler_->scale(), ratio));
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Paint) {
        // Only around the layout: at its own size nothing is painted here.
        const QSize layout = scaler_->layoutSize();
        const QRect shown(scaler_->offset(),
                          QSize(ScaledEdge(scaler_->scale(), layout.width()), ScaledEdge(scaler_->scale(), layout.height())));
        // The margin is the window minus the scaled layout's rectangle; at the exact layout size
        // and a zero offset it is empty and nothing is filled.
        const QRegion margins = QRegion(window_->rect()).subtracted(shown);
        if (!margins.isEmpty()) {
            QPainter painter(window_);
            painter.setClipRegion(margins);
            painter.fillRect(window_->rect(), margins_);
        }
    }
    // The base returns false, so the window still gets its own paint event.
    return QObject::eventFilter(watched, event);
}
