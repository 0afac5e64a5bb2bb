// Pads against a real server on 127.0.0.1 through real WebSockets. The
// throttle runs on a fake clock; nothing here waits on the clock.
#include "PadClient.h"
#include "PadLimits.h"
#include "PadProtocol.h"
#include "PadServer.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {
// Zero-based index of the player that init() marks as not entered, and passed to every sync()
// call.
constexpr int kAbsent = 3;  // Player4 is not in these battles
const QStringList kAnswers = {"りんご", "みかん", "ぶどう", "もも", "なし"};
}  // namespace

// init() gives each test a new server on a free port, with three entered players and a clock that
// reads now_.
class TestPadServer : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void joinNeedsTheRoomCode_data();
  void joinNeedsTheRoomCode();
  void joinShowsPlayersAndGivesASeat();
  void onePhonePerPlayer();
  void reconnectWithTokenKeepsThePlayer();
  void hostFreesAPlayer();
  void playerLeavingTheBattleFreesTheSeat();
  void pressesCountOnlyForTheSeatWhileAQuestionIsShown();
  void badMessagesAreDroppedThenTheSocketClosed_data();
  void badMessagesAreDroppedThenTheSocketClosed();
  void hugeMessageClosesTheSocket();
  void floodOfPressesIsThrottled();
  void seventeenthPadIsRefused();
  void manyPadsComingAndGoingStayWelcome();
  void idleConnectionsAreCutButPadsStay();
  void stopClosesEveryPadAndFreesSeats();
  void restartDrawsANewRoomCode();

 private:
  QUrl socketUrl(const QString &room) const;
  std::unique_ptr<PadClient> openPad();
  QString seatPad(PadClient &pad, int player);

  // Fake clock read by the server through the lambda in init(). Tests move it forward by hand.
  qint64 now_ = 0;
  QRandomGenerator random_{12345};
  std::unique_ptr<PadServer> server_;
};

void TestPadServer::init() {
  now_ = 0;
  // The lambda reads now_ at each call, so later changes to now_ reach the server.
  server_ = std::make_unique<PadServer>([this] { return now_; }, &random_);
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
  // Only the first three players are entered, and the fourth is kAbsent.
  server_->SetPlayers({true, true, true, false}, {"たろう", "はなこ", "じろう", "よしこ"},
                      {QColor("#e03030"), QColor("#3060e0"), QColor("#20a040"), QColor("#d0c020")});
}

void TestPadServer::cleanup() { server_.reset(); }

// The socket path is the room code followed by "socket".
QUrl TestPadServer::socketUrl(const QString &room) const {
  return QUrl(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server_->port()).arg(room));
}

// Returns null when the handshake fails.
std::unique_ptr<PadClient> TestPadServer::openPad() {
  auto pad = std::make_unique<PadClient>();
  if (!pad->open(socketUrl(server_->roomCode()))) return nullptr;
  return pad;
}

// join takes a zero-based player, while the seat reply carries a one-based player. For example,
// join(1) must come back with "player": 2. Any mismatch gives an empty token.
QString TestPadServer::seatPad(PadClient &pad, int player) {
  pad.sendText(PadProtocol::join(player));
  const QJsonObject seat = pad.take("seat");
  if (seat.value("player").toInt() != player + 1) return {};
  return seat.value("token").toString();
}

void TestPadServer::joinNeedsTheRoomCode_data() {
  QTest::addColumn<QString>("path");
  QTest::newRow("no room") << "/socket";
  QTest::newRow("wrong room") << "/ZZZZZZ/socket";
  QTest::newRow("room in lower case") << "/<room-lower>/socket";
  QTest::newRow("room without the socket name") << "/<room>/";
  QTest::newRow("room with more after it") << "/<room>/socket/x";
  // A "%" in front of the room code must not match it.
  QTest::newRow("room escaped") << "/%<room>/socket";
}

void TestPadServer::joinNeedsTheRoomCode() {
  QFETCH(QString, path);
  path.replace("<room-lower>", server_->roomCode().toLower()).replace("<room>", server_->roomCode());
  // Refused at the handshake: the socket never opens.
  PadClient pad;
  // The port is followed directly by the row's path.
  QVERIFY(!pad.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server_->port()) + path)));
  // A refused handshake is not counted as a pad.
  QCOMPARE(server_->padCount(), 0);

  auto right = openPad();
  QVERIFY(right);
  // A correct URL still works, and its first message is the player list.
  QVERIFY(!right->take("players").isEmpty());
}

void TestPadServer::joinShowsPlayersAndGivesASeat() {
  QSignalSpy taken(server_.get(), &PadServer::seatTaken);
  auto pad = openPad();
  QVERIFY(pad);
  const QJsonArray players = pad->take("players").value("players").toArray();
  QCOMPARE(players.size(), 3);  // only the entered ones
  // Player numbers in the list are one-based, so entry 1 is player 2.
  QCOMPARE(players[1].toObject().value("player").toInt(), 2);
  QCOMPARE(players[1].toObject().value("name").toString(), QString("はなこ"));
  QCOMPARE(players[1].toObject().value("colour").toString(), QString("#3060e0"));
  QCOMPARE(players[1].toObject().value("taken").toBool(), false);

  // The state is set before the seat is taken and is sent right after the seat reply.
  server_->SetPlayerState(1, 640, PadPlayerState::SittingOut);
  const QString token = seatPad(*pad, 1);
  QCOMPARE(token.size(), PadLimits::kTokenLength);
  const QJsonObject state = pad->take("state");
  QCOMPARE(state.value("vitality").toInt(), 640);
  QCOMPARE(state.value("state").toString(), QString("sittingOut"));
  QCOMPARE(taken.size(), 1);
  QCOMPARE(taken[0][0].toInt(), 1);
  QVERIFY(server_->isSeatTaken(1));
  // Every pad learns the seat is taken.
  auto other = openPad();
  QVERIFY(other);
  // A pad that joins later sees seat 1 already taken.
  QVERIFY(other->take("players").value("players").toArray()[1].toObject().value("taken").toBool());

  // State changes reach the seat's pad only.
  server_->SetPlayerState(1, 300, PadPlayerState::Alive);
  QCOMPARE(pad->take("state").value("vitality").toInt(), 300);
  // After sync, no state message is waiting for the pad that holds no seat.
  QVERIFY(other->sync(kAbsent));
  QVERIFY(other->take("state", 0).isEmpty());
}

void TestPadServer::onePhonePerPlayer() {
  auto first = openPad();
  auto second = openPad();
  QVERIFY(first && second);
  QVERIFY(!seatPad(*first, 1).isEmpty());
  second->sendText(PadProtocol::join(1));
  QCOMPARE(second->take("refused").value("reason").toString(), QString("taken"));
  // A made-up token does not take it either.
  second->sendText(PadProtocol::join(1, "0123456789abcdef"));
  QCOMPARE(second->take("refused").value("reason").toString(), QString("taken"));

  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);
  server_->ShowQuestion(1, kAnswers);
  // Only the press from the seat's pad counts, so the spy sees (1, 4).
  second->sendText(PadProtocol::press(2));
  first->sendText(PadProtocol::press(4));
  QVERIFY(second->sync(kAbsent));
  QVERIFY(first->sync(kAbsent));
  QCOMPARE(pressed.size(), 1);
  QCOMPARE(pressed[0], QVariantList({1, 4}));

  // A pad moving to another player gives up the first one.
  QSignalSpy freed(server_.get(), &PadServer::seatFreed);
  // Moving to player 3 frees player 2's seat, which the second pad then takes.
  QVERIFY(!seatPad(*first, 2).isEmpty());
  QCOMPARE(freed.size(), 1);
  QCOMPARE(freed[0][0].toInt(), 1);
  QVERIFY(!seatPad(*second, 1).isEmpty());
}

void TestPadServer::reconnectWithTokenKeepsThePlayer() {
  auto pad = openPad();
  QVERIFY(pad);
  const QString token = seatPad(*pad, 1);
  QVERIFY(!token.isEmpty());
  QSignalSpy connection(server_.get(), &PadServer::seatConnectionChanged);
  QSignalSpy freed(server_.get(), &PadServer::seatFreed);
  // A dropped connection only marks the seat disconnected, so the seat stays taken.
  pad->drop();
  QTRY_COMPARE(connection.size(), 1);
  QCOMPARE(connection[0], QVariantList({1, false}));
  QVERIFY(server_->isSeatTaken(1));
  QVERIFY(!server_->isSeatConnected(1));

  // Another phone cannot take the waiting seat.
  auto stranger = openPad();
  QVERIFY(stranger);
  stranger->sendText(PadProtocol::join(1));
  // Without the token, the waiting seat is refused as taken.
  QCOMPARE(stranger->take("refused").value("reason").toString(), QString("taken"));

  auto back = openPad();
  QVERIFY(back);
  back->sendText(PadProtocol::join(1, token));
  // The same token is handed back, and the seat is reconnected without being freed.
  QCOMPARE(back->take("seat").value("token").toString(), token);
  QCOMPARE(connection.last(), QVariantList({1, true}));
  QCOMPARE(freed.size(), 0);

  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);
  server_->ShowQuestion(2, kAnswers);
  // The question reaches the reconnected pad.
  QCOMPARE(back->take("question").value("number").toInt(), 2);
  back->sendText(PadProtocol::press(0));
  QTRY_COMPARE(pressed.size(), 1);
  QCOMPARE(pressed[0], QVariantList({1, 0}));

  // The token also takes the seat over from a pad still connected (the old
  // page of a phone that reloaded); the old one is told.
  auto again = openPad();
  QVERIFY(again);
  again->sendText(PadProtocol::join(1, token));
  QVERIFY(!again->take("seat").isEmpty());
  QVERIFY(!back->take("freed").isEmpty());
  // The old page no longer holds the seat, so its press is not counted.
  back->sendText(PadProtocol::press(3));
  QVERIFY(back->sync(kAbsent));
  QCOMPARE(pressed.size(), 1);
}

void TestPadServer::hostFreesAPlayer() {
  auto pad = openPad();
  auto other = openPad();
  QVERIFY(pad && other);
  const QString token = seatPad(*pad, 1);
  QSignalSpy freed(server_.get(), &PadServer::seatFreed);
  // freePlayer emits seatFreed before returning, because the spy is checked at once.
  server_->freePlayer(1);
  QCOMPARE(freed.size(), 1);
  QCOMPARE(freed[0][0].toInt(), 1);
  QVERIFY(!pad->take("freed").isEmpty());
  QVERIFY(!server_->isSeatTaken(1));

  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);
  server_->ShowQuestion(3, kAnswers);
  pad->sendText(PadProtocol::press(1));
  QVERIFY(pad->sync(kAbsent));
  QCOMPARE(pressed.size(), 0);

  // The freed seat is anyone's, and the old token no longer holds it.
  QVERIFY(!seatPad(*other, 1).isEmpty());
  // The old token does not win the seat back from its new holder.
  pad->sendText(PadProtocol::join(1, token));
  QCOMPARE(pad->take("refused").value("reason").toString(), QString("taken"));
}

void TestPadServer::playerLeavingTheBattleFreesTheSeat() {
  auto pad = openPad();
  QVERIFY(pad);
  QVERIFY(!seatPad(*pad, 2).isEmpty());
  QSignalSpy freed(server_.get(), &PadServer::seatFreed);
  // Dropping player 3 from the entries frees that seat, and a later join is refused as absent.
  server_->SetPlayers({true, true, false, false}, {"たろう", "はなこ", "", ""},
                      {Qt::red, Qt::blue, Qt::green, Qt::yellow});
  QCOMPARE(freed.size(), 1);
  QCOMPARE(freed[0][0].toInt(), 2);
  QVERIFY(!pad->take("freed").isEmpty());
  pad->sendText(PadProtocol::join(2));
  QCOMPARE(pad->take("refused").value("reason").toString(), QString("absent"));
}

void TestPadServer::pressesCountOnlyForTheSeatWhileAQuestionIsShown() {
  auto pad = openPad();
  auto idle = openPad();
  QVERIFY(pad && idle);
  QVERIFY(!seatPad(*pad, 0).isEmpty());
  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);

  // A press with no question shown is ignored.
  pad->sendText(PadProtocol::press(0));  // no question yet
  QVERIFY(pad->sync(kAbsent));
  server_->ShowQuestion(7, kAnswers);
  const QJsonObject question = pad->take("question");
  QCOMPARE(question.value("number").toInt(), 7);
  QCOMPARE(question.value("answers").toArray().toVariantList(), QVariantList({"りんご", "みかん", "ぶどう", "もも", "なし"}));
  // A press from a pad with no seat is ignored.
  idle->sendText(PadProtocol::press(0));  // holds no seat
  pad->sendText(PadProtocol::press(4));
  QVERIFY(idle->sync(kAbsent));
  QVERIFY(pad->sync(kAbsent));
  server_->HideQuestion();
  QVERIFY(!pad->take("hide").isEmpty());
  // Ten seconds on the fake clock mean only the hidden question explains why the next press is
  // lost.
  now_ += 10'000;  // the throttle is not what stops the next one
  pad->sendText(PadProtocol::press(2));
  QVERIFY(pad->sync(kAbsent));

  QCOMPARE(pressed.size(), 1);
  // Only the seated pad's press made while question 7 was shown counts.
  QCOMPARE(pressed[0], QVariantList({0, 4}));
}

void TestPadServer::badMessagesAreDroppedThenTheSocketClosed_data() {
  QTest::addColumn<QByteArray>("bad");
  QTest::addColumn<bool>("binary");
  QTest::newRow("not JSON") << QByteArray("press 1") << false;
  QTest::newRow("JSON array") << QByteArray("[\"press\",1]") << false;
  QTest::newRow("unknown type") << QByteArray(R"({"type":"shout"})") << false;
  // Raw answer numbers 0 and 6 lie outside what the server accepts, as do a fraction and a string.
  QTest::newRow("answer 0") << QByteArray(R"({"type":"press","answer":0})") << false;
  QTest::newRow("answer 6") << QByteArray(R"({"type":"press","answer":6})") << false;
  QTest::newRow("answer 2.5") << QByteArray(R"({"type":"press","answer":2.5})") << false;
  QTest::newRow("answer as text") << QByteArray(R"({"type":"press","answer":"2"})") << false;
  QTest::newRow("player 5") << QByteArray(R"({"type":"join","player":5})") << false;
  QTest::newRow("token not hex") << QByteArray(R"({"type":"join","player":1,"token":"../../etc/passwd0"})") << false;
  // The message is built longer, then cut to exactly 257 bytes, so it is also left unterminated.
  QTest::newRow("257 bytes") << (QByteArray(R"({"type":"press","answer":1,"x":")") + QByteArray(257, 'a') + "\"}").left(257)
                             << false;
  // This is 32 + 80×3 + 2 = 274 bytes in UTF-8 but only 114 characters, and it must be dropped
  // like the others.
  QTest::newRow("256 bytes of kana padding")
      << (QByteArray(R"({"type":"press","answer":1,"x":")") + QString(80, QChar(0x3042)).toUtf8() + "\"}") << false;
  QTest::newRow("binary") << QByteArray("\x01\x02") << true;
}

void TestPadServer::badMessagesAreDroppedThenTheSocketClosed() {
  QFETCH(QByteArray, bad);
  QFETCH(bool, binary);
  auto pad = openPad();
  QVERIFY(pad);
  QVERIFY(!seatPad(*pad, 0).isEmpty());
  server_->ShowQuestion(1, kAnswers);
  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);
  // Sends the row's bytes as a binary or a text frame.
  auto sendBad = [&] { binary ? pad->sendBinary(bad) : pad->sendText(bad); };

  // One bad message fewer than the limit: if the limit were 5, four are sent, the good press still
  // counts, and the fifth closes the socket.
  for (int i = 1; i < PadLimits::kMaxBadMessages; ++i) sendBad();
  pad->sendText(PadProtocol::press(1));
  QVERIFY(pad->sync(kAbsent));  // dropped, the pad still works
  QCOMPARE(pressed.size(), 1);
  sendBad();
  QCOMPARE(pad->waitClosed(), int(PadLimits::kCloseBadMessages));
  QTRY_COMPARE(server_->padCount(), 0);
  QCOMPARE(pressed.size(), 1);
  // A close for bad messages keeps the seat.
  QVERIFY(server_->isSeatTaken(0));  // the phone can come back with its token
}

void TestPadServer::hugeMessageClosesTheSocket() {
  auto pad = openPad();
  QVERIFY(pad);
  // A 1 MiB text frame, where only a positive close code is required.
  pad->sendText(QByteArray(1 << 20, 'x'));
  QVERIFY(pad->waitClosed() > 0);
  QTRY_COMPARE(server_->padCount(), 0);
  // The server still accepts a new pad afterwards.
  QVERIFY(openPad());
}

void TestPadServer::floodOfPressesIsThrottled() {
  auto flood = openPad();
  auto calm = openPad();
  QVERIFY(flood && calm);
  QVERIFY(!seatPad(*flood, 0).isEmpty());
  QVERIFY(!seatPad(*calm, 1).isEmpty());
  server_->ShowQuestion(1, kAnswers);
  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);

  // A thousand presses in one second: ten blocks of a hundred, 100 ms apart
  // on the clock, so the last block is sent 900 ms after the first.
  for (int block = 0; block < 10; ++block) {
    if (block > 0) now_ += 100;
    // Cycles through every answer number.
    for (int i = 0; i < 100; ++i) flood->sendText(PadProtocol::press(i % PadLimits::kAnswers));
    QVERIFY(flood->sync(kAbsent));
  }
  QVERIFY(flood->isOpen());  // presses are protocol messages, only held back
  // The burst plus one refill for each full refill period in the 900 ms. If the burst were 5 and
  // the refill 100 ms, this gives 5 + 9 = 14.
  const int expected = PadLimits::kPressBurst + 900 / PadLimits::kPressRefillMs;
  QCOMPARE(pressed.size(), expected);
  // Every counted press comes from the flooding pad's player 0.
  for (const auto &p : pressed) QCOMPARE(p[0].toInt(), 0);

  // The other pad's own bucket is untouched.
  calm->sendText(PadProtocol::press(3));
  // The calm pad's press gets through at once despite the flood.
  QTRY_COMPARE(pressed.size(), expected + 1);
  QCOMPARE(pressed.last(), QVariantList({1, 3}));
}

void TestPadServer::seventeenthPadIsRefused() {
  QSignalSpy count(server_.get(), &PadServer::padCountChanged);
  std::vector<std::unique_ptr<PadClient>> pads;
  // Fills every pad place, and each pad gets its player list.
  for (int i = 0; i < PadLimits::kMaxPads; ++i) {
    pads.push_back(openPad());
    QVERIFY(pads.back());
    QVERIFY(!pads.back()->take("players").isEmpty());
  }
  QCOMPARE(server_->padCount(), PadLimits::kMaxPads);
  PadClient extra;
  // The open result is ignored, since the server may accept the handshake and then close with
  // kCloseFull.
  extra.open(socketUrl(server_->roomCode()));
  QCOMPARE(extra.waitClosed(), int(PadLimits::kCloseFull));
  QCOMPARE(server_->padCount(), PadLimits::kMaxPads);
  // The last count change reports the full number, not one more.
  QCOMPARE(count.last()[0].toInt(), PadLimits::kMaxPads);

  // Closing one pad frees a place for a newcomer.
  pads.front()->socket().close();
  QTRY_COMPARE(server_->padCount(), PadLimits::kMaxPads - 1);
  auto late = openPad();
  QVERIFY(late);
  QVERIFY(!late->take("players").isEmpty());
}

void TestPadServer::manyPadsComingAndGoingStayWelcome() {
  // Far more pads over an evening than can be open at once.
  for (int i = 0; i < PadLimits::kMaxTcpConnections + PadLimits::kMaxPads; ++i) {
    auto pad = openPad();
    QVERIFY2(pad, qPrintable(QString::number(i)));
    pad->socket().close();
    QTRY_COMPARE(server_->padCount(), 0);
  }
}

void TestPadServer::idleConnectionsAreCutButPadsStay() {
  constexpr int kDeadlineMs = 1500;
  // The server is started again after the deadline is set, and the test relies on that run using
  // 1500 ms.
  server_->setHttpDeadlineMs(kDeadlineMs);
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
  auto pad = openPad();
  QVERIFY(pad);
  QVERIFY(!seatPad(*pad, 0).isEmpty());
  // Every other place taken by connections that never send a request.
  std::vector<std::unique_ptr<QTcpSocket>> idle;
  // Together with the pad's own connection, these fill every TCP place.
  for (int i = 0; i < PadLimits::kMaxTcpConnections - 1; ++i) {
    idle.push_back(std::make_unique<QTcpSocket>());
    idle.back()->connectToHost(QHostAddress::LocalHost, server_->port());
  }
  for (auto &socket : idle) QTRY_COMPARE(socket->state(), QAbstractSocket::ConnectedState);
  PadClient late;
  // With every place taken, a new handshake fails.
  QVERIFY(!late.open(socketUrl(server_->roomCode())));  // no place left
  // Past the deadline they are cut; the pad is not.
  for (auto &socket : idle)
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 5000);
  // Once the idle ones are cut, a new pad gets in.
  QVERIFY(late.open(socketUrl(server_->roomCode())));
  // The seated pad survived the cut and its press still counts.
  QVERIFY(pad->isOpen());
  server_->ShowQuestion(1, kAnswers);
  QSignalSpy pressed(server_.get(), &PadServer::answerPressed);
  pad->sendText(PadProtocol::press(2));
  QTRY_COMPARE(pressed.size(), 1);
}

void TestPadServer::stopClosesEveryPadAndFreesSeats() {
  auto pad = openPad();
  QVERIFY(pad);
  QVERIFY(!seatPad(*pad, 1).isEmpty());
  QSignalSpy freed(server_.get(), &PadServer::seatFreed);
  // The port is kept from before stop() to show nothing listens on it afterwards.
  const quint16 port = server_->port();
  server_->stop();
  QVERIFY(!server_->isRunning());
  QCOMPARE(pad->waitClosed(), int(PadLimits::kCloseStopped));
  QCOMPARE(freed.size(), 1);
  QVERIFY(!server_->isSeatTaken(1));
  PadClient late;
  // Any room code would do, because the handshake must fail with no listener.
  QVERIFY(!late.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/x/socket").arg(port))));
}

void TestPadServer::restartDrawsANewRoomCode() {
  const QString first = server_->roomCode();
  QCOMPARE(first.size(), PadLimits::kRoomCodeLength);
  // start() on a running server draws a new code.
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
  QVERIFY(server_->roomCode() != first);
  PadClient old;
  // The first code no longer opens a socket.
  QVERIFY(!old.open(socketUrl(first)));
  QVERIFY(server_->joinAddress().endsWith(QLatin1Char('/') + server_->roomCode() + QLatin1Char('/')));
  QVERIFY(server_->joinAddress().startsWith("http://"));
}

QTEST_GUILESS_MAIN(TestPadServer)
#include "tst_pads_server.moc"
