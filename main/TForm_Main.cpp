#include "TForm_Main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <filesystem>
#include <stdexcept>

#include "BundledSamples.h"
#include "DataFolder.h"
#include "Fonts.h"
#include "FullScreenSwitch.h"
#include "LayoutScaler.h"
#include "MainConstants.h"
#include "PadLimits.h"
#include "PadPanel.h"
#include "PlayerSeatPanel.h"
#include "SettingsConstants.h"
#include "SettingsFile.h"
#include "StoredGameSettings.h"
#include "TForm_Game.h"
#include "TForm_Title.h"
#include "QuizFileDialog.h"
#include "ScaledStyle.h"
#include "TrackBarStyle.h"
#include "TUpDown.h"
#include "WindowFit.h"
#include "ui_TForm_Main.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void SetButtonLook(QPushButton* button, const QString& caption, int pixelSize) {
    button->setText(caption);
    QFont f = button->font();
    f.setPixelSize(pixelSize);
    button->setFont(f);
}

// Labels size themselves to their text, as the layout's labels do: the faces
// here are not the ones the sizes were measured with, and several captions
// grow at run time. A label never shrinks below its layout size.
void FitLabelWidth(QLabel* label) {
    const int needed = label->sizeHint().width();
    if (needed > label->width()) label->resize(needed, label->height());
}

void CentreOnScreen(QWidget* w) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

}  // namespace

TForm_Main::TForm_Main(QWidget* parent) : TForm_Main(std::string(), std::string(), parent) {}

TForm_Main::TForm_Main(const std::string& dataFolder, const std::string& programDir, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm_Main>()), dataFolder_(dataFolder) {
    ui_->setupUi(this);
    ApplyLayoutFontSizes(this);
    // Labels show their text as it is: a "<" or "&lt;" is never markup.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        if (label->frameShape() == QFrame::NoFrame) FitLabelWidth(label);
    }
    // Return on a focused button presses it, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(this);
    for (int i = 1; i <= kPlayerCount; ++i)
        TrackBarStyle::Apply(findChild<QSlider*>(QStringLiteral("TrackBar_Player%1Level").arg(i)), kLevelBarThumbLength);
    TrackBarStyle::Apply(ui_->TrackBar_Rule1, kAnswerTimeBarThumbLength);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(632, 293);
    CentreOnScreen(this);
    ui_->BitBtn_Title->setProperty(kTagProperty, 0);
    // All five tabs stand in one row of the page control's width. Set on the
    // tab bar alone: a style sheet on the page control would stop the pages'
    // fonts from reaching their controls.
    ui_->PageControl_Menu->tabBar()->setStyleSheet(QString::fromUtf8(kTabStyleSheet));

    messageSink_ = [](MessageKind kind, const QString& text) {
        QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, U(kAppTitle), text,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);   // reasons may quote characters of file names
        // Text and one plain OK button, like the platform's standard message box.
        box.button(QMessageBox::Ok)->setIcon(QIcon());
        box.exec();
    };
    fileChooser_ = [this] {
        std::unique_ptr<QuizFileDialog> dialog(CreateOpenDialog());
        if (dialog->exec() != QDialog::Accepted) return QString();
        return dialog->ChosenFile();
    };
    battleFactory_ = [this](const TGameSettings& settings, const QuizSlotArray& quizSlots) -> QWidget* {
        return new TForm_Game(settings, quizSlots, nullptr, pads_->IsOn() ? &pads_->Server() : nullptr);
    };
    // The answer pads: off until the outline page's switch or --pads turns them on.
    pads_ = new PadPanel(*this, [this]() -> const TGameSettings& { return settings_; });
    connect(ui_->CheckBox_Pads, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SwitchPadsOn(PadLimits::kDefaultPort);
        else
            SwitchPadsOff();
    });

    // Order of creation: layout, control table, slot list, settings defaults.
    FillControlTable();
    ConnectControls();
    seats_ = new PlayerSeatPanel({PlayerEntryButton(0), PlayerEntryButton(1), PlayerEntryButton(2), PlayerEntryButton(3)},
                                 [this]() -> TGameSettings& { return settings_; }, this);
    OpenDataFolder(programDir);

    // The window may be resized and go full screen (F11 here and in the
    // battle): the layout scales to fit, centred on the window's face. The
    // parts the style draws and the tab bar's padding grow with it.
    auto* fit = new WindowFit(this);
    ScaledStyle::Follow(fit->Scaler());
    connect(fit->Scaler(), &LayoutScaler::scaleChanged, this, [this](double scale) {
        QTabBar* tabs = ui_->PageControl_Menu->tabBar();
        tabs->setStyleSheet(ScaledStyle::ScaledSheet(QString::fromUtf8(kTabStyleSheet), scale));
        tabs->setFont(ui_->PageControl_Menu->font());   // a new sheet takes the handed-on font back
    });
    new FullScreenSwitch([this] { return fullScreenChosen_; }, [this](bool on) { SetFullScreenChosen(on); }, this);
}

TForm_Main::~TForm_Main() = default;

bool TForm_Main::SwitchPadsOn(quint16 port) {
    QString whyNot;
    const bool on = pads_->SwitchOn(port, &whyNot);
    ui_->CheckBox_Pads->setChecked(on);
    if (!on) Message(MessageKind::Error, whyNot);
    return on;
}

void TForm_Main::SwitchPadsOff() {
    pads_->SwitchOff();
    ui_->CheckBox_Pads->setChecked(false);
}

QCheckBox* TForm_Main::PadSwitch() const { return ui_->CheckBox_Pads; }

void TForm_Main::FillControlTable() {
    auto find = [this](const QString& name) {
        QWidget* w = findChild<QWidget*>(name);
        if (!w) throw std::logic_error("main window layout lacks " + name.toStdString());
        return w;
    };
    for (int i = 0; i < kPlayerCount; ++i) {
        controlTable_[kOutlineEntryBase + i] = find(QStringLiteral("Button_Outline_Entry%1").arg(i + 1));
        controlTable_[kOutlineLevelBase + i] = find(QStringLiteral("Label_Outline_Level%1").arg(i + 1));
    }
    for (int i = 0; i < kSlotCount; ++i) {
        controlTable_[kFileUsedBase + i] = find(QStringLiteral("Button_FileUsed%1").arg(i));
        controlTable_[kFileNameBase + i] = find(QStringLiteral("Button_FileName%1").arg(i));
    }
    for (int i = 0; i < kPlayerCount; ++i) {
        controlTable_[kPlayerEntryBase + i] = find(QStringLiteral("Button_Player%1Entry").arg(i + 1));
        controlTable_[kPlayerLevelBase + i] = find(QStringLiteral("TrackBar_Player%1Level").arg(i + 1));
    }
}

void TForm_Main::ConnectControls() {
    connect(ui_->Button_Menu0, &QPushButton::clicked, this, &TForm_Main::Button_Menu0Click);
    const std::array<std::pair<QPushButton*, QWidget*>, 5> pages{{{ui_->Button_Menu1, ui_->TabSheet_Outline},
                                                                   {ui_->Button_Menu2, ui_->TabSheet_Genre},
                                                                   {ui_->Button_Menu3, ui_->TabSheet_Player},
                                                                   {ui_->Button_Menu4, ui_->TabSheet_Rule},
                                                                   {ui_->Button_Menu5, ui_->TabSheet_Help}}};
    for (const auto& [button, page] : pages)
        connect(button, &QPushButton::clicked, this, [this, page = page] { ui_->PageControl_Menu->setCurrentWidget(page); });
    connect(ui_->Button_Menu6, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->BitBtn_Title, &QPushButton::clicked, this, &TForm_Main::BitBtn_TitleClick);

    for (int i = 0; i < kPlayerCount; ++i) {
        connect(OutlineEntryButton(i), &QPushButton::clicked, this, [this, i] { TogglePlayerEntry(i); });
        connect(PlayerEntryButton(i), &QPushButton::clicked, this, [this, i] { TogglePlayerEntry(i); });
        connect(OutlineLevelUpDown(i), &TUpDown::clicked, this, [this, i] { UpDownLevelClick(i); });
        connect(PlayerLevelBar(i), &QSlider::valueChanged, this, [this, i] { TrackBarLevelChange(i); });
    }
    connect(ui_->UpDown_Outline_GameTimer, &TUpDown::clicked, this, &TForm_Main::UpDown_Outline_GameTimerClick);
    connect(ui_->TrackBar_Rule1, &QSlider::valueChanged, this, &TForm_Main::TrackBar_Rule1Change);
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 2; ++p) {
            connect(OutlineRuleBox(s, p), &QCheckBox::toggled, this, [this, s, p] { RuleBoxClick(s, p, true); });
            connect(RuleBox(s, p), &QCheckBox::toggled, this, [this, s, p] { RuleBoxClick(s, p, false); });
        }
    connect(ui_->CheckBox_ShowAnswer, &QCheckBox::toggled, this, [this](bool on) { settings_.ShowAnswer = on; });

    for (int i = 0; i < kSlotCount; ++i) {
        connect(FileUsedButton(i), &QPushButton::clicked, this, [this, i] { ShowSlotChange(slots_.ToggleQuizUsed(i)); });
        connect(FileNameButton(i), &QPushButton::clicked, this, [this, i] { ChooseQuizFile(i); });
        auto* reset = findChild<QPushButton*>(QStringLiteral("Button_Reset%1").arg(i));
        connect(reset, &QPushButton::clicked, this, [this, i] { ShowSlotChange(slots_.ClearQuizSlot(i)); });
    }
}

QPushButton* TForm_Main::OutlineEntryButton(int i) const {
    return static_cast<QPushButton*>(controlTable_.at(kOutlineEntryBase + i));
}
QLabel* TForm_Main::OutlineLevelLabel(int i) const {
    return static_cast<QLabel*>(controlTable_.at(kOutlineLevelBase + i));
}
QPushButton* TForm_Main::FileUsedButton(int i) const {
    return static_cast<QPushButton*>(controlTable_.at(kFileUsedBase + i));
}
QPushButton* TForm_Main::FileNameButton(int i) const {
    return static_cast<QPushButton*>(controlTable_.at(kFileNameBase + i));
}
QPushButton* TForm_Main::PlayerEntryButton(int i) const {
    return static_cast<QPushButton*>(controlTable_.at(kPlayerEntryBase + i));
}
QSlider* TForm_Main::PlayerLevelBar(int i) const {
    return static_cast<QSlider*>(controlTable_.at(kPlayerLevelBase + i));
}
TUpDown* TForm_Main::OutlineLevelUpDown(int i) const {
    return findChild<TUpDown*>(QStringLiteral("UpDown_Outline_Level%1").arg(i + 1));
}
// Rule flags as a 2 x 2 table: situation 0 wrong answer, 1 time-out;
// penalty 0 damage, 1 sit out the next question.
QCheckBox* TForm_Main::OutlineRuleBox(int situation, int penalty) const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBox_Outline_Rule%1_%2").arg(situation + 2).arg(penalty + 1));
}
QCheckBox* TForm_Main::RuleBox(int situation, int penalty) const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBox_Rule%1_%2").arg(situation + 2).arg(penalty + 1));
}

// ---- settings

void TForm_Main::TogglePlayerEntry(int i) {
    bool& entry = settings_.Player.at(i).Entry;
    entry = !entry;
    if (!entry) {
        SetButtonLook(PlayerEntryButton(i), U(kEntryOff), kPx10pt);
        SetButtonLook(OutlineEntryButton(i), U(kEntryOff), kPx10pt);
    } else {
        SetButtonLook(PlayerEntryButton(i), U(kPlayerEntryOnPrefix) + QString::number(i + 1), kPx14pt);
        SetButtonLook(OutlineEntryButton(i), U(kOutlineEntryOn), kPx12pt);
    }
}

void TForm_Main::UpdatePlayerLevel(int i) {
    settings_.Player.at(i).Level = static_cast<int16_t>(PlayerLevelBar(i)->value());
    OutlineLevelLabel(i)->setText(U(kLevelPrefix) + QString::number(settings_.Player[i].Level));
    FitLabelWidth(OutlineLevelLabel(i));
}

// A track bar raises valueChanged only on a real change and an up-down raises
// nothing when moved from code, so each pair settles after one echo.
void TForm_Main::UpDownLevelClick(int i) {
    PlayerLevelBar(i)->setValue(OutlineLevelUpDown(i)->position());
    UpdatePlayerLevel(i);
}

void TForm_Main::TrackBarLevelChange(int i) {
    OutlineLevelUpDown(i)->setPosition(PlayerLevelBar(i)->value());
    UpdatePlayerLevel(i);
}

void TForm_Main::UpDown_Outline_GameTimerClick() {
    ui_->TrackBar_Rule1->setValue(ui_->UpDown_Outline_GameTimer->position());
    UpdateAnswerTime();
}

void TForm_Main::TrackBar_Rule1Change() {
    ui_->UpDown_Outline_GameTimer->setPosition(ui_->TrackBar_Rule1->value());
    UpdateAnswerTime();
}

void TForm_Main::UpdateAnswerTime() {
    settings_.AnswerTime = static_cast<int16_t>(ui_->TrackBar_Rule1->value());
    const QString n = QString::number(settings_.AnswerTime);
    ui_->Panel_Rule1->setText(n + U(kSeconds));
    ui_->Label_Outline_GameTimer->setText(U(kAnswerTimePrefix) + n + U(kSeconds));
    FitLabelWidth(ui_->Label_Outline_GameTimer);
}

// setChecked raises toggled only on a real change, so the twin's echo stops
// at the box that started it.
void TForm_Main::RuleBoxClick(int situation, int penalty, bool fromOutline) {
    QCheckBox* clicked = fromOutline ? OutlineRuleBox(situation, penalty) : RuleBox(situation, penalty);
    QCheckBox* twin = fromOutline ? RuleBox(situation, penalty) : OutlineRuleBox(situation, penalty);
    twin->setChecked(clicked->isChecked());
    const bool on = RuleBox(situation, penalty)->isChecked();
    bool* const flags[2][2] = {{&settings_.WrongDamage, &settings_.WrongSkip},
                               {&settings_.TimeoutDamage, &settings_.TimeoutSkip}};
    *flags[situation][penalty] = on;
}

// ---- slot page

QuizFileDialog* TForm_Main::CreateOpenDialog() {
    auto* dialog = new QuizFileDialog(this, U(kOpenDialogTitle), U(kOpenDialogFilter), U(kOpenDialogSuffix));
    dialog->setObjectName(QStringLiteral("OpenDialog_QuizFile"));
    return dialog;
}

void TForm_Main::ChooseQuizFile(int i) {
    const QString path = fileChooser_ ? fileChooser_() : QString();
    if (path.isEmpty()) return;
    // The path stays as the file system spells it; a name the slot list
    // could not give back unchanged is refused here, with the reason.
    ShowSlotChange(slots_.LoadQuizSlot(i, QFile::encodeName(path).toStdString(), true, true));
}

void TForm_Main::ShowSlotChange(const SlotChange& change) {
    if (!change.MessageJa.empty()) Message(MessageKind::Information, QString::fromStdString(change.MessageJa));
    for (int index : change.Changed) {
        const SlotLine line = slots_.Line(index);
        FileUsedButton(index)->setText(QString::fromStdString(line.UsedCaption));
        // A title is file text: its "&" is shown, not taken as a mnemonic.
        FileNameButton(index)->setText(
            QString::fromStdString(line.NameCaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        FileUsedButton(index)->setEnabled(line.UsedEnabled);
    }
    if (change.Changed.empty()) return;
    ui_->Label_Outline1->setText(QString::fromStdString(slots_.TotalCaption()));
    FitLabelWidth(ui_->Label_Outline1);
}

void TForm_Main::Message(MessageKind kind, const QString& text) {
    if (messageSink_) messageSink_(kind, text);
}

// ---- start and end

void TForm_Main::Button_Menu0Click() {
    if (slots_.QuizTotal == 0) {
        Message(MessageKind::Information, U(kNoQuestions));
        return;
    }
    if (settings_.EntryCount() == 0) {
        Message(MessageKind::Information, U(kNoPlayers));
        return;
    }
    SaveSettings();
    hide();
    QWidget* battle = nullptr;
    try {
        battle = battleFactory_(settings_, slots_.Slots);
    } catch (const std::exception& e) {
        show();
        Message(MessageKind::Error, QString::fromUtf8(e.what()));
        return;
    }
    if (!battle) {
        show();
        return;
    }
    // Whatever way the battle window goes away, the main window comes back.
    if (!connect(battle, SIGNAL(battleClosed()), this, SLOT(BattleWindowClosed())))
        qWarning("battle window has no battleClosed() signal");
    connect(battle, &QObject::destroyed, this, &TForm_Main::BattleWindowClosed);
    battle->show();
}

void TForm_Main::BattleWindowClosed() {
    FullScreenSwitch::ShowAsChosen(this);
    raise();
    activateWindow();
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* e) {
    // A press that activates the window is an activation first, then a
    // click, as players know it: a click on the version button of an
    // inactive main window closes an open about window, then opens a new
    // one. The window system's own word of the activation may come only
    // after the click, and must not close the window just opened.
    if (e->type() == QEvent::MouseButtonPress && watched == ui_->BitBtn_Title) {
        activatedByPress_ = !isActiveWindow();
        if (activatedByPress_) FormActivate();
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QKeyEvent space(e->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat(),
                            static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(watched, &space);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool TForm_Main::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (!activatedByPress_) FormActivate();
        activatedByPress_ = false;
    }
    if (e->type() == QEvent::WindowDeactivate) activatedByPress_ = false;
    return QWidget::event(e);
}

void TForm_Main::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TForm_Main::FormClose() {
    const SlotListSaveResult result = slots_.SaveSlotList(SlotListPath());
    if (!result.Ok) Message(MessageKind::Error, QString::fromStdString(result.ErrorJa));
    SaveSettings();
}

// ---- the data folder and the remembered settings

std::string TForm_Main::SlotListPath() const {
    if (dataFolder_.empty()) return kSlotListFileName;
    return (std::filesystem::path(dataFolder_) / kSlotListFileName).string();
}

void TForm_Main::OpenDataFolder(const std::string& programDir) {
    const bool firstRun = !dataFolder_.empty() && !HoldsSlotList(dataFolder_);
    ShowSlotChange(slots_.LoadSlotList(SlotListPath()));
    settings_.SetDefaults();
    if (dataFolder_.empty()) return;
    // A freshly installed game starts a battle at once.
    if (firstRun && !programDir.empty())
        if (const auto samples = FindBundledSamples(programDir))
            ShowSlotChange(PutSamplesInSlots(slots_, SampleFiles(*samples)));
    settingsFile_ = std::make_unique<SettingsFile>((std::filesystem::path(dataFolder_) / kSettingsFileName).string());
    ApplyStoredSettings(settingsFile_->Load());
}

// Each setting goes through its control, so the twin controls of the
// outline and the settings pages show it as a click would have.
void TForm_Main::ApplyStoredSettings(const StoredSettings& stored) {
    const TGameSettings wanted = ToGameSettings(stored);
    for (int i = 0; i < kPlayerCount; ++i) {
        const TGamePlayerSetting& p = wanted.Player[static_cast<std::size_t>(i)];
        if (settings_.Player[static_cast<std::size_t>(i)].Entry != p.Entry) TogglePlayerEntry(i);
        PlayerLevelBar(i)->setValue(p.Level);
        TGamePlayerSetting& mine = settings_.Player[static_cast<std::size_t>(i)];
        mine.Com = p.Com;
        mine.Strength = p.Strength;
        mine.Name = p.Name;
    }
    seats_->ShowSettings();
    ui_->TrackBar_Rule1->setValue(wanted.AnswerTime);
    const bool flags[2][2] = {{wanted.WrongDamage, wanted.WrongSkip}, {wanted.TimeoutDamage, wanted.TimeoutSkip}};
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 2; ++p) RuleBox(s, p)->setChecked(flags[s][p]);
    ui_->CheckBox_ShowAnswer->setChecked(wanted.ShowAnswer);
    SetFullScreenChosen(stored.FullScreen);
}

void TForm_Main::SaveSettings() {
    if (!settingsFile_) return;
    const SettingsFile::SaveOutcome outcome = settingsFile_->Save(ToStoredSettings(settings_, fullScreenChosen_));
    if (!outcome.ReportJa.empty()) Message(MessageKind::Error, QString::fromStdString(outcome.ReportJa));
}

// ---- about window; the mark lives in BitBtn_Title's "Tag" property.

void TForm_Main::BitBtn_TitleClick() {
    QPushButton* button = ui_->BitBtn_Title;
    if (button->property(kTagProperty).toInt() != 0) {
        if (formTitle_) formTitle_->close();
        return;
    }
    formTitle_ = new TForm_Title(this);
    button->setProperty(kTagProperty, 1);
    // A click on the picture releases the window: nothing is left open, and
    // the next click on this button opens a new one at once.
    connect(formTitle_, &TForm_Title::released, this, [button] { button->setProperty(kTagProperty, 0); });
}

void TForm_Main::FormActivate() {
    QPushButton* button = ui_->BitBtn_Title;
    if (button->property(kTagProperty).toInt() == 0) return;
    // A window released by a click on its picture is gone: the QPointer is
    // null then, and there is nothing left to close.
    if (formTitle_) formTitle_->close();
    button->setProperty(kTagProperty, 0);
}

TForm_Title* TForm_Main::AboutWindow() const { return formTitle_.data(); }
