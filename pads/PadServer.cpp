/*
 * Runs the answer-pad service. start binds an HTTP server to a capped TCP listener and picks a
 * random room code. Sockets that reach the room's socket path become Pad entries keyed by an
 * increasing id, which is also the connection number PadSeats stores. Each pad's messages go
 * through onMessage to onJoin or onPress, with seat rules in PadSeats and press limits in each
 * pad's PadThrottle. The battle side pushes players, questions and states in, hears back through
 * the seat and answer signals, and stop, which start also calls first, frees every seat.
 */
#include "PadServer.h"

#include "PadHttpServer.h"
#include "PadProtocol.h"
#include "PadTcpServer.h"
#include "PadThrottle.h"

#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <chrono>

// The pad page lives in a static library's resources; the linker drops them
// unless something refers to them.
static void initPadResources() { Q_INIT_RESOURCE(pads); }

namespace {

// A closing socket that never answers the close is cut after this long.
constexpr int kCloseGraceMs = 2000;

// A monotonic clock, so throttle refills do not jump with wall-clock changes.
qint64 steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isPrivateIPv4(quint32 a) {
  return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u);
}

}  // namespace

// One open pad socket with its own press bucket and bad-message count, owned by pads_.
struct PadServer::Pad {
  Pad(int id, std::unique_ptr<QWebSocket> socket, qint64 now)
      : id(id), socket(std::move(socket)), throttle(PadLimits::kPressBurst, PadLimits::kPressRefillMs, now) {}
  int id;
  std::unique_ptr<QWebSocket> socket;
  PadThrottle throttle;
  int badMessages = 0;
};

PadServer::PadServer(QObject *parent) : PadServer(steadyMs, QRandomGenerator::system(), parent) {}

// Tests can pass their own clock and random source. Seat tokens are drawn from the 16 lowercase
// hex digits, the only form parse accepts.
PadServer::PadServer(Clock clock, QRandomGenerator *random, QObject *parent)
    : QObject(parent),
      clock_(std::move(clock)),
      random_(random),
      seats_([this] { return randomText("0123456789abcdef", 16, PadLimits::kTokenLength); }) {
  initPadResources();
}

PadServer::~PadServer() { stop(); }

bool PadServer::start(quint16 port, const QHostAddress &listenOn) {
  stop();
  auto *http = new PadHttpServer(this);
  // The listener gets a predicate that recognises connections already upgraded to pad sockets. On
  // listen failure, deleting http is the only cleanup.
  auto *tcp = new PadTcpServer(PadLimits::kMaxTcpConnections, httpDeadlineMs_,
                               [this](const QTcpSocket &socket) { return isPadSocket(socket); }, http);
  if (!tcp->listen(listenOn, port)) {
    delete http;
    return false;
  }
  http->bind(tcp);
  connect(http, &PadHttpServer::newWebSocketConnection, this, &PadServer::onNewSocket);
  http_ = http;
  tcp_ = tcp;
  // serverPort reports the port actually bound, which differs from the argument when port 0 was
  // asked for.
  port_ = tcp->serverPort();
  // sizeof counts the terminating NUL, hence the -1, leaving the 31 letters and digits.
  room_ = randomText(PadLimits::kRoomAlphabet, sizeof PadLimits::kRoomAlphabet - 1, PadLimits::kRoomCodeLength);
  http->setRoomCode(room_);
  return true;
}

void PadServer::stop() {
  const bool hadPads = !pads_.empty();
  // pads_ is emptied before any socket closes. Each socket is first cut off from this object's
  // slots, so onDisconnected never runs for it.
  auto pads = std::move(pads_);
  pads_.clear();
  for (auto &[id, pad] : pads) {
    pad->socket->disconnect(this);
    closeSocket(std::move(pad->socket), PadLimits::kCloseStopped, QStringLiteral("stopped"));
  }
  // Each taken seat, including one waiting for its token, is freed and reported.
  for (int p = 0; p < PadLimits::kPlayers; ++p) {
    if (!seats_.isTaken(p)) continue;
    seats_.free(p);
    emit seatFreed(p);
  }
  delete http_;  // also the listening socket and any page loads in flight
  tcp_ = nullptr;
  port_ = 0;
  room_.clear();
  // padCountChanged(0) is raised only if there were pads to drop.
  if (hadPads) emit padCountChanged(0);
}

bool PadServer::isRunning() const { return http_ != nullptr; }

QString PadServer::joinAddress() const { return joinAddress(lanAddress()); }

QString PadServer::joinAddress(const QHostAddress &host) const {
  if (!isRunning()) return {};
  // Host, port and room, ending in a slash so the page opens without the redirect.
  return QStringLiteral("http://%1:%2/%3/").arg(host.toString()).arg(port_).arg(room_);
}

QHostAddress PadServer::lanAddress() {
  // Prefers a private IPv4 address of an up, running, non-loopback interface, then the first other
  // IPv4 address, and falls back to 127.0.0.1.
  QHostAddress other;
  for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        (flags & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback()) continue;
      if (isPrivateIPv4(ip.toIPv4Address())) return ip;
      if (other.isNull()) other = ip;
    }
  }
  return other.isNull() ? QHostAddress(QHostAddress::LocalHost) : other;
}

void PadServer::SetPlayers(const QList<bool> &entered, const QStringList &names, const QList<QColor> &colours) {
  std::array<bool, PadLimits::kPlayers> in{};
  for (int p = 0; p < PadLimits::kPlayers; ++p) {
    // Lists shorter than four leave the rest not entered, unnamed and grey.
    in[p] = p < entered.size() && entered[p];
    players_[p].name = p < names.size() ? names[p] : QString();
    players_[p].colour = p < colours.size() ? colours[p] : QColor(Qt::gray);
  }
  // Holders are read before setEntered clears the connections of freed seats, so those pads can
  // still be told.
  std::array<int, PadLimits::kPlayers> holders{};
  for (int p = 0; p < PadLimits::kPlayers; ++p) holders[p] = seats_.connectionOf(p);
  const unsigned freed = seats_.setEntered(in);
  for (int p = 0; p < PadLimits::kPlayers; ++p) {
    if (!(freed & (1u << p))) continue;
    if (Pad *pad = padById(holders[p])) send(pad->socket.get(), PadProtocol::freed());
    emit seatFreed(p);
  }
  broadcast(playersMessage());
}

void PadServer::ShowQuestion(int number, const QStringList &answers) {
  questionShown_ = true;
  questionNumber_ = number;
  // Answers are cut or padded with empty strings to exactly five, one per button.
  answers_ = answers.mid(0, PadLimits::kAnswers);
  while (answers_.size() < PadLimits::kAnswers) answers_.append(QString());
  broadcast(PadProtocol::question(questionNumber_, answers_));
}

void PadServer::HideQuestion() {
  questionShown_ = false;
  broadcast(PadProtocol::hide());
}

void PadServer::SetPlayerState(int player, int vitality, PadPlayerState state) {
  if (player < 0 || player >= PadLimits::kPlayers) return;
  players_[player].vitality = vitality;
  players_[player].state = state;
  // Only the player's own pad hears the state; the values are also kept for sendSeatView.
  sendToPlayer(player, PadProtocol::state(player, vitality, state));
}

void PadServer::freePlayer(int player) {
  if (!seats_.isTaken(player)) return;
  const int holder = seats_.free(player);
  if (Pad *pad = padById(holder)) send(pad->socket.get(), PadProtocol::freed());
  emit seatFreed(player);
  broadcast(playersMessage());
}

void PadServer::onNewSocket() {
  // Drains every pending socket, stopping if the server has been stopped.
  while (http_ && http_->hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
    if (!socket) continue;
    // Any socket not on this room's socket path is closed with the wrong-room code.
    if (socket->requestUrl().path(QUrl::FullyEncoded) != QLatin1Char('/') + room_ + QLatin1String("/socket")) {
      closeSocket(std::move(socket), PadLimits::kCloseWrongRoom, QStringLiteral("room"));
      continue;
    }
    if (padCount() >= PadLimits::kMaxPads) {
      closeSocket(std::move(socket), PadLimits::kCloseFull, QStringLiteral("full"));
      continue;
    }
    // A frame or message above the hard limit closes the socket in the WebSocket layer before it
    // is buffered; the smaller limit is checked in onMessage.
    socket->setMaxAllowedIncomingFrameSize(PadLimits::kHardMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(PadLimits::kHardMessageBytes);
    const int id = nextPadId_++;
    auto pad = std::make_unique<Pad>(id, std::move(socket), clock_());
    QWebSocket *raw = pad->socket.get();
    Pad *padRaw = pad.get();
    // The lambdas hold a raw Pad pointer. onDisconnected and stop disconnect the socket from this
    // object before the Pad is destroyed.
    connect(raw, &QWebSocket::textMessageReceived, this, [this, padRaw](const QString &text) { onMessage(*padRaw, text); });
    connect(raw, &QWebSocket::binaryMessageReceived, this, [this, padRaw](const QByteArray &) { onBadMessage(*padRaw); });
    connect(raw, &QWebSocket::disconnected, this, [this, id] { onDisconnected(id); });
    pads_.emplace(id, std::move(pad));
    // A new pad gets the roster and any question on screen before it takes a seat.
    send(raw, playersMessage());
    if (questionShown_) send(raw, PadProtocol::question(questionNumber_, answers_));
    emit padCountChanged(padCount());
  }
}

void PadServer::onMessage(Pad &pad, const QString &text) {
  // UTF-8 never takes fewer bytes than UTF-16 code units: a long text is
  // refused before it is converted.
  if (text.size() > PadLimits::kMaxMessageBytes) return onBadMessage(pad);
  // Invalid messages count toward the bad-message limit.
  const PadMessage message = PadProtocol::parse(text.toUtf8());
  switch (message.kind) {
    case PadMessage::Kind::Invalid: return onBadMessage(pad);
    case PadMessage::Kind::Join: return onJoin(pad, message.player, message.token);
    case PadMessage::Kind::Press: return onPress(pad, message.answerLine);
  }
}

void PadServer::onBadMessage(Pad &pad) {
  // The third bad message closes the socket; the Pad itself goes when disconnected follows.
  if (++pad.badMessages < PadLimits::kMaxBadMessages) return;
  pad.socket->close(static_cast<QWebSocketProtocol::CloseCode>(PadLimits::kCloseBadMessages),
                    QStringLiteral("bad messages"));
}

void PadServer::onJoin(Pad &pad, int player, const QString &token) {
  int freedPlayer = -1;
  int previousHolder = PadSeats::kNoConnection;
  // Read before join marks a free seat taken, so seatTaken is raised only for a free seat and not
  // for a reclaimed one.
  const bool wasTaken = seats_.isTaken(player);
  switch (seats_.join(pad.id, player, token, &freedPlayer, &previousHolder)) {
    case PadSeats::JoinResult::Absent:
      return send(pad.socket.get(), PadProtocol::refusedAbsent(player));
    case PadSeats::JoinResult::Taken:
      return send(pad.socket.get(), PadProtocol::refusedTaken(player));
    case PadSeats::JoinResult::Seated:
      break;
  }
  // A pad moving to another seat reports the seat it left as freed.
  if (freedPlayer >= 0 && freedPlayer != player) emit seatFreed(freedPlayer);
  // When a token reclaims a seat from another open pad, that pad is told its seat is gone; its
  // socket stays open.
  if (Pad *earlier = padById(previousHolder); earlier && earlier != &pad)
    send(earlier->socket.get(), PadProtocol::freed());
  // The seat, the player's state and the question or hide message bring the pad up to date.
  sendSeatView(pad.socket.get(), player);
  if (!wasTaken) emit seatTaken(player);
  emit seatConnectionChanged(player, true);
  broadcast(playersMessage());
}

void PadServer::onPress(Pad &pad, int answerLine) {
  // Throttling runs before the seat check, so presses from unseated pads also drain the bucket.
  if (!pad.throttle.allow(clock_())) return;
  const int player = seats_.playerOf(pad.id);
  // Presses without a seat or with no question shown are dropped without counting as bad.
  if (player < 0 || !questionShown_) return;
  emit answerPressed(player, answerLine);
}

void PadServer::onDisconnected(int id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  std::unique_ptr<Pad> pad = std::move(it->second);
  pads_.erase(it);
  // The player is looked up before connectionGone detaches it, so the right seat is reported
  // disconnected.
  const int player = seats_.playerOf(id);
  seats_.connectionGone(id);
  pad->socket->disconnect(this);
  pad->socket.release()->deleteLater();  // we are inside its signal
  if (player >= 0) emit seatConnectionChanged(player, false);
  emit padCountChanged(padCount());
}

// The socket deletes itself once disconnected, or is aborted and deleted after the grace period if
// the peer never answers the close. Parenting also deletes it if this server goes first.
void PadServer::closeSocket(std::unique_ptr<QWebSocket> socket, quint16 code, const QString &reason) {
  QWebSocket *raw = socket.release();
  raw->setParent(this);
  connect(raw, &QWebSocket::disconnected, raw, &QObject::deleteLater);
  QTimer::singleShot(kCloseGraceMs, raw, [raw] { raw->abort(); raw->deleteLater(); });
  raw->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

void PadServer::send(QWebSocket *socket, const QByteArray &message) {
  // A null socket, as padById gives for a free or waiting seat, sends nothing.
  if (socket) socket->sendTextMessage(QString::fromUtf8(message));
}

void PadServer::sendToPlayer(int player, const QByteArray &message) {
  if (Pad *pad = padById(seats_.connectionOf(player))) send(pad->socket.get(), message);
}

void PadServer::broadcast(const QByteArray &message) {
  // Converted once for all pads instead of once per pad.
  const QString text = QString::fromUtf8(message);
  for (auto &[id, pad] : pads_) pad->socket->sendTextMessage(text);
}

void PadServer::sendSeatView(QWebSocket *socket, int player) {
  send(socket, PadProtocol::seat(player, seats_.tokenOf(player)));
  send(socket, PadProtocol::state(player, players_[player].vitality, players_[player].state));
  // Always one of the two, so a pad never keeps showing an earlier question.
  send(socket, questionShown_ ? PadProtocol::question(questionNumber_, answers_) : PadProtocol::hide());
}

QByteArray PadServer::playersMessage() const {
  QList<PadProtocol::PlayerEntry> entries;
  for (int p = 0; p < PadLimits::kPlayers; ++p) {
    // Only players in the battle are listed, and taken includes seats waiting for their token.
    if (!seats_.isEntered(p)) continue;
    entries.append({p, players_[p].name, players_[p].colour, seats_.isTaken(p)});
  }
  return PadProtocol::players(entries);
}

PadServer::Pad *PadServer::padById(int id) {
  auto it = pads_.find(id);
  return it == pads_.end() ? nullptr : it->second.get();
}

bool PadServer::isPadSocket(const QTcpSocket &socket) const {
  for (const auto &[id, pad] : pads_) {
    // A TCP connection counts as a pad socket when some pad has the same peer address and port.
    if (pad->socket->peerPort() == socket.peerPort() && pad->socket->peerAddress() == socket.peerAddress())
      return true;
  }
  return false;
}

QString PadServer::randomText(const char *alphabet, int alphabetSize, int length) {
  QString text;
  // bounded gives 0 to alphabetSize - 1, so every index stays inside the alphabet.
  for (int i = 0; i < length; ++i) text.append(QLatin1Char(alphabet[random_->bounded(alphabetSize)]));
  return text;
}
