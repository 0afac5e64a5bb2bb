#include "LayoutFitter.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "FitScale.h"
#include "LayoutScaler.h"

LayoutFitter::LayoutFitter(LayoutScaler *scaler, double minimumScale)
    : QObject(scaler), scaler_(scaler), minimumScale_(minimumScale)
{
    QWidget *container = scaler->container();
    container->installEventFilter(this);
    if (container->window() != container)
        container->window()->installEventFilter(this);
    WatchWindow();
}

void LayoutFitter::Refit()
{
    fit_ = FitScale(scaler_->container()->size(), scaler_->layoutSize(), minimumScale_);
    scaler_->ApplyScale(fit_.Scale, fit_.Offset);
    emit refitted(fit_.Scale);
}

bool LayoutFitter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == scaler_->container())
            Refit();
        break;
    case QEvent::Show:
    case QEvent::WinIdChange:
        // The native window exists from the first show on.
        WatchWindow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LayoutFitter::WatchWindow()
{
    QWindow *window = scaler_->container()->window()->windowHandle();
    if (!window || window == window_)
        return;
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    connect(window, &QWindow::screenChanged, this, &LayoutFitter::OnScreenChanged);
    WatchScreen(window->screen());
}

void LayoutFitter::WatchScreen(QScreen *screen)
{
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (!screen)
        return;
    // A full-screen window is resized by the window system after a change of
    // resolution; refitting at once as well keeps the layout right meanwhile
    // and catches a change of pixel density, which resizes nothing.
    const auto changed = [this] {
        Refit();
        emit screenChanged();
    };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, changed);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, changed);
}

void LayoutFitter::OnScreenChanged(QScreen *screen)
{
    WatchScreen(screen);
    Refit();
    emit screenChanged();
}
