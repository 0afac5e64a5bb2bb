#pragma once

#include "PadLimits.h"
#include "PadPlayerState.h"
#include "PadSeats.h"

#include <QColor>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class PadHttpServer;
class PadTcpServer;
class QRandomGenerator;
class QTcpSocket;
class QWebSocket;

// Phones as answer pads. While running, it serves the pad page and a
// WebSocket endpoint on one port, both only under the current room code
// (drawn anew at every start). A pad takes one entered player's seat and its
// presses come out as answerPressed(player, answerLine).
//
// Everything runs on the thread that owns the server (the GUI thread): every
// handler does a bounded, small amount of work and never waits.
class PadServer : public QObject {
  Q_OBJECT
 public:
  // Milliseconds of a steady clock; injected so throttling can be tested.
  using Clock = std::function<qint64()>;

  explicit PadServer(QObject *parent = nullptr);
  PadServer(Clock clock, QRandomGenerator *random, QObject *parent = nullptr);
  ~PadServer() override;

  // Starts listening on the port (0: any free one) with a new room code.
  // False when the port cannot be opened. Starting a running server
  // restarts it (every pad is dropped, a new code is drawn).
  bool start(quint16 port = PadLimits::kDefaultPort, const QHostAddress &listenOn = QHostAddress::AnyIPv4);
  // Closes every pad and the port. Seats are freed.
  void stop();
  bool isRunning() const;

  quint16 port() const { return port_; }
  QString roomCode() const { return room_; }
  // The address a phone opens: this machine's local network IPv4 address
  // (127.0.0.1 when it has none), the port and the room code.
  QString joinAddress() const;
  QString joinAddress(const QHostAddress &host) const;
  static QHostAddress lanAddress();

  int padCount() const { return static_cast<int>(pads_.size()); }
  // How long a connection may stay without becoming a pad (from the next
  // start on); PadLimits::kHttpDeadlineMs unless changed.
  void setHttpDeadlineMs(int ms) { httpDeadlineMs_ = ms; }
  bool isSeatTaken(int player) const { return seats_.isTaken(player); }
  bool isSeatConnected(int player) const { return seats_.connectionOf(player) != PadSeats::kNoConnection; }

  // The game's side. Player indexes 0..3, answer lines 0..4.
  void SetPlayers(const QList<bool> &entered, const QStringList &names, const QList<QColor> &colours);
  void ShowQuestion(int number, const QStringList &answers);
  void HideQuestion();
  void SetPlayerState(int player, int vitality, PadPlayerState state);
  // The host frees a player's seat; its pad goes back to choosing a player.
  void freePlayer(int player);

 signals:
  // A seated pad pressed an answer button while a question was shown.
  void answerPressed(int player, int answerLine);
  void seatTaken(int player);
  void seatFreed(int player);
  // A seat's pad connected or dropped (the seat stays taken either way).
  void seatConnectionChanged(int player, bool connected);
  void padCountChanged(int pads);

 private:
  struct Pad;
  void onNewSocket();
  void onMessage(Pad &pad, const QString &text);
  void onBadMessage(Pad &pad);
  void onJoin(Pad &pad, int player, const QString &token);
  void onPress(Pad &pad, int answerLine);
  void onDisconnected(int id);
  void closeSocket(std::unique_ptr<QWebSocket> socket, quint16 code, const QString &reason);
  void send(QWebSocket *socket, const QByteArray &message);
  void sendToPlayer(int player, const QByteArray &message);
  void broadcast(const QByteArray &message);
  void sendSeatView(QWebSocket *socket, int player);
  QByteArray playersMessage() const;
  Pad *padById(int id);
  bool isPadSocket(const QTcpSocket &socket) const;
  QString randomText(const char *alphabet, int alphabetSize, int length);

  struct PlayerView {
    QString name;
    QColor colour;
    int vitality = 0;
    PadPlayerState state = PadPlayerState::Alive;
  };

  Clock clock_;
  QRandomGenerator *random_;
  PadSeats seats_;
  QPointer<PadHttpServer> http_;
  PadTcpServer *tcp_ = nullptr;
  quint16 port_ = 0;
  QString room_;
  int nextPadId_ = 0;
  std::map<int, std::unique_ptr<Pad>> pads_;
  std::array<PlayerView, PadLimits::kPlayers> players_{};
  int httpDeadlineMs_ = PadLimits::kHttpDeadlineMs;
  bool questionShown_ = false;
  int questionNumber_ = 0;
  QStringList answers_;
};
