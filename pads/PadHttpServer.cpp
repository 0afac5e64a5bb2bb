/*
 * Serves a fixed table of three resource files, keyed by the name after "/<room>/" and loaded once
 * in the constructor. handleRequest checks, in order, the method, the room prefix, the bare room
 * path and whether the request is an upgrade, then looks the name up in the table. Anything that
 * fails is answered through refuse. For upgrades, the returned value is the whole verdict and
 * nothing is written.
 */
#include "PadHttpServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace {

// An unreadable resource gives an empty body, which handleRequest answers with 404 rather than an
// empty page.
QByteArray resource(const char *path) {
  QFile file(QString::fromLatin1(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text a browser shows for a refused request.
// The WebSocket endpoint's name after "/<room>/".
constexpr char kSocketName[] = "socket";

const QByteArray kRefusedPage = QByteArrayLiteral(
    "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width\"><title>Drubo for Win</title></head>"
    "<body><p>このアドレスは使えません。画面に出ているアドレスを開いてください。</p></body></html>");

}  // namespace

PadHttpServer::PadHttpServer(QObject *parent) : QAbstractHttpServer(parent) {
  // The empty name is the page itself, served at "/<room>/".
  files_.insert(QString(), {resource(":/pads/index.html"), "text/html; charset=utf-8"});
  files_.insert(QStringLiteral("pad.css"), {resource(":/pads/pad.css"), "text/css; charset=utf-8"});
  files_.insert(QStringLiteral("pad.js"), {resource(":/pads/pad.js"), "text/javascript; charset=utf-8"});
}

bool PadHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
  const auto method = request.method();
  // Any non-empty Upgrade header counts as an upgrade attempt; which protocol it asks for is
  // checked only further down.
  const bool upgrade = !request.value(QByteArrayLiteral("upgrade")).isEmpty();
  // Methods other than GET and HEAD get 405, except upgrade attempts, which are declined by
  // returning false.
  if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
    if (upgrade) return false;
    refuse(request, socket, 405);
    return true;
  }
  // The path as sent, undecoded: "%2e%2e" or "%2F" never match a name.
  const QString path = request.url().path(QUrl::FullyEncoded);
  const QString prefix = QLatin1Char('/') + room_;
  // With no room code set, nothing is served. The prefix test alone would let "/ABC1234/…" through
  // for room ABC123; the slash after the room is checked below.
  if (room_.isEmpty() || !path.startsWith(prefix)) {
    if (upgrade) return false;
    refuse(request, socket, 404);
    return true;
  }
  // The bare room path is answered with 303 to the same path plus a slash, where the page is
  // served.
  if (path == prefix && !upgrade) {
    auto responder = makeResponder(request, socket);
    responder.write({{"Location", (prefix + QLatin1Char('/')).toUtf8()}, {"Cache-Control", "no-store"}},
                    QHttpServerResponder::StatusCode::SeeOther);
    return true;
  }
  // mid skips the slash after the prefix: "/ABC123/pad.js" gives "pad.js", and "/ABC123/" gives
  // the empty name of the page.
  const QString name = path.mid(prefix.size() + 1);
  // A WebSocket upgrade of the room's socket path is accepted by answering
  // nothing here: the socket then goes to newWebSocketConnection. Any other
  // upgrade gets the refusal of missingHandler.
  if (upgrade)
    return path.size() > prefix.size() && path.at(prefix.size()) == u'/' && name == QLatin1String(kSocketName) &&
           request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0;
  const auto file = files_.constFind(name);
  // Here the path is longer than the prefix, because an equal path was redirected or returned
  // above, so at() is in range. The character there must be the slash, the name must be in the
  // table, and its body must have loaded.
  if (path.at(prefix.size()) != u'/' || file == files_.constEnd() || file->body.isEmpty()) {
    refuse(request, socket, 404);
    return true;
  }
  auto responder = makeResponder(request, socket);
  // HEAD gets the same headers with an empty body. The policy keeps content to this server and
  // lets the page open ws: or wss: connections.
  responder.write(method == QHttpServerRequest::Method::Head ? QByteArray() : file->body,
                  {{"Content-Type", file->mimeType},
                   {"Cache-Control", "no-store"},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Content-Security-Policy", "default-src 'self'; connect-src 'self' ws: wss:"}},
                  QHttpServerResponder::StatusCode::Ok);
  return true;
}

void PadHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
  refuse(request, socket, 404);
}

void PadHttpServer::refuse(const QHttpServerRequest &request, QTcpSocket *socket, int status) {
  // Every refusal sends the same page; only the status code differs (404 or 405 here).
  auto responder = makeResponder(request, socket);
  responder.write(kRefusedPage, {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}},
                  static_cast<QHttpServerResponder::StatusCode>(status));
}
