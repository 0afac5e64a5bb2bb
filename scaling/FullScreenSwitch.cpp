/*
 * Routes F11 from anywhere in the application to a full-screen toggle for windows that have a
 * LayoutScaler. The choice is read and recorded through the two callbacks given at construction. A
 * static pointer to the newest switch lets ShowAsChosen follow that choice without holding a
 * reference.
 */
#include "FullScreenSwitch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "LayoutScaler.h"

FullScreenSwitch* FullScreenSwitch::current_ = nullptr;

FullScreenSwitch::FullScreenSwitch(std::function<bool()> chosen, std::function<void(bool)> choose, QObject* parent)
    : QObject(parent), chosen_(std::move(chosen)), choose_(std::move(choose)) {
    // A newer switch replaces an older one as current, and the destructor clears current_ only if
    // it is still this switch.
    current_ = this;
    qApp->installEventFilter(this);
}

FullScreenSwitch::~FullScreenSwitch() {
    if (current_ == this) current_ = nullptr;
}

void FullScreenSwitch::Show(QWidget* window, bool fullScreen) {
    if (fullScreen) window->showFullScreen();
    else if (window->isFullScreen()) window->showNormal();
    else window->show();
}

void FullScreenSwitch::ShowAsChosen(QWidget* window) { Show(window, current_ && current_->chosen_()); }

void FullScreenSwitch::Toggle(QWidget* window) {
    // The new state is the opposite of the window's actual state, not of the recorded choice.
    const bool on = !window->isFullScreen();
    choose_(on);
    Show(window, on);
}

bool FullScreenSwitch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F11) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->findChild<LayoutScaler*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Auto-repeats are swallowed but ignored, so holding F11 toggles once.
                if (!key->isAutoRepeat()) Toggle(window);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
