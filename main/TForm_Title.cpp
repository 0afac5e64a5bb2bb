#include "TForm_Title.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "CrispPicture.h"
#include "FitScale.h"
#include "LayoutScaler.h"
#include "ui_TForm_Title.h"

TForm_Title::TForm_Title(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm_Title>()) {
    ui_->setupUi(this);
    // Opened from a window shown larger than its layout (full screen), it is
    // as many times larger as that window.
    const double scale = LayoutScaler::ScaleOf(parent);
    // The artwork drawn for the scale and the screen's pixel density: pixel
    // for pixel at scale 1 on an ordinary screen, else from its dense drawing.
    ui_->Image_title->setPixmap(CrispPicture::LoadScaled(QStringLiteral(":/pictures/title.png"), scale, devicePixelRatioF()));
    // A dialog frame: a close button, no minimize or maximize. Parented to
    // the main window so that it goes with it and never keeps the program
    // alive on its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ScaledEdge(scale, 320), ScaledEdge(scale, 200));
    ui_->Image_title->setGeometry(rect());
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
