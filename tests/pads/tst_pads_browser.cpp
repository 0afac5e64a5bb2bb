// A real browser as a pad: headless Chromium (driven by Selenium) opens the
// page on 127.0.0.1, takes Player2's seat and presses the correct answer;
// reloaded, the page comes back as Player2 by itself.
#include "PadServer.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

class TestPadBrowser : public QObject {
  Q_OBJECT

 private slots:
  void player2AnswersFromThePage();
};

void TestPadBrowser::player2AnswersFromThePage() {
  for (const char *tool : {"/usr/bin/chromium", "/usr/bin/chromedriver", "/usr/bin/python3"})
    if (!QFileInfo::exists(QString::fromLatin1(tool))) QSKIP("chromium, chromium-driver or python3 missing");
  {
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import selenium"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0) QSKIP("python3-selenium missing");
  }

  QRandomGenerator random(99);
  PadServer server([] { return qint64(0); }, &random);
  QVERIFY(server.start(0, QHostAddress::LocalHost));
  server.SetPlayers({true, true, true, true}, {"たろう", "はなこ", "じろう", "よしこ"},
                    {QColor("#d83a3a"), QColor("#2f6fd8"), QColor("#2c9c4a"), QColor("#c9a21a")});
  for (int p = 0; p < 4; ++p) server.SetPlayerState(p, 1000, PadPlayerState::Alive);
  const QStringList answers = {"織田信長", "豊臣秀吉", "徳川家康", "明智光秀", "武田信玄"};
  const int correct = 2;
  server.ShowQuestion(12, answers);

  QSignalSpy pressed(&server, &PadServer::answerPressed);
  QSignalSpy taken(&server, &PadServer::seatTaken);
  QSignalSpy connection(&server, &PadServer::seatConnectionChanged);
  QProcess browser;
  browser.setProcessChannelMode(QProcess::ForwardedChannels);
  browser.start("/usr/bin/python3", {QStringLiteral(PAD_BROWSER_SCRIPT), server.joinAddress(QHostAddress::LocalHost),
                                     "2", answers[correct], "880", QStringLiteral(PAD_SHOTS)});
  QVERIFY(pressed.wait(90000));
  QCOMPARE(taken.size(), 1);
  QCOMPARE(taken[0][0].toInt(), 1);
  QCOMPARE(pressed.size(), 1);
  QCOMPARE(pressed[0], QVariantList({1, correct}));
  // The pad shows what the game sends back.
  server.SetPlayerState(1, 880, PadPlayerState::Alive);
  QTRY_VERIFY_WITH_TIMEOUT(browser.state() == QProcess::NotRunning, 60000);  // keeps the server serving
  QCOMPARE(browser.exitStatus(), QProcess::NormalExit);
  QCOMPARE(browser.exitCode(), 0);
  QCOMPARE(pressed.size(), 1);
  // The reloaded page took the seat back with its token; the browser's exit
  // then left it waiting for that token.
  QCOMPARE(taken.size(), 1);
  QCOMPARE(std::count(connection.cbegin(), connection.cend(), QVariantList({1, true})), 2);
  QVERIFY(server.isSeatTaken(1));
}

QTEST_GUILESS_MAIN(TestPadBrowser)
#include "tst_pads_browser.moc"
