/*
 * Tests reading, writing and checking the stored settings file. Results are compared as text
 * formatted by FormatStoredSettings, so round trips and damaged inputs show exactly which fields
 * fell back to defaults. Writes go through an AtomicFileOps table whose fakes call the real system
 * calls unless g_failStep names create, write or rename; that step then fails with g_failErrno.
 * writeFailure and failureReportedOnce use this to check the error text, that the old file stays
 * whole, and that SettingsFile reports a lasting failure only once.
 */
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "PlayerName.h"
#include "SettingsConstants.h"
#include "SettingsFile.h"

namespace {

// Expected results are compared as written text: a failure shows the lines
// that differ.
QByteArray Text(const StoredSettings& s) { return QByteArray::fromStdString(FormatStoredSettings(s)); }

// Starts from defaults and applies only the lambda's changes, so each row states just what differs
// from StoredSettings{}.
QByteArray Expect(const std::function<void(StoredSettings&)>& change) {
    StoredSettings s;
    change(s);
    return Text(s);
}

// A value with every field set away from the usual case. It serves as a non-default sample and as
// the old file in the write-failure cases.
StoredSettings Everything() {
    StoredSettings s;
    s.Player[0] = {true, 1, false, 3, "たろう"};
    s.Player[1] = {false, 5, true, 1, "ＡＢＣＤＥＦＧＨ"};    // 8 full-width, 16 bytes
    s.Player[2] = {true, 2, true, 5, "ｶﾀｶﾅ abc"};           // half-width: one byte each
    s.Player[3] = {true, 4, true, 4, ""};
    s.AnswerTime = 20;
    s.WrongDamage = true;
    s.WrongSkip = false;
    s.TimeoutDamage = true;
    s.TimeoutSkip = true;
    s.ShowAnswer = false;
    s.FullScreen = true;
    return s;
}

// Gives an empty array when the file cannot be opened, so a missing file never matches written
// content.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes unchanged, so a damaged file reaches the parser exactly as the row gives it.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// System calls with one step failing, chosen by the test.
const char* g_failStep = "";
// The errno given to the failing call. It is only read when g_failStep names a step.
int g_failErrno = 0;

// Each fake checks g_failStep first. On a match, the comma expression sets errno and yields -1,
// which is how the real call reports a failure.
int FakeOpen(const char* p, int f, mode_t m) {
    if (std::strcmp(g_failStep, "create") == 0) return errno = g_failErrno, -1;
    return ::open(p, f, m);
}
ssize_t FakeWrite(int fd, const void* d, size_t n) {
    if (std::strcmp(g_failStep, "write") == 0) return errno = g_failErrno, -1;
    return ::write(fd, d, n);
}
// fsync, close and unlink are never made to fail; they always call straight through.
int FakeFsync(int fd) { return ::fsync(fd); }
int FakeClose(int fd) { return ::close(fd); }
int FakeRename(const char* a, const char* b) {
    if (std::strcmp(g_failStep, "rename") == 0) return errno = g_failErrno, -1;
    return ::rename(a, b);
}
int FakeUnlink(const char* p) { return ::unlink(p); }
// Positional initialisation, so this order must match the member order of AtomicFileOps.
const AtomicFileOps kFakeOps{FakeOpen, FakeWrite, FakeFsync, FakeClose, FakeRename, FakeUnlink};

}  // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void damagedFiles_data();
    void damagedFiles();
    void unreadableFileGivesDefaults();
    void playerNames_data();
    void playerNames();
    void writeFailure_data();
    void writeFailure();
    void failureReportedOnce();
};

// Each row is formatted text. roundTrip parses it and must format the very same bytes again.
void TestSettingsFile::roundTrip_data() {
    QTest::addColumn<QByteArray>("settings");   // as written
    QTest::newRow("defaults") << Text(StoredSettings{});
    QTest::newRow("every setting changed") << Text(Everything());
    QTest::newRow("lowest values") << Expect([](StoredSettings& s) {
        // The lowest values are level and strength 1 and answer time 1. The name has 16 half-width
        // characters, the longest a name may be.
        for (auto& p : s.Player) p = {false, 1, true, 1, "1234567890123456"};
        s.AnswerTime = 1;
    });
}

void TestSettingsFile::roundTrip() {
    QFETCH(QByteArray, settings);
    // Identical text after parse and format shows that parser and formatter agree on every field.
    const StoredSettings s = ParseStoredSettings(settings.toStdString());
    QCOMPARE(Text(s), settings);

    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    // The written file must read back equal and leave only the settings file in the folder. A
    // second write must then replace it.
    QVERIFY(WriteSettingsFile(path.toStdString(), s).Ok);
    QVERIFY(ReadSettingsFile(path.toStdString()) == s);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kSettingsFileName});   // no temporary left
    // Written again over the old file.
    QVERIFY(WriteSettingsFile(path.toStdString(), Everything()).Ok);
    QVERIFY(ReadSettingsFile(path.toStdString()) == Everything());
}

void TestSettingsFile::damagedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");
    // The formatted text of Everything(), from which the truncated rows are cut.
    const QByteArray full = Text(Everything());

    QTest::newRow("empty") << QByteArray() << Text(StoredSettings{});
    // All of these are accepted: a leading byte order mark, CR LF endings, spaces and tabs around
    // names and values, a trailing full-width space, and other letter case in section and key
    // names.
    QTest::newRow("byte order mark, CR LF, blanks, other case")
        << QByteArray("\xEF\xBB\xBF  [ player2 ]\r\n\tLEVEL = 5 \r\n name =  じろう　 \r\n[RULES]\r\nanswertime=7\r\n")
        << Expect([](StoredSettings& s) { s.Player[1].Level = 5; s.Player[1].Name = "じろう"; s.AnswerTime = 7; });
    // Every value here is refused and its default kept. The values are 0 and 6 outside 1 to 5, a
    // sign, a decimal point, trailing text, a number too large, an inner space, and an answer time
    // of 21.
    QTest::newRow("numbers out of range or not whole digits")
        << QByteArray("[Player1]\nLevel=0\nStrength=6\n[Player2]\nLevel=-3\nStrength=+2\n[Player3]\nLevel=4.0\n"
                      "Strength=2x\n[Player4]\nLevel=99999999999999999999\nStrength=1 2\n[Rules]\nAnswerTime=21\n")
        << Text(StoredSettings{});
    // The range ends 5 and 1 are kept. A leading zero is allowed, so 020 reads as 20, the highest
    // answer time.
    QTest::newRow("edge numbers") << QByteArray("[Player1]\nLevel=5\nStrength=1\n[Rules]\nAnswerTime=020\n")
                                  << Expect([](StoredSettings& s) {
                                         s.Player[0].Level = 5;
                                         s.Player[0].Strength = 1;
                                         s.AnswerTime = 20;
                                     });
    // Flags accept no/Yes, OFF/true, on and FALSE in any case. Entry=2, an empty value, maybe and
    // "1 1" are not flags and leave the default.
    QTest::newRow("flags in other spellings, and not flags")
        << QByteArray("[Player1]\nEntry=no\nCom=Yes\n[Player2]\nEntry=OFF\nCom=true\n[Player3]\nEntry=2\nCom=\n"
                      "[Rules]\nWrongDamage=on\nWrongSkip=maybe\n[Screen]\nShowAnswer=FALSE\nFullScreen=1 1\n")
        << Expect([](StoredSettings& s) {
               s.Player[0].Entry = false;
               s.Player[0].Com = true;
               s.Player[1].Entry = false;
               s.Player[1].Com = true;
               s.WrongDamage = true;
               s.ShowAnswer = false;
           });
    // Only AnswerTime=4 under a real [Rules] header is read. Lines without =, lines starting with
    // ; or #, unknown sections such as Player5, and keys that do not belong to their section are
    // all ignored.
    QTest::newRow("garbage lines, comments, unknown sections and keys")
        << QByteArray("hello\n=\n=3\nLevel\n; [Rules]\n# AnswerTime=3\n[Player5]\nLevel=1\n[Colours]\nLevel=1\n"
                      "[Player1]\nColour=red\nLevel\n[Rules]\nLevel=1\nAnswerTime=4\n")
        << Expect([](StoredSettings& s) { s.AnswerTime = 4; });
    // Keys before the first header belong to no section and are dropped.
    QTest::newRow("keys before any section") << QByteArray("AnswerTime=3\nLevel=1\n[Rules]\n")
                                             << Text(StoredSettings{});
    // A header without its closing ] opens no section, so AnswerTime=3 under it is not read; the
    // later WrongSkip=1 is.
    QTest::newRow("unclosed section header skips its keys")
        << QByteArray("[Rules\nAnswerTime=3\n[Rules]\nWrongSkip=1\n")
        << Expect([](StoredSettings& s) { s.WrongSkip = true; });
    // The last value that parses wins. Player1 ends at 1 from a section repeated later. Player2
    // keeps 2 because the later x cannot be read.
    QTest::newRow("duplicate keys: the last readable one")
        << QByteArray("[Player1]\nLevel=2\nLevel=4\n[Player2]\nLevel=2\nLevel=x\n[Rules]\nAnswerTime=5\n"
                      "[Player1]\nLevel=1\n")
        << Expect([](StoredSettings& s) { s.Player[0].Level = 1; s.Player[1].Level = 2; s.AnswerTime = 5; });
    // The cut falls three bytes into the WrongSkip key. Everything written before it is read, and
    // the rest keeps its defaults.
    QTest::newRow("truncated in the rules") << full.left(full.indexOf("WrongSkip") + 3)
                                            << Expect([](StoredSettings& s) {
                                                   s.Player = Everything().Player;
                                                   s.AnswerTime = 20;
                                                   s.WrongDamage = true;
                                               });
    // nameAt points just past the first Name=. Keeping four more bytes cuts the three-byte UTF-8
    // name inside its second character, so the name is refused while Level=1, written before it,
    // is kept.
    const int nameAt = full.indexOf("Name=") + 5;
    QTest::newRow("truncated inside a name's character") << full.left(nameAt + 4)
                                                         << Expect([](StoredSettings& s) {
                                                                s.Player[0].Level = 1;
                                                            });
    // The literal is split after \x00 so that 9 is not read as part of the hex escape. The lines
    // of raw bytes are dropped, and the later AnswerTime=8 is taken.
    static const char junk[] = "\x00\xFF\xFE\x01[\x80\x81]\x00\n\xFF\xFF=\x00\n[Rules]\nAnswerTime=\x00" "9\nAnswerTime=8\n";
    // sizeof minus 1 keeps the embedded NUL bytes and drops only the terminator.
    QTest::newRow("binary junk, then readable lines")
        << QByteArray(junk, sizeof(junk) - 1)
        << Expect([](StoredSettings& s) { s.AnswerTime = 8; });
    // Each name is refused and the default kept. Nine full-width characters are too long, the wave
    // dash fails the code-page check, a control byte is not allowed, and the last name is cut
    // inside a character.
    QTest::newRow("names that cannot be kept")
        << QByteArray("[Player1]\nName=ＡＢＣＤＥＦＧＨＩ\n[Player2]\nName=波〜\n[Player3]\nName=a\x01" "b\n"
                      "[Player4]\nName=\xE3\x81\n")
        << Text(StoredSettings{});
    // A name made only of blanks trims to nothing, so the text matches the defaults.
    QTest::newRow("a name only of blanks") << QByteArray("[Player1]\nName= 　 \n") << Text(StoredSettings{});
    // Only the first = splits key from value, and a ; inside a value does not start a comment.
    QTest::newRow("a name holding = and ;") << QByteArray("[Player3]\nName=a=b;c\n")
                                            << Expect([](StoredSettings& s) { s.Player[2].Name = "a=b;c"; });
}

void TestSettingsFile::damagedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    // The string_view is given an explicit size so that embedded NUL bytes reach the parser. The
    // same bytes are then read from disk, which must give the same result.
    QCOMPARE(Text(ParseStoredSettings(std::string_view(file.constData(), file.size()))), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    WriteAll(path, file);
    QCOMPARE(Text(ReadSettingsFile(path.toStdString())), expected);
}

// A missing file and a directory in the file's place both read as defaults.
void TestSettingsFile::unreadableFileGivesDefaults() {
    QTemporaryDir dir;
    QCOMPARE(Text(ReadSettingsFile(dir.filePath("missing.ini").toStdString())), Text(StoredSettings{}));
    QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
    QCOMPARE(Text(ReadSettingsFile(dir.filePath("folder.ini").toStdString())), Text(StoredSettings{}));

    // A huge file: only its beginning is read.
    QByteArray huge = "[Rules]\nAnswerTime=6\n";
    // The first AnswerTime comes before kSettingsReadLimit bytes of filler and the second after
    // it. Reading only up to the limit means 6 is seen and 2 is not.
    huge += QByteArray(int(kSettingsReadLimit), '#');
    huge += "\n[Rules]\nAnswerTime=2\n";
    WriteAll(dir.filePath("huge.ini"), huge);
    QCOMPARE(ReadSettingsFile(dir.filePath("huge.ini").toStdString()).AnswerTime, 6);
}

// Name length is counted in code page 932 bytes, at most 16. Full-width characters take two bytes
// and half-width ones one, so 7 full plus 2 half is 16 and valid, while 7 plus 3 is 17 and
// refused.
void TestSettingsFile::playerNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty: unnamed") << "" << true;
    QTest::newRow("8 full-width") << "ＡＢＣＤＥＦＧＨ" << true;
    QTest::newRow("9 full-width") << "ＡＢＣＤＥＦＧＨＩ" << false;
    QTest::newRow("16 half-width") << "abcdefghijklmnop" << true;
    QTest::newRow("17 half-width") << "abcdefghijklmnopq" << false;
    QTest::newRow("7 full-width and 2 half-width") << "あいうえおかきxy" << true;
    QTest::newRow("7 full-width and 3 half-width") << "あいうえおかきxyz" << false;
    QTest::newRow("half-width katakana") << "ﾄﾞﾙﾎﾞ" << true;
    QTest::newRow("NEC row: circled digit") << "①号" << true;
    QTest::newRow("trailing blank while typing") << "Taro " << true;
    QTest::newRow("wave dash comes back as another") << "波〜" << false;
    QTest::newRow("full-width tilde") << "波～" << true;
    QTest::newRow("outside code page 932") << QString::fromUtf8("😀") << false;
    QTest::newRow("hangul") << QString::fromUtf8("한") << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("C1 control") << QString(QChar(0x85)) << false;
    QTest::newRow("DEL") << QString(QChar(0x7F)) << false;
}

void TestSettingsFile::playerNames() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // The fixed checks below do not depend on the row, but run again with every row.
    QCOMPARE(ValidPlayerName(name.toStdString()), valid);
    QCOMPARE(ValidPlayerName("\xFF"), false);   // not UTF-8
    // Both ASCII and full-width blanks, tabs included, are trimmed from the ends only; blanks
    // inside the name stay.
    QCOMPARE(TrimPlayerName("\u3000 たろう\t\u3000"), std::string("たろう"));
    QCOMPARE(TrimPlayerName("た ろ\u3000う"), std::string("た ろ\u3000う"));
}

// A save that fails says why, names the file and leaves the old file whole.
void TestSettingsFile::writeFailure_data() {
    QTest::addColumn<QString>("where");   // folder: "missing", "file", "read-only" or "" (the temporary dir)
    QTest::addColumn<QString>("failStep");
    QTest::addColumn<int>("failErrno");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "missing" << "" << 0 << "保存先のフォルダがありません";
    QTest::newRow("a file where the folder should be") << "file" << "" << 0 << "保存先のフォルダがありません";
    QTest::newRow("read-only folder") << "read-only" << "" << 0 << "書き込む権限がありません";
    // From here on the folder is the temporary directory, and kFakeOps makes one chosen step fail
    // with the given errno.
    QTest::newRow("refused at create") << "" << "create" << EACCES << "書き込む権限がありません";
    QTest::newRow("disk full") << "" << "write" << ENOSPC << "ディスクに空きがありません";
    QTest::newRow("rename fails") << "" << "rename" << EROFS << "読み取り専用の場所です";
}

void TestSettingsFile::writeFailure() {
    QFETCH(QString, where);
    QFETCH(QString, failStep);
    QFETCH(int, failErrno);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (where == "missing") folder = dir.filePath("nowhere");
    if (where == "file") {
        WriteAll(dir.filePath("plain"), "x");
        folder = dir.filePath("plain");
    }
    if (where == "read-only") {
        if (::geteuid() == 0) QSKIP("root writes into a read-only folder; the injected rows cover the refusal");
        folder = dir.filePath("ro");
        QVERIFY(QDir(dir.path()).mkdir("ro"));
    }
    const QString path = folder + "/" + kSettingsFileName;
    const QByteArray old = Text(Everything());
    // An old file is written only where its folder exists and is writable, so that its survival
    // can be checked afterwards.
    if (where.isEmpty() || where == "read-only") WriteAll(path, old);
    // With only owner read and execute, files inside can be read but none created, so the save is
    // refused for real.
    if (where == "read-only") QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    // g_failStep keeps only a pointer, so these bytes must outlive the WriteSettingsFile call.
    const QByteArray failStepBytes = failStep.toLatin1();
    g_failStep = failStepBytes.constData();
    g_failErrno = failErrno;
    const SettingsSaveResult r = WriteSettingsFile(path.toStdString(), StoredSettings{}, kFakeOps);
    // Reset at once, so the checks that follow use the real system calls.
    g_failStep = "";
    // Write permission is given back so that QTemporaryDir can remove the folder.
    if (where == "read-only") QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!r.Ok);
    const QString text = QString::fromStdString(r.ErrorJa);
    // The message must start with a fixed sentence naming the full path and end with the row's
    // reason.
    QVERIFY2(text.startsWith("設定（" + path + "）を保存できませんでした。\n"), qPrintable(text));
    QVERIFY2(text.endsWith(reason), qPrintable(text));
    if (where.isEmpty() || where == "read-only") {
        QCOMPARE(ReadAll(path), old);
        // Only the settings file must remain, with no temporary file left beside it by the failed
        // save.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{kSettingsFileName});
    }
}

// Saved at every battle start and at the close: a lasting failure is told
// once, and again only after a save has worked in between.
void TestSettingsFile::failureReportedOnce() {
    QTemporaryDir dir;
    // The fakes make every create fail. The first save must report the reason, and the second
    // repeated failure must give an empty ReportJa.
    SettingsFile file(dir.filePath(kSettingsFileName).toStdString(), kFakeOps);
    g_failStep = "create";
    g_failErrno = EACCES;
    const SettingsFile::SaveOutcome first = file.Save(Everything());
    QVERIFY(!first.Ok);
    QVERIFY(QString::fromStdString(first.ReportJa).contains("書き込む権限がありません"));
    const SettingsFile::SaveOutcome second = file.Save(Everything());
    QVERIFY(!second.Ok);
    QVERIFY(second.ReportJa.empty());
    // No file was ever created, so Load gives the defaults.
    QVERIFY(file.Load() == StoredSettings{});

    g_failStep = "";
    // A save that works resets the reporting, so the write failure below is told again.
    QVERIFY(file.Save(Everything()).Ok);
    QVERIFY(file.Load() == Everything());

    g_failStep = "write";
    g_failErrno = ENOSPC;
    QVERIFY(!file.Save(StoredSettings{}).ReportJa.empty());
    g_failStep = "";
    // The failed write must leave the file from the good save untouched.
    QVERIFY(file.Load() == Everything());
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
