#include "PadPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "MainConstants.h"
#include "PadQrCode.h"
#include "PadServer.h"
#include "QtPadLink.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Pixels per module of the QR code: large enough for a phone's camera at
// arm's length.
constexpr int kQrModulePixels = 3;
// Gap between the main window and the panel beside it.
constexpr int kPanelGap = 8;
constexpr int kSettingsWatchMs = 500;
// The panel's width; its texts wrap within it. Low and wide, so that it fits
// below a main window centred on a 1024 x 768 screen.
constexpr int kPanelWidth = 540;

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    QLabel* label = PlainLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

PadPanel::PadPanel(QWidget& owner, std::function<const TGameSettings&()> settings)
    // A tool window of the main window: the window manager keeps it above
    // the main window, also when that fills the screen.
    : QWidget(&owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner),
      settings_(std::move(settings)) {
    setObjectName(QStringLiteral("PadPanel"));
    setWindowTitle(U("回答パッド - ") + U(kAppTitle));
    server_ = new PadServer(this);

    auto* layout = new QVBoxLayout(this);
    setFixedWidth(kPanelWidth);
    layout->addWidget(WrappedLabel(U("スマートフォンでQRコードを読み取るか、アドレスを開いてください。"), this));
    address_ = PlainLabel(QString(), this);
    address_->setObjectName(QStringLiteral("Label_PadAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = address_->font();
    bold.setBold(true);
    address_->setFont(bold);
    layout->addWidget(address_);
    qr_ = PlainLabel(QString(), this);
    qr_->setObjectName(QStringLiteral("Label_PadQrCode"));
    qr_->setAlignment(Qt::AlignCenter);
    auto* middle = new QHBoxLayout;
    middle->addWidget(qr_);
    layout->addLayout(middle);

    auto* grid = new QGridLayout;
    for (int i = 0; i < PadLimits::kPlayers; ++i) {
        Seat& seat = seats_[i];
        seat.name = PlainLabel(QString(), this);
        seat.state = PlainLabel(QString(), this);
        seat.state->setObjectName(QStringLiteral("Label_PadSeat%1").arg(i + 1));
        seat.free = new QPushButton(U("解放"), this);
        seat.free->setObjectName(QStringLiteral("Button_PadFree%1").arg(i + 1));
        seat.free->setToolTip(U("このプレイヤーのパッドを外し、別のスマートフォンが選べるようにします"));
        connect(seat.free, &QPushButton::clicked, this, [this, i] { server_->freePlayer(i); });
        grid->addWidget(seat.name, i, 0);
        grid->addWidget(seat.state, i, 1);
        grid->addWidget(seat.free, i, 2);
    }
    grid->setColumnStretch(1, 1);
    middle->addLayout(grid, 1);
    layout->addWidget(WrappedLabel(U("※暗号化されない接続です。信頼できるネットワークでのみ使ってください。"), this));

    connect(server_, &PadServer::seatTaken, this, &PadPanel::Refresh);
    connect(server_, &PadServer::seatFreed, this, &PadPanel::Refresh);
    connect(server_, &PadServer::seatConnectionChanged, this, &PadPanel::Refresh);
    owner_.installEventFilter(this);
    // Entries, names and computer players change on several pages; a look
    // twice a second costs nothing and offers anew only when they changed.
    settingsWatch_.setInterval(kSettingsWatchMs);
    connect(&settingsWatch_, &QTimer::timeout, this, &PadPanel::FollowSettings);
    Refresh();
}

PadPanel::~PadPanel() {
    owner_.removeEventFilter(this);
    // The server frees its seats as it goes: nothing of the panel is told any more.
    server_->disconnect(this);
    delete server_;
}

bool PadPanel::SwitchOn(quint16 port, QString* whyNot) {
    if (!server_->start(port)) {
        if (whyNot)
            *whyNot = U("回答パッドを始められません。ポート %1 を開けませんでした（ほかのプログラムが使っているかもしれません）。")
                          .arg(port);
        Refresh();
        return false;
    }
    offeredNames_.clear();
    OfferPlayers();
    settingsWatch_.start();
    const QString address = server_->joinAddress();
    address_->setText(address);
    qr_->setPixmap(QPixmap::fromImage(PadQrCode::image(address, kQrModulePixels)));
    Refresh();
    FollowOwner();
    return true;
}

void PadPanel::SwitchOff() {
    settingsWatch_.stop();
    server_->stop();
    address_->clear();
    qr_->clear();
    Refresh();
    hide();
}

bool PadPanel::IsOn() const { return server_->isRunning(); }

void PadPanel::OfferPlayers() {
    const TGameSettings& settings = settings_();
    QStringList names;
    for (int i = 0; i < PadLimits::kPlayers; ++i) {
        seats_[i].offered = QtPadLink::Offered(settings, i);
        seats_[i].name->setText(QtPadLink::PlayerName(settings, i));
        names.append(seats_[i].offered ? seats_[i].name->text() : QString());
    }
    offeredNames_ = names;
    QtPadLink::OfferPlayers(*server_, settings);
    Refresh();
}

void PadPanel::FollowSettings() {
    // While a battle runs (the main window hidden) the battle offers its own.
    if (!IsOn() || !owner_.isVisible()) return;
    const TGameSettings& settings = settings_();
    for (int i = 0; i < PadLimits::kPlayers; ++i) {
        const QString name = QtPadLink::Offered(settings, i) ? QtPadLink::PlayerName(settings, i) : QString();
        if (name != offeredNames_.value(i)) {
            OfferPlayers();
            return;
        }
    }
}

QString PadPanel::SeatText(bool taken, bool connected) {
    if (!taken) return U("パッドなし（キーボード）");
    return connected ? U("パッドで参加中") : U("パッドの再接続待ち");
}

void PadPanel::Refresh() {
    for (int i = 0; i < PadLimits::kPlayers; ++i) {
        Seat& seat = seats_[i];
        const bool taken = server_->isSeatTaken(i);
        seat.state->setText(SeatText(taken, server_->isSeatConnected(i)));
        seat.free->setEnabled(taken);
        for (QWidget* w : {static_cast<QWidget*>(seat.name), static_cast<QWidget*>(seat.state),
                           static_cast<QWidget*>(seat.free)})
            w->setVisible(seat.offered);
    }
    if (isVisible()) FollowOwner();   // rows come and go: size and place anew
}

void PadPanel::FollowOwner() {
    if (!IsOn() || !owner_.isVisible()) {
        hide();
        return;
    }
    // Shown only once the main window is on the screen: the window manager
    // keeps a tool window above the window it belongs to only when that one
    // was there first (until then, and for a minimized main window, hidden).
    QWindow* ownerWindow = owner_.windowHandle();
    if (ownerWindow && ownerWindow != watchedOwnerWindow_) {
        if (watchedOwnerWindow_) watchedOwnerWindow_->removeEventFilter(this);
        watchedOwnerWindow_ = ownerWindow;
        ownerWindow->installEventFilter(this);
    }
    if (!ownerWindow || !ownerWindow->isExposed()) {
        hide();
        return;
    }
    // Shown first: the frame's size is known only once the panel is shown.
    show();
    adjustSize();
    Place();
}

void PadPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size may settle only after the panel was shown: placed anew.
    if (isVisible()) Place();
}

void PadPanel::Place() {
    const QSize frame = size() + (frameGeometry().size() - geometry().size());
    // Beside the main window where the screen has room, else below it, kept
    // on the screen; over a main window that fills the screen, in the
    // screen's bottom left corner, where it hides the least of any page (the
    // menu's version button).
    const QRect main = owner_.frameGeometry();
    QPoint at = main.topRight() + QPoint(kPanelGap, 0);
    if (QScreen* screen = owner_.screen() ? owner_.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = owner_.isFullScreen() ? screen->geometry() : screen->availableGeometry();
        if (owner_.isFullScreen())
            at = QPoint(area.left() + kPanelGap, area.bottom() + 1 - frame.height() - kPanelGap);
        else if (at.x() + frame.width() > area.right() + 1)
            at = QPoint(main.left(), main.bottom() + kPanelGap);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    }
    move(at);
}

bool PadPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &owner_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Back from a battle: the main window's players are offered again.
        if (event->type() == QEvent::Show && IsOn()) OfferPlayers();
        FollowOwner();
    }
    if (watched == watchedOwnerWindow_ && event->type() == QEvent::Expose && ownerWindowExposed_ != watchedOwnerWindow_->isExposed()) {
        ownerWindowExposed_ = watchedOwnerWindow_->isExposed();
        FollowOwner();
    }
    // Full screen on or off, or moved: the panel takes its place anew.
    if (watched == &owner_ && isVisible() &&
        (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        FollowOwner();
    return QWidget::eventFilter(watched, event);
}
