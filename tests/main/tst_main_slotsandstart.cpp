/*
 * Tests for the ten quiz file slots of TForm_Main and for starting and ending a game. Before each
 * test, init() removes any leftover slot list and writes the example question file. Tests replace
 * the file dialog with SetFileChooser and the battle window with SetBattleFactory, so clicking a
 * slot's name button loads a known path and the start button builds a FakeBattle. An attached
 * MessageLog records each message as a kind and a text. The checks cover slot captions, the
 * question total label, refusals, the hand-off to the battle and back, Qt's open dialog, and the
 * slot list saved as code page 932 with CRLF line ends and read back at the next start.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

#include "../library/LookAlikeNames.h"
#include "Cp932.h"
#include "MainTestSupport.h"
#include "QuizFileDialog.h"

namespace {

// The example question file with LF line ends, as a user might save it.
std::string ExampleFileBytes() { return ExampleQuizFile(); }

const QString kRejected = QStringLiteral("隊長！　それは武器ではありません！！");

// The whole file is read and converted from code page 932. A file that cannot be opened gives an
// empty string, which fails any comparison with a non-empty expectation.
QString Cp932FileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    return QString::fromStdString(Cp932ToUtf8(std::string(bytes.constData(), size_t(bytes.size()))));
}

// Stands in for the battle window: records what it was given.
class FakeBattle : public QWidget {
    Q_OBJECT
public:
    // It stores addresses, not copies, so a test can check that the battle got the form's own
    // settings and slot array.
    FakeBattle(const TGameSettings& s, const QuizSlotArray& q) : settings(&s), quizSlots(&q) {}
    const TGameSettings* settings;
    const QuizSlotArray* quizSlots;
signals:
    // A test emits this signal itself to act out the end of a battle.
    void battleClosed();
};

}  // namespace

// Tests that need a clean working directory rely on init, which QtTest calls before each test
// function.
class TestSlotsAndStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstStartShowsEmptySlots();
    void validFileFillsSlot();
    void toggleTwiceAndClear();
    void rejectedFileEmptiesSlot_data();
    void rejectedFileEmptiesSlot();
    void lookAlikeNamesChosen_data();
    void lookAlikeNamesChosen();
    void fileTextShownAsIs();
    void typedNameWithoutExtension_data();
    void typedNameWithoutExtension();
    void cancelChangesNothing();
    void sameFileInTwoSlotsCountsTwice();
    void slotListReadAtStart();
    void refusals_data();
    void refusals();
    void messageBoxLook();
    void battleHidesAndReturns();
    void battleCreationFailureShowsWindowAgain();
    void closeSavesList_data();
    void closeSavesList();
    void unwritableListIsReported();

private:
    // This holds the path of the example question file written by init, so it is fresh for every
    // test.
    QString examplePath_;
};

void TestSlotsAndStart::init() {
    QDir here = QDir::current();
    // The leftover list may be a file or a directory, because one test makes a directory of that
    // name. Each call simply fails on the other kind.
    here.remove(QStringLiteral("drubo.ini"));
    here.rmdir(QStringLiteral("drubo.ini"));
    examplePath_ = WriteBytes(QStringLiteral("geo.txt"), ExampleFileBytes());
}

// With no list present, all ten slots start empty with a disabled used button, and the total is 0.
void TestSlotsAndStart::firstStartShowsEmptySlots() {
    TForm_Main w;
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(w.FileUsedButton(k)->text(), QStringLiteral("未出題"));
        QVERIFY(!w.FileUsedButton(k)->isEnabled());
        QCOMPARE(w.FileNameButton(k)->text(), QStringLiteral("設定無し"));
    }
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->text(), QStringLiteral("出題問題数‥‥0問"));
    QCOMPARE(w.Slots().QuizTotal, 0);
}

void TestSlotsAndStart::validFileFillsSlot() {
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    // The chooser returns the example path at once, so clicking a name button loads that file
    // without a dialog.
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(3), Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("出題"));
    QVERIFY(w.FileUsedButton(3)->isEnabled());
    // The caption is the file's title followed by its question count, here 2.
    QCOMPARE(w.FileNameButton(3)->text(), QStringLiteral("日本の地理（2問）"));
    QCOMPARE(w.Slots().QuizTotal, 2);
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->text(), QStringLiteral("出題問題数‥‥2問"));
    QVERIFY(w.Slots().Slots[3].Used);
    QCOMPARE(QString::fromStdString(w.Slots().Slots[3].FileName), examplePath_);
    QVERIFY(log.entries.isEmpty());
    // Loading slot 3 leaves the captions of the other nine slots unchanged.
    for (int k = 0; k < 10; ++k)
        if (k != 3) QCOMPARE(w.FileNameButton(k)->text(), QStringLiteral("設定無し"));
}

void TestSlotsAndStart::toggleTwiceAndClear() {
    TForm_Main w;
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(3), Qt::LeftButton);
    // Switching the slot off drops the total from 2 to 0. Switching it on again restores 2 without
    // reloading.
    QTest::mouseClick(w.FileUsedButton(3), Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("未出題"));
    QCOMPARE(w.Slots().QuizTotal, 0);
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->text(), QStringLiteral("出題問題数‥‥0問"));
    QTest::mouseClick(w.FileUsedButton(3), Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("出題"));
    QCOMPARE(w.Slots().QuizTotal, 2);

    // A valid file chosen for a slot that was switched off switches it on.
    QTest::mouseClick(w.FileUsedButton(3), Qt::LeftButton);
    QTest::mouseClick(w.FileNameButton(3), Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("出題"));
    QCOMPARE(w.Slots().QuizTotal, 2);

    // The reset button's name carries the same slot index as the slot it clears.
    auto* reset = Control<QPushButton>(w, "Button_Reset3");
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("未出題"));
    QVERIFY(!w.FileUsedButton(3)->isEnabled());
    QCOMPARE(w.FileNameButton(3)->text(), QStringLiteral("設定無し"));
    QCOMPARE(w.Slots().QuizTotal, 0);
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->text(), QStringLiteral("出題問題数‥‥0問"));
    // The used button of an empty slot cannot be pressed; "消去" again changes nothing.
    QTest::mouseClick(w.FileUsedButton(3), Qt::LeftButton);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(3)->text(), QStringLiteral("未出題"));
    QCOMPARE(w.Slots().QuizTotal, 0);
    // After the reset the slot is no longer loaded, not merely switched off.
    QVERIFY(!w.Slots().Slots[3].Loaded);
}

void TestSlotsAndStart::rejectedFileEmptiesSlot_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");   // the line under the warning; empty: any
    // 7 record lines: not whole records of six.
    QTest::newRow("broken records") << QStringLiteral("broken.txt")
                                    << QByteArray(Utf8ToCp932("題\n問\n正\n誤\n誤\n誤\n誤\n余り\n").value().c_str()) << QString();
    QTest::newRow("empty file") << QStringLiteral("empty.txt") << QByteArray() << QStringLiteral("ファイルが空です");
    // A valid file whose path has no spelling in code page 932.
    QTest::newRow("path outside code page 932") << QStringLiteral("지리.txt") << QByteArray(ExampleFileBytes().c_str()) << QString();
    // The common failures in Japanese, without the system's English.
    QTest::newRow("missing file") << QStringLiteral("") << QByteArray() << QStringLiteral("ファイルが見つかりません");
    QTest::newRow("folder") << QStringLiteral("/") << QByteArray() << QStringLiteral("ファイルではなくフォルダです");
}

void TestSlotsAndStart::rejectedFileEmptiesSlot() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The path depends on the row: a missing file, a folder, or a file written with the row's
    // bytes.
    const QString path = fileName.isEmpty() ? QDir::current().filePath(QStringLiteral("nowhere.txt"))
                         : fileName == "/" ? QDir::currentPath()
                                           : WriteBytes(fileName, bytes.toStdString());
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    // The slot first holds the valid two-question file, so the rejection must also clear a loaded
    // slot and bring the total from 2 to 0.
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(5), Qt::LeftButton);
    QCOMPARE(w.Slots().QuizTotal, 2);

    // A file that was in the slot is dropped as well.
    w.SetFileChooser([path] { return path; });
    QTest::mouseClick(w.FileNameButton(5), Qt::LeftButton);
    // A rejection produces exactly one message.
    QCOMPARE(log.entries.size(), 1);
    const QStringList lines = log.entries[0].second.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), kRejected);
    QVERIFY2(lines.size() >= 2 && !lines[1].isEmpty(), "a reason line follows");
    // When the row names a reason, every line after the first must equal it, joined back with
    // newlines.
    if (!reason.isEmpty()) QCOMPARE(lines.mid(1).join('\n'), reason);
    QCOMPARE(w.FileUsedButton(5)->text(), QStringLiteral("未出題"));
    QVERIFY(!w.FileUsedButton(5)->isEnabled());
    QCOMPARE(w.FileNameButton(5)->text(), QStringLiteral("設定無し"));
    QCOMPARE(w.Slots().QuizTotal, 0);
    QVERIFY(!w.Slots().Slots[5].Loaded);
}

// A chosen name goes to the slot as the file system spells it. One that the
// slot list could not give back unchanged is refused at once with both
// characters named, whether or not its look-alike exists; the look-alike is
// never read in its place.
void TestSlotsAndStart::lookAlikeNamesChosen_data() { AddLookAlikeRows(); }

// Each row gives the name to choose, its look-alike, whether the look-alike exists, whether the
// name is kept, and the two characters that the refusal must name.
void TestSlotsAndStart::lookAlikeNamesChosen() {
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, otherPresent);
    QFETCH(bool, kept);
    QFETCH(QString, changed);
    QFETCH(QString, lookAlike);
    // The chosen file holds one question under its own title. A one-question caption therefore
    // proves that the chosen file was read, not the two-question example written under the
    // look-alike name.
    const std::string chosenBytes =
        Utf8ToCp932("選んだ方\n日本でいちばん高い山は？\n富士山\n北岳\n奥穂高岳\n間ノ岳\n槍ヶ岳\n").value();
    const QString path = WriteBytes(name, chosenBytes);
    if (otherPresent) WriteBytes(other, ExampleFileBytes());
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    w.SetFileChooser([path] { return path; });
    QTest::mouseClick(w.FileNameButton(4), Qt::LeftButton);
    if (kept) {
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(w.FileNameButton(4)->text(), QStringLiteral("選んだ方（1問）"));
        QCOMPARE(QString::fromStdString(w.Slots().Slots[4].FileName), path);
        QCOMPARE(w.Slots().QuizTotal, 1);
    } else {
        // The refusal is one message: the rejection line, a newline, then a reason that names the
        // changed character and its look-alike.
        QCOMPARE(log.texts(), QStringList{kRejected + "\n" +
                                          QStringLiteral("ファイルの場所（パス）の「%1」は、問題一覧（Shift_JIS）に記録すると"
                                                         "「%2」に変わり、別のファイルを指してしまいます。名前を変えてから選んでください")
                                              .arg(changed, lookAlike)});
        QCOMPARE(w.FileNameButton(4)->text(), QStringLiteral("設定無し"));
        QVERIFY(!w.Slots().Slots[4].Loaded);
        QCOMPARE(w.Slots().QuizTotal, 0);
    }
    // These files are removed here because init does not remove them.
    QFile::remove(path);
    QFile::remove(QDir::current().filePath(other));
}

// A title is file text: markup and "&" in it reach the player as written.
void TestSlotsAndStart::fileTextShownAsIs() {
    // The title mixes tags, entities and a bare "&", any of which a rich-text label or a button
    // mnemonic would change.
    const QString title = QStringLiteral("改行タグ<br>の意味&lt;A&B&amp;<b>太字</b>");
    const QString path = WriteBytes(QStringLiteral("markup.txt"),
                                    Utf8ToCp932(title.toStdString() + "\n問\n正\n誤\n誤\n誤\n誤\n").value());
    TForm_Main w;
    w.SetFileChooser([path] { return path; });
    QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
    QPushButton* button = w.FileNameButton(0);
    // What the button shows, as assistive technology reads it: mnemonics
    // taken out, everything else as drawn.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(button);
    QVERIFY(shown);
    // The name must equal the raw title plus "（1問）", so nothing in the title was read as markup or
    // taken as a mnemonic.
    QCOMPARE(shown->text(QAccessible::Name), title + QStringLiteral("（1問）"));
    QVERIFY(button->shortcut().isEmpty());   // no "&B" mnemonic taken from the title
    // The total label is checked for plain text as well, since its text also comes from file data.
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->textFormat(), Qt::PlainText);
    QFile::remove(path);
}

// A name typed without an extension opens as typed when that file exists;
// otherwise the default extension is added. Qt's own dialog, driven through
// its file name box.
void TestSlotsAndStart::typedNameWithoutExtension_data() {
    QTest::addColumn<QStringList>("files");     // "name/" makes a folder
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");        // empty: not accepted
    QTest::newRow("both exist: as typed") << QStringList{"quiz", "quiz.txt"} << "quiz" << "quiz";
    QTest::newRow("only with extension") << QStringList{"quiz.txt"} << "quiz" << "quiz.txt";
    QTest::newRow("only as typed") << QStringList{"quiz"} << "quiz" << "quiz";
    QTest::newRow("typed with extension") << QStringList{"quiz", "quiz.txt"} << "quiz.txt" << "quiz.txt";
    QTest::newRow("other extension") << QStringList{"quiz.dat", "quiz.dat.txt"} << "quiz.dat" << "quiz.dat";
    // Qt's dialog enters a folder of the typed name instead of accepting it, even when quiz.txt
    // exists.
    QTest::newRow("a folder of that name is entered") << QStringList{"quiz/", "quiz.txt"} << "quiz" << "";
    // When nothing exists, the warning names quiz.txt, which shows that the default extension was
    // added before the lookup.
    QTest::newRow("neither exists") << QStringList{} << "quiz" << "";
}

void TestSlotsAndStart::typedNameWithoutExtension() {
    QFETCH(QStringList, files);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    // The temporary folder and everything made in it are removed when the test ends.
    QTemporaryDir dir;
    for (const QString& f : files) {
        // A trailing slash marks a folder, made under the name without that slash.
        if (f.endsWith('/')) {
            QVERIFY(QDir(dir.path()).mkdir(f.chopped(1)));
        } else {
            // Opening a file for writing creates it empty, which is enough for the dialog to find
            // it.
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    TForm_Main w;
    // The test owns the dialog returned by CreateOpenDialog, and unique_ptr deletes it.
    std::unique_ptr<QuizFileDialog> dialog(w.CreateOpenDialog());
    dialog->setDirectory(dir.path());
    dialog->show();
    // The name box is looked up by object name, and QVERIFY fails the test if the dialog has none.
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameBox);
    // Qt's "not found" warning is modal: read and close it.
    QString warning;
    // A zero timer runs once the event loop turns, which includes the loop of a modal warning. If
    // no modal box is up, it does nothing and warning stays empty.
    QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    // Typed as a player types it, into the focused name box.
    QApplication::setActiveWindow(dialog.get());
    nameBox->setFocus(Qt::OtherFocusReason);
    QVERIFY(nameBox->hasFocus());
    // keyClicks types one character at a time into the focused box, as a player would.
    QTest::keyClicks(nameBox, typed);
    QCOMPARE(nameBox->text(), typed);
    QTest::keyClick(nameBox, Qt::Key_Return);
    // A name that is not accepted leaves the dialog open with no chosen file.
    if (chosen.isEmpty()) {
        QVERIFY(dialog->ChosenFile().isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(dialog->isVisible());
        // In the folder case the dialog now shows that folder.
        if (files.contains(typed + '/')) QCOMPARE(dialog->directory().absolutePath(), dir.filePath(typed));
        if (files.isEmpty()) QVERIFY2(warning.contains(QStringLiteral("ファイルが見つかりません")) &&
                                          warning.contains(QStringLiteral("quiz.txt")),
                                      qPrintable(warning));
    } else {
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->ChosenFile(), dir.filePath(chosen));
        QVERIFY(warning.isEmpty());
    }
}

void TestSlotsAndStart::cancelChangesNothing() {
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(2), Qt::LeftButton);
    QTest::mouseClick(w.FileUsedButton(2), Qt::LeftButton);   // loaded, not used
    // An empty path from the chooser acts as a cancel. Slot 2, loaded but switched off, and slot
    // 7, empty, must both stay as they were.
    w.SetFileChooser([] { return QString(); });
    QTest::mouseClick(w.FileNameButton(2), Qt::LeftButton);
    QTest::mouseClick(w.FileNameButton(7), Qt::LeftButton);
    QCOMPARE(w.FileUsedButton(2)->text(), QStringLiteral("未出題"));
    QVERIFY(w.FileUsedButton(2)->isEnabled());
    QCOMPARE(w.FileNameButton(2)->text(), QStringLiteral("日本の地理（2問）"));
    QCOMPARE(w.FileNameButton(7)->text(), QStringLiteral("設定無し"));
    // The total is 0 because slot 2 is loaded but switched off.
    QCOMPARE(w.Slots().QuizTotal, 0);
    QVERIFY(log.entries.isEmpty());
}

void TestSlotsAndStart::sameFileInTwoSlotsCountsTwice() {
    TForm_Main w;
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
    QTest::mouseClick(w.FileNameButton(9), Qt::LeftButton);
    // The same two-question file in slots 0 and 9 counts twice: 2 + 2 = 4.
    QCOMPARE(w.Slots().QuizTotal, 4);
    auto* total = Control<QLabel>(w, "Label_Outline1");
    QCOMPARE(total->text(), QStringLiteral("出題問題数‥‥4問"));
    // A total of more digits still shows whole.
    for (int k = 1; k < 9; ++k) QTest::mouseClick(w.FileNameButton(k), Qt::LeftButton);
    QCOMPARE(total->text(), QStringLiteral("出題問題数‥‥20問"));
    QVERIFY(total->width() >= total->sizeHint().width());
}

void TestSlotsAndStart::slotListReadAtStart() {
    // The list stores paths in code page 932, so the path is converted before it is written.
    const std::string path = Utf8ToCp932(examplePath_.toStdString()).value();
    std::string list;
    // Each slot takes two CRLF lines, a used flag and then a path. Slot 1 is used, slot 4 is
    // loaded but off, and slot 6 is used but its file is gone. The remaining slots carry flag 0
    // and the same fixed name bytes.
    for (int k = 0; k < 10; ++k) {
        if (k == 1) list += "1\r\n" + path + "\r\n";
        else if (k == 4) list += "0\r\n" + path + "\r\n";
        else if (k == 6) list += "1\r\n" + path + ".gone\r\n";   // vanished since the last run
        else list += "0\r\n\x96\xb3\x82\xb5\r\n";
    }
    WriteBytes(QStringLiteral("drubo.ini"), list);
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    // Only slot 1 counts toward the total of 2. Slot 4 shows its file while switched off, and slot
    // 6 starts empty and disabled.
    QCOMPARE(w.FileUsedButton(1)->text(), QStringLiteral("出題"));
    QCOMPARE(w.FileUsedButton(4)->text(), QStringLiteral("未出題"));
    QVERIFY(w.FileUsedButton(4)->isEnabled());
    QCOMPARE(w.FileNameButton(4)->text(), QStringLiteral("日本の地理（2問）"));
    QCOMPARE(w.FileNameButton(6)->text(), QStringLiteral("設定無し"));
    QVERIFY(!w.FileUsedButton(6)->isEnabled());
    QCOMPARE(Control<QLabel>(w, "Label_Outline1")->text(), QStringLiteral("出題問題数‥‥2問"));
}

void TestSlotsAndStart::refusals_data() {
    QTest::addColumn<bool>("withQuestions");
    QTest::addColumn<int>("playersOut");
    QTest::addColumn<QString>("message");
    // The question total is tested first.
    QTest::newRow("no questions, no players") << false << 4 << QStringLiteral("出す問題がありませんぜ！！");
    // Zero players out means all four are in, yet the no-questions message still comes first.
    QTest::newRow("no questions, all players") << false << 0 << QStringLiteral("出す問題がありませんぜ！！");
    QTest::newRow("questions, no players") << true << 4 << QStringLiteral("遊ぶ人がいないんじゃ話にならんなぁ");
}

void TestSlotsAndStart::refusals() {
    QFETCH(bool, withQuestions);
    QFETCH(int, playersOut);
    QFETCH(QString, message);
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    int made = 0;
    // The factory counts every battle it makes, and a refusal must leave the count at 0.
    w.SetBattleFactory([&made](const TGameSettings& s, const QuizSlotArray& q) -> QWidget* {
        ++made;
        return new FakeBattle(s, q);
    });
    w.show();
    if (withQuestions) {
        w.SetFileChooser([this] { return examplePath_; });
        QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
    }
    // The first playersOut players are taken out with their page buttons.
    for (int p = 0; p < playersOut; ++p) QTest::mouseClick(w.PlayerEntryButton(p), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu0"), Qt::LeftButton);
    QCOMPARE(log.texts(), QStringList{message});
    QCOMPARE(log.entries[0].first, TForm_Main::MessageKind::Information);
    QCOMPARE(made, 0);
    // A refusal leaves the main window shown.
    QVERIFY(w.isVisible());
}

void TestSlotsAndStart::messageBoxLook() {
    TForm_Main w;   // the real message box, closed by a timer once it is up
    QString title, text;
    int icon = -1, buttons = -1;
    // The box is read from inside its own modal loop. If it lacks an OK button, buttons is set to
    // -2, so a single button other than OK fails the check.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        if (box->button(QMessageBox::Ok) == nullptr) buttons = -2;
        box->accept();
    });
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu0"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Drubo for Win"));
    QCOMPARE(text, QStringLiteral("出す問題がありませんぜ！！"));
    QCOMPARE(icon, int(QMessageBox::NoIcon));
    QCOMPARE(buttons, 1);
}

void TestSlotsAndStart::battleHidesAndReturns() {
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    QPointer<FakeBattle> battle;
    // The factory throws if the main window is still visible. That turns a hide after creation
    // into an error message, which the empty-log check then catches.
    w.SetBattleFactory([&battle, &w](const TGameSettings& s, const QuizSlotArray& q) -> QWidget* {
        if (w.isVisible()) throw std::runtime_error("main window still shown while the battle is made");
        battle = new FakeBattle(s, q);
        return battle;
    });
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
    // Player 2 is taken out, so the battle can be checked for seeing the entry change.
    QTest::mouseClick(w.PlayerEntryButton(1), Qt::LeftButton);
    // Tab 3 is chosen before the start so the test can check that the window comes back on the
    // same page.
    Control<QTabWidget>(w, "PageControl_Menu")->setCurrentIndex(3);
    w.show();
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu0"), Qt::LeftButton);
    QVERIFY(log.entries.isEmpty());
    QVERIFY(battle);
    QVERIFY(battle->isVisible());
    QVERIFY(!w.isVisible());
    // The battle reads the main window's own settings and slots.
    QCOMPARE(battle->settings, &w.Settings());
    QCOMPARE(battle->quizSlots, &w.Slots().Slots);
    QVERIFY(!battle->settings->Player[1].Entry);

    // The close signal comes first, then the window is deleted, as a battle ends normally.
    emit battle->battleClosed();
    delete battle.data();
    QVERIFY(w.isVisible());
    QCOMPARE(Control<QTabWidget>(w, "PageControl_Menu")->currentIndex(), 3);
    QCOMPARE(w.Slots().QuizTotal, 2);
    QCOMPARE(w.Settings().EntryCount(), 3);

    // A battle window that goes away without saying so brings it back too.
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu0"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // The guarded pointer now refers to the second battle the factory made. Deleting it, with no
    // signal, must bring the main window back.
    delete battle.data();
    QVERIFY(w.isVisible());
}

void TestSlotsAndStart::battleCreationFailureShowsWindowAgain() {
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    // Every call throws, so a start always fails at the point where the battle is built.
    w.SetBattleFactory([](const TGameSettings&, const QuizSlotArray&) -> QWidget* {
        throw std::runtime_error("question.wav を開けません");
    });
    w.SetFileChooser([this] { return examplePath_; });
    QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
    w.show();
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu0"), Qt::LeftButton);
    // The window is shown again, and the exception's text is reported unchanged as an error.
    QVERIFY(w.isVisible());
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries[0].first, TForm_Main::MessageKind::Error);
    QCOMPARE(log.entries[0].second, QStringLiteral("question.wav を開けません"));
}

void TestSlotsAndStart::closeSavesList_data() {
    QTest::addColumn<bool>("byMenuButton");
    // The first row closes through the menu button named by its caption, and the second closes the
    // window directly.
    QTest::newRow("終戦") << true;
    QTest::newRow("title bar close") << false;
}

void TestSlotsAndStart::closeSavesList() {
    QFETCH(bool, byMenuButton);
    {
        TForm_Main w;
        MessageLog log;
        log.attach(w);
        w.SetFileChooser([this] { return examplePath_; });
        QTest::mouseClick(w.FileNameButton(0), Qt::LeftButton);
        w.show();
        if (byMenuButton)
            QTest::mouseClick(Control<QPushButton>(w, "Button_Menu6"), Qt::LeftButton);
        else
            w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(log.entries.isEmpty());
    }
    // Slot 0 is saved as used with its path. Each of the other nine slots is saved as flag 0 with
    // the empty-slot name, with every line ending in CRLF.
    QString expected = QStringLiteral("1\r\n") + examplePath_ + QStringLiteral("\r\n");
    for (int k = 1; k < 10; ++k) expected += QStringLiteral("0\r\n無し\r\n");
    QCOMPARE(Cp932FileText(QDir::current().filePath(QStringLiteral("drubo.ini"))), expected);

    // And the next start finds it.
    TForm_Main again;
    QCOMPARE(again.FileNameButton(0)->text(), QStringLiteral("日本の地理（2問）"));
    QCOMPARE(again.Slots().QuizTotal, 2);
}

void TestSlotsAndStart::unwritableListIsReported() {
    TForm_Main w;
    MessageLog log;
    log.attach(w);
    // A directory where the list should go cannot be replaced by a file.
    QVERIFY(QDir::current().mkdir(QStringLiteral("drubo.ini")));
    w.show();
    QTest::mouseClick(Control<QPushButton>(w, "Button_Menu6"), Qt::LeftButton);
    // The window closes even though the save fails, and the failure is reported once as an error
    // with some text.
    QVERIFY(!w.isVisible());
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries[0].first, TForm_Main::MessageKind::Error);
    QVERIFY(!log.entries[0].second.isEmpty());
}

DRUBO_MAIN_TEST(TestSlotsAndStart)
#include "tst_main_slotsandstart.moc"
