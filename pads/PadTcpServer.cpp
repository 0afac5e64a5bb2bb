/*
 * Accepts connections on the pads' port and decides about each one before it is queued. It first
 * prunes and counts the sockets it still tracks, and aborts a new one when the count is at
 * maxOpen_. Otherwise it tracks the socket, arms its deadline and queues it.
 */
#include "PadTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

PadTcpServer::PadTcpServer(int maxOpen, int deadlineMs, std::function<bool(const QTcpSocket &)> isPad,
                           QObject *parent)
    : QTcpServer(parent), maxOpen_(maxOpen), deadlineMs_(deadlineMs), isPad_(std::move(isPad)) {}

int PadTcpServer::openConnections() {
  // Drops sockets already destroyed or disconnected, so only live connections count against
  // maxOpen_.
  sockets_.removeIf([](const QPointer<QTcpSocket> &s) { return !s || s->state() == QAbstractSocket::UnconnectedState; });
  return static_cast<int>(sockets_.size());
}

void PadTcpServer::incomingConnection(qintptr descriptor) {
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (openConnections() >= maxOpen_) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  sockets_.append(socket);
  // The socket is the timer's context, so a socket destroyed earlier cancels its own deadline
  // check.
  QTimer::singleShot(deadlineMs_, socket, [this, socket] {
    if (!isPad_(*socket)) socket->abort();
  });
  addPendingConnection(socket);
}
