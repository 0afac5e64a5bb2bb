/*
 * Checks the built program from outside. It loads the pictures and sounds compiled into the
 * resources and checks their size and format. It also runs DRUBO_PROGRAM as a separate process
 * with --check to test its exit codes and its exact output on the DRUBO_SAMPLES files and on
 * temporary files.
 */
#include <QImage>
#include <QProcess>
#include <QtTest>

#include "../library/LookAlikeNames.h"

// The program as delivered: its compiled-in pictures and sounds, and the
// sample question files checked by the program itself.
class TestApp : public QObject {
    Q_OBJECT
private slots:
    // Registers the assets resource bundle so that the ":/" paths below resolve in this test
    // binary.
    void initTestCase() { Q_INIT_RESOURCE(assets); }

    void pictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("background") << ":/pictures/bg.png" << QSize(632, 373);
        QTest::newRow("cross") << ":/pictures/incorrect.png" << QSize(25, 25);
        QTest::newRow("ring") << ":/pictures/correct.png" << QSize(25, 25);
        QTest::newRow("title") << ":/pictures/title.png" << QSize(320, 200);
        // One row per icon size, each expected to be square; for example icon-32.png must be 32 by
        // 32.
        for (int s : {32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString("icon %1").arg(s)))
                << QString(":/pictures/icon-%1.png").arg(s) << QSize(s, s);
    }
    void pictures() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QImage image(path);
        // A null image means the resource is missing or cannot be decoded; the path is printed on
        // failure.
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }

    void marksAreTransparentAroundTheirStroke() {
        for (const char* path : {":/pictures/incorrect.png", ":/pictures/correct.png"}) {
            QImage image(path);
            QVERIFY(image.hasAlphaChannel());
            // Only the top-left corner pixel is checked for full transparency.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    void sounds_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"})
            QTest::newRow(n) << QString(n);
    }
    void sounds() {
        QFETCH(QString, name);
        QFile f(":/sounds/" + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Checks the RIFF header: "RIFF" at bytes 0 to 3 and "WAVE" at bytes 8 to 11, leaving the
        // size field between them unchecked.
        const QByteArray head = f.read(12);
        QVERIFY(head.startsWith("RIFF"));
        QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
        // Requires more than 4000 bytes, so a header-only or near-empty file fails.
        QVERIFY(f.size() > 4000);
    }

    void samplesPassTheProgramsOwnCheck() {
        QProcess p;
        const QString dir = DRUBO_SAMPLES;
        // A single --check call with all three samples; each file is expected to give one line of
        // standard output.
        p.start(DRUBO_PROGRAM, {"--check", dir + "/geography.txt", dir + "/history.txt", dir + "/science.txt"});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        // Empty parts are dropped before counting, so the trailing newline does not add a fourth
        // line.
        QCOMPARE(lines.size(), 3);
        for (const QString& line : lines) {
            QVERIFY2(!line.contains("rejected"), qPrintable(line));
            // at least 30 questions: "（NN問）" at the end of the title
            QRegularExpression count("（(\\d+)問）$");
            auto m = count.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            // The captured count must be 30 or more: "（45問）" passes and "（29問）" fails.
            QVERIFY2(m.captured(1).toInt() >= 30, qPrintable(line));
        }
    }

    // Usage errors exit with 2, a named file that cannot be checked exits with 1, and help and
    // version exit with 0.
    void checkCommandExitCodes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("no file") << QStringList{"--check"} << 2;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2;
        QTest::newRow("missing file") << QStringList{"--check", "/nonexistent/q.txt"} << 1;
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0;
    }
    void checkCommandExitCodes() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QProcess p;
        // no display at all: the command line must not need one
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are removed, so the exit codes are checked with no display configured.
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(DRUBO_PROGRAM, args);
        QVERIFY(p.waitForFinished(20000));
        // A crash would give CrashExit; only a normal exit with the expected code passes.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), code);
    }

    // The program opens the file named on its command line, byte for byte:
    // the named file is broken and its look-alike valid, so any other file
    // read would show a title.
    void checkOpensTheNamedFile_data() { AddLookAlikeRows(); }
    void checkOpensTheNamedFile() {
        QFETCH(QString, name);
        QFETCH(QString, other);
        QFETCH(bool, otherPresent);
        QTemporaryDir dir;
        const auto write = [&dir](const QString& file, const QByteArray& bytes) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // A title and a single record line, which the program rejects because records come in
        // sixes.
        write(name, "broken\nq\n");
        // The look-alike holds a title and one complete six-line question, so reading it would
        // succeed and print a title instead of the rejection.
        if (otherPresent) write(other, "title\nq\n1\n2\n3\n4\n5\n");
        QProcess p;
        p.start(DRUBO_PROGRAM, {"--check", dir.filePath(name)});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        // The whole output must be exactly the named path, a tab and the expected rejection
        // message, so output naming any other file fails.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 dir.filePath(name) + "\trejected: line 2: 1 record line, not a multiple of 6 (the question starting here has 1 of its 6 lines)\n");
    }
};

QTEST_MAIN(TestApp)
#include "tst_app_program.moc"
