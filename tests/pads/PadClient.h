#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QWebSocket>

// A pad as a test drives it: a real WebSocket on 127.0.0.1 that keeps every
// message the server sent, in order.
class PadClient : public QObject {
  Q_OBJECT
 public:
  explicit PadClient(QObject *parent = nullptr);

  // Opens the socket; true once connected (false when refused or timed out).
  bool open(const QUrl &url);
  void sendText(const QByteArray &text);
  void sendBinary(const QByteArray &data);
  // Waits for the next message of this type not yet taken; an empty object
  // when none came in time.
  QJsonObject take(const QString &type, int timeoutMs = 5000);
  // Sends a message the server answers in order (a join for `absentPlayer`,
  // who is not in the battle): once the answer is back, everything sent
  // before it has been handled.
  bool sync(int absentPlayer);
  // Waits until the server closed the socket; its close code, or -1.
  int waitClosed(int timeoutMs = 5000);
  bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void drop() { socket_.abort(); }
  QWebSocket &socket() { return socket_; }

 private:
  QWebSocket socket_;
  QList<QJsonObject> messages_;
  bool closed_ = false;
};
