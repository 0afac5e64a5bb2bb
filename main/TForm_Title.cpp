#include "TForm_Title.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "CrispPicture.h"
#include "ui_TForm_Title.h"

TForm_Title::TForm_Title(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm_Title>()) {
    ui_->setupUi(this);
    // The artwork drawn for the screen's pixel density: pixel for pixel on
    // an ordinary screen, from its dense drawing on a high-density one.
    ui_->Image_title->setPixmap(CrispPicture::LoadScaled(QStringLiteral(":/pictures/title.png"), 1.0, devicePixelRatioF()));
    // A dialog frame: a close button, no minimize or maximize. Parented to
    // the main window so that it goes with it and never keeps the program
    // alive on its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(320, 200);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui_->Image_title->installEventFilter(this);
    // Shown as the active window, as a new window is on the platform the
    // game was made for: going back to the main window is then an
    // activation, which closes this one, with or without a window manager.
    show();
    activateWindow();
}

TForm_Title::~TForm_Title() = default;

bool TForm_Title::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Image_title) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressed_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const bool inside = ui_->Image_title->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (pressed_ && inside) Image_titleClick();
            pressed_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Destroyed once the handling of the click has finished.
void TForm_Title::Image_titleClick() {
    emit released();
    deleteLater();
}
