/*
 * Wraps a test WebSocket that keeps every text message the server sends, parsed as JSON, in
 * arrival order, and records when the server disconnects. open, take and waitClosed run the Qt
 * event loop through QTest::qWaitFor until their condition holds or the timeout passes. take
 * removes the first queued message of a type, so repeated calls return later messages of that
 * type. sync waits until the server refuses a join for an absent player.
 */
#include "PadClient.h"

#include "PadProtocol.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

PadClient::PadClient(QObject *parent) : QObject(parent) {
  connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
    messages_.append(QJsonDocument::fromJson(text.toUtf8()).object());
  });
  connect(&socket_, &QWebSocket::disconnected, this, [this] { closed_ = true; });
}

bool PadClient::open(const QUrl &url) {
  // Reset here so a disconnect from an earlier connection does not end this wait at once.
  closed_ = false;
  socket_.open(url);
  (void)QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState || closed_; }, 5000);
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void PadClient::sendText(const QByteArray &text) { socket_.sendTextMessage(QString::fromUtf8(text)); }

void PadClient::sendBinary(const QByteArray &data) { socket_.sendBinaryMessage(data); }

QJsonObject PadClient::take(const QString &type, int timeoutMs) {
  QJsonObject found;
  auto look = [&] {
    for (int i = 0; i < messages_.size(); ++i) {
      if (messages_[i].value(u"type").toString() == type) {
        found = messages_.takeAt(i);
        return true;
      }
    }
    return false;
  };
  (void)QTest::qWaitFor(look, timeoutMs);
  return found;
}

bool PadClient::sync(int absentPlayer) {
  sendText(PadProtocol::join(absentPlayer));
  for (;;) {
    const QJsonObject refused = take(QStringLiteral("refused"));
    if (refused.isEmpty()) return false;
    // Refusals for other seats are skipped. The reply numbers players from one, so a join for 3
    // comes back as 4.
    if (refused.value(u"player").toInt() == absentPlayer + 1) return true;
  }
}

int PadClient::waitClosed(int timeoutMs) {
  (void)QTest::qWaitFor([this] { return closed_; }, timeoutMs);
  return closed_ ? socket_.closeCode() : -1;
}
