#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "DataFolder.h"
#include "Fonts.h"
#include "PlayerSeatPanel.h"
#include "QuizSlots.h"
#include "SettingsConstants.h"
#include "TForm_Main.h"
#include "TestFiles.h"

namespace {

std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

template <typename T>
T* Control(const QWidget& window, const char* name) {
    T* w = window.findChild<T*>(QString::fromUtf8(name));
    if (!w) qFatal("no control %s of the expected kind", name);
    return w;
}

struct Errors {
    QStringList texts;
    void attach(TForm_Main& w) {
        w.SetMessageSink([this](TForm_Main::MessageKind kind, const QString& text) {
            if (kind == TForm_Main::MessageKind::Error) texts << text;
        });
    }
};

// Types text into a control key by key, as a keyboard or input method does.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TestSettingsMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    QString prefix_;   // an installation of the samples

private slots:
    void initTestCase();
    void init();
    void settingsKeptBetweenRuns();
    void namesRefusedAsTyped();
    void firstRunFromAnInstallation();
    void workingDirectoryWithItsOwnSlotList();
    void writeFailureToldOnce();
};

void TestSettingsMainWindow::initTestCase() {
    QVERIFY(root_.isValid());
    prefix_ = root_.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.start(QStringLiteral(DRUBO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(DRUBO_BUILD_DIR), QStringLiteral("--prefix"), prefix_,
                   QStringLiteral("--component"), QStringLiteral("samples")});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    QVERIFY(QFileInfo::exists(prefix_ + QStringLiteral("/share/drubo/samples/geography.txt")));
}

// Each case starts in an empty working directory with an empty home folder.
void TestSettingsMainWindow::init() {
    static int n = 0;
    const QString dir = root_.filePath(QStringLiteral("case%1").arg(++n));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/home")));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/work")));
    qputenv("HOME", QFile::encodeName(dir + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/home/.local/share")));
    QVERIFY(QDir::setCurrent(dir + QStringLiteral("/work")));
}

// Every setting of the player, rules and outline pages comes back as it was
// left, in the settings and in the controls.
void TestSettingsMainWindow::settingsKeptBetweenRuns() {
    const std::string folder = OpenGameDataFolder(Std(QDir::currentPath()),
                                                  Std(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    TGameSettings left;
    {
        TForm_Main w(folder, std::string());
        w.show();
        QTest::mouseClick(w.PlayerEntryButton(3), Qt::LeftButton);
        w.PlayerLevelBar(0)->setValue(5);
        w.PlayerLevelBar(2)->setValue(1);
        Control<QSlider>(w, "TrackBar_Rule1")->setValue(15);
        Control<QCheckBox>(w, "CheckBox_Rule2_2")->setChecked(true);
        Control<QCheckBox>(w, "CheckBox_Rule3_1")->setChecked(true);
        Control<QCheckBox>(w, "CheckBox_ShowAnswer")->setChecked(false);
        PlayerSeatPanel& seats = w.Seats();
        seats.OpenPanel(0);
        Type(seats.NameEdit(0), QStringLiteral("たろう"));
        seats.Panel(0)->hide();
        seats.ComBox(1)->setChecked(true);
        seats.StrengthBox(1)->setValue(2);
        seats.ComBox(2)->setChecked(true);
        seats.StrengthBox(2)->setValue(5);
        seats.StrengthBox(3)->setValue(4);   // a strength for a human player is kept too
        w.SetFullScreenChosen(true);
        left = w.Settings();
        QCOMPARE(left.Player[0].Name, std::string("たろう"));
        QVERIFY(!left.Player[3].Entry && left.Player[1].Com && left.Player[2].Strength == 5);
        w.close();
    }
    QVERIFY(QFileInfo::exists(QString::fromStdString(folder) + "/" + kSettingsFileName));

    TForm_Main again(folder, std::string());
    const TGameSettings& s = again.Settings();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.Player[i].Entry, left.Player[i].Entry);
        QCOMPARE(s.Player[i].Level, left.Player[i].Level);
        QCOMPARE(s.Player[i].Com, left.Player[i].Com);
        QCOMPARE(s.Player[i].Strength, left.Player[i].Strength);
        QCOMPARE(s.Player[i].Name, left.Player[i].Name);
        QCOMPARE(again.Seats().ComBox(i)->isChecked(), left.Player[i].Com);
        QCOMPARE(again.Seats().StrengthBox(i)->value(), int(left.Player[i].Strength));
        QCOMPARE(again.PlayerLevelBar(i)->value(), int(left.Player[i].Level));
    }
    QCOMPARE(again.Seats().NameEdit(0)->text(), QStringLiteral("たろう"));
    QCOMPARE(again.PlayerEntryButton(3)->text(), QStringLiteral("不参加"));
    QCOMPARE(again.OutlineEntryButton(3)->text(), QStringLiteral("不参加"));
    QCOMPARE(s.AnswerTime, int16_t(15));
    QCOMPARE(Control<QSlider>(again, "TrackBar_Rule1")->value(), 15);
    QCOMPARE(s.WrongSkip, true);
    QCOMPARE(s.TimeoutDamage, true);
    QCOMPARE(s.WrongDamage, false);
    QCOMPARE(s.TimeoutSkip, false);
    QVERIFY(Control<QCheckBox>(again, "CheckBox_Outline_Rule2_2")->isChecked());
    QVERIFY(Control<QCheckBox>(again, "CheckBox_Outline_Rule3_1")->isChecked());
    QCOMPARE(s.ShowAnswer, false);
    QVERIFY(!Control<QCheckBox>(again, "CheckBox_ShowAnswer")->isChecked());
    QVERIFY(again.FullScreenChosen());
}

// A name takes at most 8 full-width characters, and nothing code page 932
// cannot hold: such keys are refused as they are typed.
void TestSettingsMainWindow::namesRefusedAsTyped() {
    TForm_Main w(Std(QDir::currentPath()), std::string());
    w.show();
    PlayerSeatPanel& seats = w.Seats();
    seats.OpenPanel(1);
    QLineEdit* name = seats.NameEdit(1);
    Type(name, QStringLiteral("あいうえおかきくけ"));
    QCOMPARE(name->text(), QStringLiteral("あいうえおかきく"));
    name->clear();
    Type(name, QStringLiteral("Ab\u00E9\U0001F600c"));   // é and an emoji have no code page 932 form
    QCOMPARE(name->text(), QStringLiteral("Abc"));
    QCOMPARE(w.Settings().Player[1].Name, std::string("Abc"));
    name->clear();
    Type(name, QStringLiteral("ABCDEFGHIJKLMNOPQ"));   // 16 half-width characters fit, not 17
    QCOMPARE(name->text().size(), 16);
}

// Started from an installation with an empty home folder: the data folder
// is made under it and the samples are in slots 0 to 2, switched on; a
// second run keeps what the player made of the slots.
void TestSettingsMainWindow::firstRunFromAnInstallation() {
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCOMPARE(generic, QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")));
    const std::string folder = OpenGameDataFolder(Std(QDir::currentPath()), Std(generic));
    QCOMPARE(QString::fromStdString(folder), generic + QStringLiteral("/drubo-for-win"));
    QVERIFY(QFileInfo(QString::fromStdString(folder)).isDir());
    {
        TForm_Main w(folder, Std(prefix_ + QStringLiteral("/bin")));
        Errors errors;
        errors.attach(w);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.Slots().Slots[i].Loaded);
            QVERIFY(w.Slots().Slots[i].Used);
            QVERIFY(QString::fromStdString(w.Slots().Slots[i].FileName).startsWith(prefix_ + "/share/drubo/samples/"));
        }
        for (int i = 3; i < kSlotCount; ++i) QVERIFY(!w.Slots().Slots[i].Loaded);
        QVERIFY(w.Slots().QuizTotal > 0);
        QVERIFY(w.FileNameButton(0)->text() != QStringLiteral("設定無し"));
        QTest::mouseClick(w.FileUsedButton(1), Qt::LeftButton);
        QVERIFY(!w.Slots().Slots[1].Used);
        w.show();
        w.close();
        QVERIFY(errors.texts.isEmpty());
    }
    QVERIFY(HoldsSlotList(folder));
    QVERIFY(!QFileInfo::exists(QStringLiteral("drubo.ini")));   // nothing in the working directory
    TForm_Main again(folder, Std(prefix_ + QStringLiteral("/bin")));
    QVERIFY(again.Slots().Slots[0].Used);
    QVERIFY(!again.Slots().Slots[1].Used);
}

// A working directory that holds a slot list is the data folder, as a
// portable copy has it: its list is used, no samples are put in, and the
// settings file goes beside it.
void TestSettingsMainWindow::workingDirectoryWithItsOwnSlotList() {
    const QString question = QDir::current().filePath(QStringLiteral("mine.txt"));
    WriteBytes(Std(question), ExampleQuizFile("\r\n"));
    QuizSlots own;
    QVERIFY(own.LoadQuizSlot(5, Std(question), false, true).Loaded);
    QVERIFY(own.SaveSlotList(kSlotListFileName).Ok);

    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const std::string folder = OpenGameDataFolder(Std(QDir::currentPath()), Std(generic));
    QCOMPARE(QString::fromStdString(folder), QDir::currentPath());
    {
        TForm_Main w(folder, Std(prefix_ + QStringLiteral("/bin")));
        QVERIFY(w.Slots().Slots[5].Loaded);
        for (int i = 0; i < 3; ++i) QVERIFY(!w.Slots().Slots[i].Loaded);
        w.show();
        w.close();
    }
    QVERIFY(QFileInfo::exists(QString::fromLatin1(kSettingsFileName)));
    QVERIFY(!QFileInfo::exists(generic + QStringLiteral("/drubo-for-win")));
}

// A settings file that cannot be written is told once, in Japanese, however
// often the program tries; the slot list is saved all the same.
void TestSettingsMainWindow::writeFailureToldOnce() {
    const std::string folder = Std(QDir::currentPath());
    QVERIFY(QDir().mkdir(QString::fromLatin1(kSettingsFileName)));   // a folder where the file should be
    TForm_Main w(folder, std::string());
    Errors errors;
    errors.attach(w);
    w.SaveSettings();
    w.SaveSettings();
    w.show();
    w.close();
    QCOMPARE(errors.texts.size(), 1);
    QVERIFY(errors.texts[0].contains(QStringLiteral("設定")));
    QVERIFY(HoldsSlotList(folder));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    InstallFontSubstitutions();
    TestSettingsMainWindow tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settings_mainwindow.moc"
