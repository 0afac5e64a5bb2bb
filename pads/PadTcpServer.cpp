#include "PadTcpServer.h"

#include <QTcpSocket>

PadTcpServer::PadTcpServer(int maxOpen, QObject *parent) : QTcpServer(parent), maxOpen_(maxOpen) {}

void PadTcpServer::incomingConnection(qintptr descriptor) {
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (open_ >= maxOpen_) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++open_;
  // The socket may move to a WebSocket that outlives this server's interest;
  // counting by its destruction covers every way it ends.
  connect(socket, &QObject::destroyed, this, [this] { --open_; });
  addPendingConnection(socket);
}
