#pragma once

#include <QTcpServer>

// The pads' listening socket: it cuts any connection beyond a fixed number
// of open ones before reading from it, so a flood of connections costs the
// GUI thread no more than accepting and closing them.
class PadTcpServer : public QTcpServer {
  Q_OBJECT
 public:
  explicit PadTcpServer(int maxOpen, QObject *parent = nullptr);
  int openConnections() const { return open_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  int maxOpen_;
  int open_ = 0;
};
