/*
 * Gives each player's entry button a small button that opens a popup where that player's name,
 * computer play and computer strength are set. Any change in a popup's controls is written at
 * once, by TakeChoices, into the settings object that the settings function returns. ShowSettings
 * works the other way, copying the settings into the controls, while showing_ stops the change
 * signals this causes from writing back. The constructor builds every seat before showing the
 * settings, so each popup starts from the current values.
 */
#include "PlayerSeatPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "ComCurves.h"
#include "PlayerName.h"
#include "PlayerNameValidator.h"
#include "ScaledStyle.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kOpenButtonWidth = 12;   // fits the entry group's right margin
constexpr char kOpenButtonText[] = "…";
constexpr char kOpenButtonTip[] = "名前・COM（コンピュータ）の設定";
constexpr char kNameLabel[] = "名前";
constexpr char kNamePlaceholder[] = "全角8文字まで";
constexpr char kComText[] = "COM（コンピュータが解答）";
constexpr char kStrengthLabel[] = "COMの強さ";

}  // namespace

PlayerSeatPanel::PlayerSeatPanel(const std::array<QPushButton*, kPlayerCount>& entryButtons,
                                 std::function<TGameSettings&()> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    // Each seat's button is placed from its entry button's geometry, so the entry buttons must
    // already sit in their groups at their final places.
    for (int i = 0; i < kPlayerCount; ++i) MakeSeat(i, entryButtons[static_cast<std::size_t>(i)]);
    ShowSettings();
}

void PlayerSeatPanel::MakeSeat(int i, QPushButton* entryButton) {
    Seat& seat = seats_[static_cast<std::size_t>(i)];
    QWidget* group = entryButton->parentWidget();
    const QRect g = entryButton->geometry();
    seat.open = new QToolButton(group);
    seat.open->setObjectName(QStringLiteral("ToolButton_Player%1Seat").arg(i + 1));
    seat.open->setText(U(kOpenButtonText));
    seat.open->setToolTip(U(kOpenButtonTip));
    // The button goes 2 pixels to the right of the entry button, with the same top and height.
    seat.open->setGeometry(g.right() + 2, g.top(), kOpenButtonWidth, g.height());
    // Out of the tab chain, which stays the layout's own.
    seat.open->setFocusPolicy(Qt::NoFocus);
    seat.open->show();
    connect(seat.open, &QToolButton::clicked, this, [this, i] { OpenPanel(i); });

    // A popup window over the group's window. Qt closes it on a click outside, and it stays hidden
    // until OpenPanel shows it.
    seat.panel = new QFrame(group->window(), Qt::Popup);
    seat.panel->setObjectName(QStringLiteral("Panel_Player%1Seat").arg(i + 1));
    seat.panel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(seat.panel);
    auto label = [&seat](const QString& text) {
        auto* l = new QLabel(text, seat.panel);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    form->addRow(label(QStringLiteral("Player%1").arg(i + 1)));
    seat.name = new QLineEdit(seat.panel);
    seat.name->setObjectName(QStringLiteral("Edit_Player%1Name").arg(i + 1));
    seat.name->setPlaceholderText(U(kNamePlaceholder));
    // The validator refuses typed edits that would make the name invalid, so textChanged sees only
    // names that pass ValidPlayerName.
    seat.name->setValidator(new PlayerNameValidator(seat.name));
    form->addRow(label(U(kNameLabel)), seat.name);
    seat.com = new QCheckBox(U(kComText), seat.panel);
    seat.com->setObjectName(QStringLiteral("CheckBox_Player%1Com").arg(i + 1));
    form->addRow(seat.com);
    seat.strength = new QSpinBox(seat.panel);
    seat.strength->setObjectName(QStringLiteral("SpinEdit_Player%1Strength").arg(i + 1));
    seat.strength->setRange(kComMinStrength, kComMaxStrength);
    seat.strength->setPrefix(QStringLiteral("★"));
    form->addRow(label(U(kStrengthLabel)), seat.strength);

    // Any change in any of the three controls writes all three values of the seat back together.
    connect(seat.name, &QLineEdit::textChanged, this, [this, i] { TakeChoices(i); });
    connect(seat.com, &QCheckBox::toggled, this, [this, i] { TakeChoices(i); });
    connect(seat.strength, &QSpinBox::valueChanged, this, [this, i] { TakeChoices(i); });
}

void PlayerSeatPanel::OpenPanel(int i) {
    const Seat& seat = seats_.at(static_cast<std::size_t>(i));
    // As large as the window it opens from (a window of its own inherits
    // no font): the application's at the layout's size.
    const double scale = ScaledStyle::ScaleFor(seat.open);
    // At scale 1, an empty QFont lets the popup fall back to the application font.
    seat.panel->setFont(scale == 1.0 ? QFont() : ScaledStyle::ScaledFont(QApplication::font(seat.panel), scale));
    seat.panel->adjustSize();
    // Opens just below the tool button: the popup's top-left corner is placed at the button's
    // bottom-left corner, in screen coordinates.
    seat.panel->move(seat.open->mapToGlobal(QPoint(0, seat.open->height())));
    seat.panel->show();
    seat.name->setFocus(Qt::PopupFocusReason);
}

void PlayerSeatPanel::TakeChoices(int i) {
    // While ShowSettings fills the controls one by one, each signal would write a half-filled seat
    // back over the settings, for example an old computer flag beside a new name.
    if (showing_) return;
    const Seat& seat = seats_.at(static_cast<std::size_t>(i));
    TGamePlayerSetting& player = settings_().Player.at(static_cast<std::size_t>(i));
    const QByteArray name = seat.name->text().toUtf8();
    // The settings keep the trimmed name, while the edit keeps the text as typed.
    player.Name = TrimPlayerName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    player.Com = seat.com->isChecked();
    player.Strength = static_cast<int16_t>(seat.strength->value());
    // The strength can be changed only for a computer player.
    seat.strength->setEnabled(player.Com);
}

void PlayerSeatPanel::ShowSettings() {
    showing_ = true;
    for (int i = 0; i < kPlayerCount; ++i) {
        const Seat& seat = seats_[static_cast<std::size_t>(i)];
        const TGamePlayerSetting& player = settings_().Player[static_cast<std::size_t>(i)];
        // Names are held as UTF-8, the same form that TakeChoices stores.
        seat.name->setText(QString::fromStdString(player.Name));
        seat.com->setChecked(player.Com);
        seat.strength->setValue(player.Strength);
        seat.strength->setEnabled(player.Com);
    }
    showing_ = false;
}
