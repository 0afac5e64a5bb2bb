#pragma once
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QTimer>
#include <array>
#include <functional>

#include "PadLimits.h"
#include "TGameSettings.h"

class PadServer;
class QLabel;
class QPushButton;

// The host's side of the answer pads: owns the pad server for as long as
// the main window lives (it spans battles) and, while the pads are on, is a
// small window beside the main window showing the join address with its
// room code, its QR code and, per player offered to the pads, whether a pad
// holds the seat, with a button to free it. It is seen only while the pads
// are on and the main window is shown.
class PadPanel : public QWidget {
    Q_OBJECT
public:
    // owner: the main window, whose showing and hiding the panel follows;
    // settings: its battle settings, whose players are offered to the pads
    // while the main window is shown (a battle offers its own).
    PadPanel(QWidget& owner, std::function<const TGameSettings&()> settings);
    ~PadPanel() override;

    // Opens the port (0: any free one) with a new room code. False, with the
    // reason in Japanese, when it cannot be opened; the pads stay off.
    bool SwitchOn(quint16 port, QString* whyNot = nullptr);
    // Closes every pad's connection and the port.
    void SwitchOff();
    bool IsOn() const;

    // Offers the seats of the settings' players now (entered, not computer
    // players); later changes are followed by themselves.
    void OfferPlayers();

    PadServer& Server() { return *server_; }
    QLabel* AddressLine() const { return address_; }
    QLabel* QrCode() const { return qr_; }
    QLabel* SeatLine(int player) const { return seats_[player].state; }
    QPushButton* FreeButton(int player) const { return seats_[player].free; }

    // Japanese texts of the seat lines.
    static QString SeatText(bool taken, bool connected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();
    void FollowOwner();
    // Beside the main window, or in a corner over a full-screen one.
    void Place();
    void FollowSettings();

    QWidget& owner_;
    QPointer<QWindow> watchedOwnerWindow_;   // the main window's native window, whose showing the panel awaits
    bool ownerWindowExposed_ = false;
    std::function<const TGameSettings&()> settings_;
    QTimer settingsWatch_;
    QStringList offeredNames_;   // what the pads were last offered: a name per offered seat, else empty
    PadServer* server_ = nullptr;   // a child of the panel
    QLabel* address_ = nullptr;
    QLabel* qr_ = nullptr;
    struct Seat {
        QLabel* name = nullptr;
        QLabel* state = nullptr;
        QPushButton* free = nullptr;
        bool offered = false;
    };
    std::array<Seat, PadLimits::kPlayers> seats_{};
};
