// `drubo --check`, `--help` and `--version`: output and exit status.
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

#include "CheckCommand.h"
#include "LibraryTestFiles.h"
#include "LookAlikeNames.h"

// Runs RunCheckCommand in-process with string streams, so the exit status, standard output and
// error stream are read directly. initTestCase must run first, because run() reads the files it
// writes into dir_.
class TestCheckCommand : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole test case. lookAlikeNames makes a fresh one for each row, so
    // each row's files start absent.
    QTemporaryDir dir_;
    QString P(const char* name) { return dir_.filePath(name); }

private slots:
    void initTestCase();
    void run_data();
    void run();
    void lookAlikeNames_data();
    void lookAlikeNames();
};

namespace {

struct CheckRun {
    int status;
    QString out;
};

// Checks a single file and returns its status and standard output. The error stream is collected
// and dropped.
CheckRun Check(const QString& file) {
    std::ostringstream o, e;
    const int rc = RunCheckCommand({"--check", file.toStdString()}, o, e);
    return {rc, QString::fromStdString(o.str())};
}

}  // namespace

void TestCheckCommand::initTestCase() {
    QVERIFY(dir_.isValid());
    WriteBytes(P("good.txt").toStdString(), ExampleQuizFile());
    WriteBytes(P("地理 問題.txt").toStdString(), ExampleQuizFile());
    // The text added after the example's two questions becomes one more record line: 2 × 6 + 1 =
    // 13, not a multiple of 6, which the valid-and-rejected row expects.
    WriteBytes(P("bad.txt").toStdString(), ExampleQuizFile() + Cp932("余分"));
    WriteBytes(P("-dash.txt").toStdString(), ExampleQuizFile());
    WriteBytes(P("\xF0\x9F\x98\x80.txt").toStdString(), ExampleQuizFile());
    // The title is a, tab, b, escape, [2J, followed by one six-line question. The expected title
    // shows the tab and the escape byte each as U+FFFD and counts （1問）.
    WriteBytes(P("control.txt").toStdString(), "a\tb\x1b[2J\nq\n1\n2\n3\n4\n5\n");
}

void TestCheckCommand::run_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");      // exact; "*" prefix: must contain the rest
    QTest::addColumn<bool>("errText");     // something on the error stream

    const QString title = QStringLiteral("日本の地理（2問）");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Drubo for Win 1.01\n" << false;
    QTest::newRow("help") << QStringList{"--help"} << 0 << "*--check FILE..." << false;
    // Usage errors give status 2, nothing on standard output and some text on the error stream.
    QTest::newRow("no arguments") << QStringList{} << 2 << "" << true;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "" << true;
    QTest::newRow("check without files") << QStringList{"--check"} << 2 << "" << true;
    QTest::newRow("check with only --") << QStringList{"--check", "--"} << 2 << "" << true;
    QTest::newRow("version with extra argument") << QStringList{"--version", "x"} << 2 << "" << true;
    QTest::newRow("valid file") << QStringList{"--check", P("good.txt")} << 0 << P("good.txt") + "\t" + title + "\n" << false;
    QTest::newRow("Japanese name with a space")
        << QStringList{"--check", P("地理 問題.txt")} << 0 << P("地理 問題.txt") + "\t" + title + "\n" << false;
    // Status 1 once any file is rejected, yet both files still get their own line, in argument
    // order.
    QTest::newRow("valid and rejected")
        << QStringList{"--check", P("good.txt"), P("bad.txt")} << 1
        << P("good.txt") + "\t" + title + "\n" + P("bad.txt") +
               "\trejected: line 17: 13 record lines, not a multiple of 6 (the question starting here has 1 of its 6 lines)\n"
        << false;
    QTest::newRow("missing file") << QStringList{"--check", P("nope.txt")} << 1
                                  << P("nope.txt") + "\trejected: cannot open: No such file or directory\n" << false;
    QTest::newRow("folder and device")
        << QStringList{"--check", dir_.path(), "/dev/zero"} << 1
        << dir_.path() + "\trejected: not a regular file (folder)\n/dev/zero\trejected: not a regular file (device)\n" << false;
    // After --, an argument starting with a dash is a file name. It is printed as given, relative.
    QTest::newRow("name starting with a dash after --")
        << QStringList{"--check", "--", "-dash.txt"} << 0 << "-dash.txt\t" + title + "\n" << false;
    QTest::newRow("control characters in the title")
        << QStringList{"--check", P("control.txt")} << 0 << P("control.txt") + QStringLiteral("\ta\uFFFDb\uFFFD[2J（1問）\n") << false;
    QTest::newRow("name outside code page 932")
        << QStringList{"--check", P("\xF0\x9F\x98\x80.txt")} << 1
        << P("\xF0\x9F\x98\x80.txt") + "\trejected: the file name has characters that code page 932 lacks\n" << false;
}

void TestCheckCommand::run() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(bool, errText);
    std::vector<std::string> argv;
    for (const QString& a : args) argv.push_back(a.toStdString());
    std::ostringstream o, e;
    // "-dash.txt" is a relative name: run in the folder.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    const int rc = RunCheckCommand(argv, o, e);
    // The working folder is restored before any QCOMPARE. A failing comparison returns from run()
    // and would otherwise leave later rows running in the temporary folder.
    QDir::setCurrent(cwd);
    QCOMPARE(rc, status);
    const QString got = QString::fromStdString(o.str());
    if (out.startsWith('*'))
        QVERIFY2(got.contains(out.mid(1)), o.str().c_str());
    else
        QCOMPARE(got, out);
    // Only whether the error stream has text is compared, not its wording.
    QCOMPARE(!e.str().empty(), errText);
}

// The file named is the file examined. A name the game could not keep is
// rejected as such, but only after its own file was read: a broken file
// shows its own fault, never its look-alike's title.
void TestCheckCommand::lookAlikeNames_data() { AddLookAlikeRows(); }

// Writes the chosen file broken first, then valid. When the look-alike file is present it is valid
// and has its own title, so reading it instead would show 似た名前の方 in the output.
void TestCheckCommand::lookAlikeNames() {
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, otherPresent);
    QFETCH(bool, kept);
    QFETCH(QString, changed);
    QFETCH(QString, lookAlike);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const std::string valid = Replace(ExampleQuizFile(), Cp932("日本の地理"), Cp932("選んだ方"));
    if (otherPresent)
        WriteBytes(dir.filePath(other).toStdString(), Replace(ExampleQuizFile(), Cp932("日本の地理"), Cp932("似た名前の方")));

    WriteBytes(path.toStdString(), Cp932("選んだ方\n問\n"));
    CheckRun r = Check(path);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, path + "\trejected: line 2: 1 record line, not a multiple of 6 (the question starting here has 1 of its 6 lines)\n");

    WriteBytes(path.toStdString(), valid);
    r = Check(path);
    // Rows with kept set name the spelling that code page 932 gives back unchanged, so the file
    // passes. The other rows name the changed spelling and are rejected naming both characters.
    if (kept) {
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, path + QStringLiteral("\t選んだ方（2問）\n"));
    } else {
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, path + QStringLiteral("\trejected: the file name has characters that code page 932 changes (%1 becomes %2)\n")
                                   .arg(changed, lookAlike));
    }
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_library_checkcommand.moc"
