#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QString>

// Serves the pad page and nothing else: "/<room>/" (the page), "/<room>/pad.css"
// and "/<room>/pad.js", read once from the program's resources. Every other
// path, method or room is refused; no part of a request names a file.
// WebSocket upgrades go to newWebSocketConnection, whose receiver checks them.
class PadHttpServer : public QAbstractHttpServer {
  Q_OBJECT
 public:
  explicit PadHttpServer(QObject *parent = nullptr);
  void setRoomCode(const QString &code) { room_ = code; }

 protected:
  bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
  void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

 private:
  struct File {
    QByteArray body;
    QByteArray mimeType;
  };
  void refuse(const QHttpServerRequest &request, QTcpSocket *socket, int status);

  QString room_;
  QHash<QString, File> files_;  // by the name after "/<room>/"
};
