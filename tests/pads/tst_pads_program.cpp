// `drubo --pads[=PORT]` as a player starts it: the join address on standard
// output, a bad port refused before any window opens.
#include "PadClient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

// Runs the built program as a child process from the DRUBO_PROGRAM path and judges it only by exit
// code, standard output and standard error.
class TestPadProgram : public QObject {
  Q_OBJECT

 private slots:
  void badPortIsRefused_data();
  void badPortIsRefused();
  void joinAddressIsPrinted_data();
  void joinAddressIsPrinted();
};

// Each row is a port that must be refused: letters, empty, 0, above 65535, negative, or trailing
// letters after --fullscreen.
void TestPadProgram::badPortIsRefused_data() {
  QTest::addColumn<QStringList>("args");
  QTest::newRow("letters") << QStringList{"--pads=abc"};
  QTest::newRow("empty") << QStringList{"--pads="};
  QTest::newRow("zero") << QStringList{"--pads=0"};
  QTest::newRow("too big") << QStringList{"--pads=65536"};
  QTest::newRow("negative") << QStringList{"--pads=-1"};
  QTest::newRow("with full screen") << QStringList{"--fullscreen", "--pads=80a"};
}

void TestPadProgram::badPortIsRefused() {
  QFETCH(QStringList, args);
  QProcess drubo;
  // No display at all: a window would fail to open rather than pass unseen.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  drubo.setProcessEnvironment(env);
  drubo.start(QStringLiteral(DRUBO_PROGRAM), args);
  QVERIFY(drubo.waitForFinished(30000));
  QCOMPARE(drubo.exitStatus(), QProcess::NormalExit);
  // A refused port gives exit code 2 and a message naming the port number on standard error, with
  // nothing on standard output.
  QCOMPARE(drubo.exitCode(), 2);
  const QString err = QString::fromUtf8(drubo.readAllStandardError());
  QVERIFY2(err.contains(QStringLiteral("ポート番号")), qPrintable(err));
  QVERIFY(drubo.readAllStandardOutput().isEmpty());
}

// --pads is placed alone, after --fullscreen, or before it, and each order must print the address.
void TestPadProgram::joinAddressIsPrinted_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QStringList>("after");
  QTest::newRow("alone") << QStringList{} << QStringList{};
  QTest::newRow("after full screen") << QStringList{"--fullscreen"} << QStringList{};
  QTest::newRow("before full screen") << QStringList{} << QStringList{"--fullscreen"};
}

void TestPadProgram::joinAddressIsPrinted() {
  QFETCH(QStringList, before);
  QFETCH(QStringList, after);
  quint16 port = 0;
  {
    // Port 0 gets a free port from the system. The probe closes when the block ends so the program
    // can bind that port.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::AnyIPv4, 0));
    port = probe.serverPort();
  }
  QProcess drubo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // HOME points at a temporary folder, so the program's data folder starts out empty.
  env.insert("HOME", QDir::tempPath() + "/tst_pads_program_home");  // a fresh data folder
  drubo.setProcessEnvironment(env);
  drubo.start(QStringLiteral(DRUBO_PROGRAM), before + QStringList{QStringLiteral("--pads=%1").arg(port)} + after);
  // Waits for one whole line, or for the program to exit. After an exit the line is empty and the
  // match below fails, printing it.
  QTRY_VERIFY_WITH_TIMEOUT(drubo.canReadLine() || drubo.state() == QProcess::NotRunning, 30000);
  const QString line = QString::fromUtf8(drubo.readLine()).trimmed();
  // An IPv4 address, the chosen port, and a six-character code from A to Z and 2 to 9, ending with
  // a slash.
  const QRegularExpression address(QStringLiteral("^http://([0-9.]+):%1/([A-Z2-9]{6})/$").arg(port));
  const QRegularExpressionMatch match = address.match(line);
  QVERIFY2(match.hasMatch(), qPrintable(line));
  // The printed code lets a pad in on this machine.
  PadClient pad;
  QVERIFY(pad.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(port).arg(match.captured(2)))));
  QVERIFY(!pad.take("players").isEmpty());
  // The program keeps serving, so it is killed and then reaped.
  drubo.kill();
  QVERIFY(drubo.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestPadProgram)
#include "tst_pads_program.moc"
