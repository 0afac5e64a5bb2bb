// The answer pads playing a battle: a real battle window (offscreen) on a
// fake clock, a real pad server on 127.0.0.1 and pads on real WebSockets.
// Ticks run only when the test moves the clock; the waits here are for
// messages crossing the sockets.
#include "BattleEngine.h"
#include "Cp932.h"
#include "PadClient.h"
#include "PadProtocol.h"
#include "PadServer.h"
#include "QtBattleHost.h"
#include "QuizSlots.h"
#include "TForm_Game.h"
#include "FakeClock.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kAbsent = 3;  // Player4 is not in these battles

}  // namespace

class TestPadBattle : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void seatsOfferedAreTheHumanPlayers();
  void pressIsThatPlayersAnswer_data();
  void pressIsThatPlayersAnswer();
  void pressWithNoQuestionShownDoesNothing();
  void pressWhileAMessageBoxIsOpenIsLost();
  void statesFollowTheBattle();
  void nothingSentWhenNothingChanged();
  void padsKeepTheirSeatsAfterTheBattle();
  void browserAnswersInTheBattle();

 private:
  void startBattle(const TGameSettings &settings);
  // Ticks on the fake clock until the rules open a question for answers.
  bool tickToQuestion();
  std::unique_ptr<PadClient> seatedPad(int player);
  BattleEngine &engine() { return host_->Engine(); }

  QTemporaryDir dir_;
  QuizSlots questions_;
  TGameSettings threePlayers_;
  QRandomGenerator random_{4242};
  std::unique_ptr<PadServer> server_;
  QPointer<TForm_Game> window_;
  QtBattleHost *host_ = nullptr;
  FakeClock clock_;
};

void TestPadBattle::initTestCase() {
  QVERIFY(dir_.isValid());
  UseExampleQuizFile(dir_.filePath(QStringLiteral("geo.txt")), questions_);
  threePlayers_.Player[kAbsent].Entry = false;
  threePlayers_.Player[1].Name = "はなこ";
}

void TestPadBattle::init() {
  // The throttle reads the battle's fake clock.
  server_ = std::make_unique<PadServer>([this] { return qint64(clock_.now); }, &random_);
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
}

void TestPadBattle::cleanup() {
  if (window_) {
    host_->SetClock(nullptr);
    delete window_.data();
  }
  server_.reset();
}

void TestPadBattle::startBattle(const TGameSettings &settings) {
  clock_.now = 0;
  window_ = new TForm_Game(settings, questions_.Slots, nullptr, server_.get());
  host_ = window_->findChild<QtBattleHost *>();
  QVERIFY(host_);
  host_->SetClock(&clock_);
}

bool TestPadBattle::tickToQuestion() {
  for (int i = 0; i < 2000 && engine().Tag != AnswerState::Answering; ++i) {
    clock_.now += 51;
    host_->OnTickTimer();
  }
  return engine().Tag == AnswerState::Answering;
}

std::unique_ptr<PadClient> TestPadBattle::seatedPad(int player) {
  auto pad = std::make_unique<PadClient>();
  const QUrl url(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server_->port()).arg(server_->roomCode()));
  if (!pad->open(url)) return nullptr;
  pad->sendText(PadProtocol::join(player));
  if (pad->take("seat").value("player").toInt() != player + 1) return nullptr;
  // What a new seat is told of the screen is not under test.
  if (!pad->sync(kAbsent)) return nullptr;
  for (const char *type : {"hide", "question", "state"})
    while (!pad->take(type, 0).isEmpty()) {
    }
  return pad;
}

void TestPadBattle::seatsOfferedAreTheHumanPlayers() {
  TGameSettings settings = threePlayers_;
  settings.Player[2].Com = true;
  startBattle(settings);
  auto pad = std::make_unique<PadClient>();
  QVERIFY(pad->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server_->port()).arg(server_->roomCode()))));
  const QJsonArray players = pad->take("players").value("players").toArray();
  QCOMPARE(players.size(), 2);
  QCOMPARE(players[0].toObject().value("name").toString(), QStringLiteral("Player1"));
  QCOMPARE(players[1].toObject().value("player").toInt(), 2);
  QCOMPARE(players[1].toObject().value("name").toString(), QStringLiteral("はなこ"));
  // The computer's seat and an absent player's are not to be had.
  pad->sendText(PadProtocol::join(2));
  QCOMPARE(pad->take("refused").value("reason").toString(), QStringLiteral("absent"));
  pad->sendText(PadProtocol::join(kAbsent));
  QCOMPARE(pad->take("refused").value("reason").toString(), QStringLiteral("absent"));
}

void TestPadBattle::pressIsThatPlayersAnswer_data() {
  QTest::addColumn<bool>("correct");
  QTest::newRow("correct") << true;
  QTest::newRow("wrong") << false;
}

void TestPadBattle::pressIsThatPlayersAnswer() {
  QFETCH(bool, correct);
  startBattle(threePlayers_);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QVERIFY(tickToQuestion());
  const QJsonObject question = pad->take("question");
  QCOMPARE(question.value("number").toInt(), int(engine().QuizNumber));
  const QJsonArray answers = question.value("answers").toArray();
  QCOMPARE(answers.size(), 5);
  for (int i = 0; i < 5; ++i)
    QCOMPARE(answers[i].toString(), QString::fromStdString(Cp932ToUtf8(engine().AnswerText[i])));
  const int line = correct ? engine().CorrectAnswer : (engine().CorrectAnswer + 1) % 5;
  pad->sendText(PadProtocol::press(line));
  QTRY_COMPARE(int(engine().Player[1].AnswerCount), 1);
  QCOMPARE(int(engine().Player[1].CorrectCount), correct ? 1 : 0);
  QCOMPARE(engine().Player[1].Combo, int16_t(correct ? 1 : 0));
  for (int other : {0, 2}) QCOMPARE(int(engine().Player[other].AnswerCount), 0);
  // A correct answer closes the question on the pads; a wrong one leaves it
  // to the others.
  QVERIFY(pad->sync(kAbsent));
  QCOMPARE(pad->take("hide", 0).isEmpty(), !correct);
  // A second press of the same player counts for nothing, as a second key would.
  pad->sendText(PadProtocol::press((line + 2) % 5));
  QVERIFY(pad->sync(kAbsent));
  QCOMPARE(int(engine().Player[1].AnswerCount), 1);
}

void TestPadBattle::pressWithNoQuestionShownDoesNothing() {
  startBattle(threePlayers_);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  for (int i = 0; i < 3; ++i) {
    clock_.now += 51;
    host_->OnTickTimer();
  }
  QVERIFY(engine().Tag != AnswerState::Answering);
  for (int line = 0; line < 5; ++line) {
    clock_.now += 1000;  // not throttled
    pad->sendText(PadProtocol::press(line));
    QVERIFY(pad->sync(kAbsent));
  }
  QVERIFY(pad->sync(kAbsent));
  QVERIFY(tickToQuestion());
  // Nothing was kept back for the question either.
  QVERIFY(pad->sync(kAbsent));
  for (int p = 0; p < 3; ++p) QCOMPARE(int(engine().Player[p].AnswerCount), 0);
}

// A message box of the battle takes the keys while it is open; a pad's
// press then is lost as a key would be, and the rules are not entered.
void TestPadBattle::pressWhileAMessageBoxIsOpenIsLost() {
  startBattle(threePlayers_);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QVERIFY(tickToQuestion());
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Drubo for Win"), QStringLiteral("…"), QMessageBox::Ok,
                  window_);
  bool synced = false;
  QTimer::singleShot(0, &box, [&] {
    clock_.now += 1000;
    pad->sendText(PadProtocol::press(engine().CorrectAnswer));
    synced = pad->sync(kAbsent);
    box.accept();
  });
  box.exec();
  QVERIFY(synced);
  QCOMPARE(int(engine().Player[1].AnswerCount), 0);
  clock_.now += 1000;
  pad->sendText(PadProtocol::press(engine().CorrectAnswer));
  QTRY_COMPARE(int(engine().Player[1].CorrectCount), 1);
}

void TestPadBattle::statesFollowTheBattle() {
  TGameSettings settings = threePlayers_;
  settings.WrongSkip = true;
  startBattle(settings);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QVERIFY(tickToQuestion());
  QCOMPARE(pad->take("question").value("number").toInt(), 1);
  // The pad's last state is the bar as filled.
  QJsonObject last;
  for (QJsonObject s; !(s = pad->take("state", 300)).isEmpty();) last = s;
  QCOMPARE(last.value("player").toInt(), 2);
  QCOMPARE(last.value("vitality").toInt(), int(engine().Player[1].Vitality));
  QVERIFY(engine().Player[1].Vitality > 0);
  QCOMPARE(last.value("state").toString(), QStringLiteral("alive"));

  // A wrong answer with "sit out after a wrong answer": the next question
  // comes with Player2 sitting out, and the one after with Player2 back.
  pad->sendText(PadProtocol::press((engine().CorrectAnswer + 1) % 5));
  QTRY_COMPARE(int(engine().Player[1].AnswerCount), 1);
  host_->PressAnswer(0, engine().CorrectAnswer);
  QVERIFY(pad->take("hide").value("type").toString() == QStringLiteral("hide"));
  QVERIFY(tickToQuestion());
  QCOMPARE(pad->take("question").value("number").toInt(), 2);
  for (QJsonObject s; !(s = pad->take("state", 300)).isEmpty();) last = s;
  QCOMPARE(last.value("state").toString(), QStringLiteral("sittingOut"));
  QCOMPARE(last.value("vitality").toInt(), int(engine().Player[1].Vitality));
  // A press while sitting out is not an answer.
  pad->sendText(PadProtocol::press(engine().CorrectAnswer));
  QVERIFY(pad->sync(kAbsent));
  QCOMPARE(int(engine().Player[1].AnswerCount), 1);
  host_->PressAnswer(0, engine().CorrectAnswer);
  QCOMPARE(pad->take("hide").value("type").toString(), QStringLiteral("hide"));
  QVERIFY(tickToQuestion());
  for (QJsonObject s; !(s = pad->take("state", 300)).isEmpty();) last = s;
  QCOMPARE(last.value("state").toString(), QStringLiteral("alive"));

  // Out of the round: told as out with no vitality.
  engine().Player[1].Vitality = 0;
  engine().Player[1].Dead = true;
  emit host_->stepped();
  last = pad->take("state");
  QCOMPARE(last.value("vitality").toInt(), 0);
  QCOMPARE(last.value("state").toString(), QStringLiteral("out"));
}

void TestPadBattle::nothingSentWhenNothingChanged() {
  startBattle(threePlayers_);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QVERIFY(tickToQuestion());
  QVERIFY(pad->sync(kAbsent));
  while (!pad->take("state", 0).isEmpty()) {
  }
  QVERIFY(!pad->take("question", 0).isEmpty());
  // The countdown's ticks change no vitality and no standing.
  for (int i = 0; i < 20; ++i) {
    clock_.now += 51;
    host_->OnTickTimer();
  }
  QCOMPARE(engine().Tag, AnswerState::Answering);
  QVERIFY(pad->sync(kAbsent));
  QVERIFY(pad->take("state", 0).isEmpty());
  QVERIFY(pad->take("question", 0).isEmpty());
  QVERIFY(pad->take("hide", 0).isEmpty());
}

void TestPadBattle::padsKeepTheirSeatsAfterTheBattle() {
  startBattle(threePlayers_);
  auto pad = seatedPad(1);
  QVERIFY(pad);
  QVERIFY(tickToQuestion());
  QVERIFY(!pad->take("question").isEmpty());
  window_->close();
  QCOMPARE(pad->take("hide").value("type").toString(), QStringLiteral("hide"));
  QTRY_VERIFY(!window_);
  QVERIFY(server_->isSeatTaken(1));
  // The next battle is played by the same pad, without joining again.
  startBattle(threePlayers_);
  QVERIFY(tickToQuestion());
  QVERIFY(!pad->take("question").isEmpty());
  pad->sendText(PadProtocol::press(engine().CorrectAnswer));
  QTRY_COMPARE(int(engine().Player[1].CorrectCount), 1);
}

// A real browser (headless Chromium through Selenium, at a phone's size)
// opens the join address, takes Player2's seat and presses the correct
// answer's button while the battle waits for answers: the rules judge it as
// Player2's correct answer.
void TestPadBattle::browserAnswersInTheBattle() {
  for (const char *tool : {"/usr/bin/chromium", "/usr/bin/chromedriver", "/usr/bin/python3"})
    if (!QFileInfo::exists(QString::fromLatin1(tool))) QSKIP("chromium, chromium-driver or python3 missing");
  {
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import selenium"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0) QSKIP("python3-selenium missing");
  }
  startBattle(threePlayers_);
  QVERIFY(tickToQuestion());
  const QString correct = QString::fromStdString(Cp932ToUtf8(engine().AnswerText[engine().CorrectAnswer]));
  QProcess browser;
  browser.setProcessChannelMode(QProcess::ForwardedChannels);
  browser.start("/usr/bin/python3", {QStringLiteral(PAD_BROWSER_SCRIPT), server_->joinAddress(QHostAddress::LocalHost),
                                     "2", correct, "-", QStringLiteral(PAD_SHOTS)});
  // The clock stands still: the question stays open until the press comes.
  QTRY_VERIFY_WITH_TIMEOUT(engine().Player[1].AnswerCount == 1, 90000);
  QCOMPARE(int(engine().Player[1].CorrectCount), 1);
  QCOMPARE(engine().Parameter.gamemode, Phase::AfterCorrect);
  for (int other : {0, 2}) QCOMPARE(int(engine().Player[other].AnswerCount), 0);
  QTRY_VERIFY_WITH_TIMEOUT(browser.state() == QProcess::NotRunning, 60000);
  QCOMPARE(browser.exitCode(), 0);
  // The reloaded page came back as Player2 and pressed nothing more.
  QCOMPARE(int(engine().Player[1].AnswerCount), 1);
  QVERIFY(server_->isSeatTaken(1));
}

QTEST_MAIN(TestPadBattle)
#include "tst_pads_battle.moc"
