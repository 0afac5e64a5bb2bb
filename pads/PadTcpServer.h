#pragma once

#include <QList>
#include <functional>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// The pads' listening socket: it cuts any connection beyond a fixed number
// of open ones before reading from it, so a flood of connections costs the
// GUI thread no more than accepting and closing them; and it cuts every
// connection that has not become a pad (isPad) deadlineMs after it came, so
// idle or endless HTTP requests cannot hold those places.
class PadTcpServer : public QTcpServer {
  Q_OBJECT
 public:
  PadTcpServer(int maxOpen, int deadlineMs, std::function<bool(const QTcpSocket &)> isPad,
               QObject *parent = nullptr);
  int openConnections();

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  int maxOpen_;
  int deadlineMs_;
  std::function<bool(const QTcpSocket &)> isPad_;
  // Sockets handed on, whether they stay HTTP or become WebSockets (the
  // HTTP server then drops every signal connection of theirs, so they are
  // counted by looking at them, not by signals).
  QList<QPointer<QTcpSocket>> sockets_;
};
