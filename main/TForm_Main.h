#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "MainConstants.h"
#include "QuizSlots.h"
#include "TGameSettings.h"

class PadPanel;
class PlayerSeatPanel;
class SettingsFile;
struct StoredSettings;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class TForm_Title;
class QuizFileDialog;
class TUpDown;
namespace Ui {
class TForm_Main;
}

// The main window: menu buttons, the five pages, the battle settings and the
// ten question slots. It is hidden while a battle window exists, so nothing
// it owns changes under a battle.
class TForm_Main : public QWidget {
    Q_OBJECT
public:
    enum class MessageKind { Information, Error };
    // Shows text to the player; blocks until dismissed in the real program.
    using MessageSink = std::function<void(MessageKind, const QString&)>;
    // Asks for a question file; returns its path, or an empty string when
    // the player cancels.
    using FileChooser = std::function<QString()>;
    // Makes and returns a battle window (shown by the caller). May throw
    // std::exception; the window must have a battleClosed() signal.
    using BattleFactory = std::function<QWidget*(const TGameSettings&, const QuizSlotArray&)>;

    // Keeps the slot list in the working directory and remembers no settings.
    explicit TForm_Main(QWidget* parent = nullptr);
    // Keeps the slot list and the remembered settings in dataFolder (a
    // file-system path). On a first run there (no slot list yet) the sample
    // files that come with the program in programDir go into the first slots.
    TForm_Main(const std::string& dataFolder, const std::string& programDir, QWidget* parent = nullptr);
    ~TForm_Main() override;

    const TGameSettings& Settings() const { return settings_; }

    // Whether the windows are shown full screen (F11, --fullscreen); the
    // choice is remembered between runs with the other settings.
    bool FullScreenChosen() const { return fullScreenChosen_; }
    void SetFullScreenChosen(bool on) { fullScreenChosen_ = on; }
    const QuizSlots& Slots() const { return slots_; }
    PlayerSeatPanel& Seats() const { return *seats_; }
    // Writes the remembered settings (a battle starts, the program closes);
    // the first failure is told to the player. Nothing without a data folder.
    void SaveSettings();

    // Seams for tests; the defaults talk to the player and make a real battle.
    void SetMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    void SetBattleFactory(BattleFactory factory) { battleFactory_ = std::move(factory); }

    // The open-file dialog as the slot page uses it, not yet shown.
    QuizFileDialog* CreateOpenDialog();

    // The answer pads (off until switched on). Switching on opens the port
    // (0: any free one) and ticks the outline page's switch; when the port
    // cannot be opened the player is told why and false is returned.
    bool SwitchPadsOn(quint16 port);
    void SwitchPadsOff();
    PadPanel& Pads() const { return *pads_; }
    QCheckBox* PadSwitch() const;

    // The about window currently held, if any (null once it was released).
    TForm_Title* AboutWindow() const;

    // Control table lookups (index 0..3 players, 0..9 slots).
    QPushButton* OutlineEntryButton(int i) const;
    QLabel* OutlineLevelLabel(int i) const;
    QPushButton* FileUsedButton(int i) const;
    QPushButton* FileNameButton(int i) const;
    QPushButton* PlayerEntryButton(int i) const;
    QSlider* PlayerLevelBar(int i) const;

    // Settings operations.
    void TogglePlayerEntry(int i);
    void UpdatePlayerLevel(int i);

    // Slot page operations.
    void ChooseQuizFile(int i);

    // Draws what an operation on the slots changed: first its message, then
    // the changed slots' lines and the total.
    void ShowSlotChange(const SlotChange& change);

public slots:
    void Button_Menu0Click();
    void BitBtn_TitleClick();

private slots:
    void BattleWindowClosed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillControlTable();
    void ConnectControls();
    void FormActivate();
    void FormClose();
    void OpenDataFolder(const std::string& programDir);
    void ApplyStoredSettings(const StoredSettings& stored);
    std::string SlotListPath() const;
    void UpDownLevelClick(int i);
    void TrackBarLevelChange(int i);
    void UpDown_Outline_GameTimerClick();
    void TrackBar_Rule1Change();
    void UpdateAnswerTime();
    void RuleBoxClick(int situation, int penalty, bool fromOutline);
    void Message(MessageKind kind, const QString& text);
    void ShowBattleWindow(QWidget* battle);
    QCheckBox* OutlineRuleBox(int situation, int penalty) const;
    QCheckBox* RuleBox(int situation, int penalty) const;
    TUpDown* OutlineLevelUpDown(int i) const;

    std::unique_ptr<Ui::TForm_Main> ui_;
    std::array<QWidget*, kControlTableSize> controlTable_{};
    QuizSlots slots_;
    TGameSettings settings_;
    bool fullScreenChosen_ = false;
    QPointer<TForm_Title> formTitle_;
    // A press on the version button has already done what the activation it
    // brings would do.
    bool activatedByPress_ = false;
    MessageSink messageSink_;
    FileChooser fileChooser_;
    BattleFactory battleFactory_;
    std::string dataFolder_;                       // empty: the working directory, no settings file
    std::unique_ptr<SettingsFile> settingsFile_;   // null without a data folder
    PlayerSeatPanel* seats_ = nullptr;             // the player page's names and computer players
    PadPanel* pads_ = nullptr;   // a child window; its server spans battles
};
