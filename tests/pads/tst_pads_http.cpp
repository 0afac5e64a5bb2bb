// The pad page over plain HTTP on 127.0.0.1, requests written byte by byte:
// the page's three files under the room code and nothing else.
#include "PadServer.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// The result of one raw exchange. A status of 0 means no reply that starts with "HTTP/1.1 " and
// has a blank line after its headers. The headers keep the status line as their first line, and
// the body is every byte after the blank line.
struct Reply {
  int status = 0;
  QByteArray headers;  // lower-cased
  QByteArray body;
};

// Sends one raw request and reads the reply (status line, headers and a
// Content-Length body); status 0 when none came.
Reply fetch(quint16 port, const QByteArray &request) {
  Reply reply;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // A failed connect within 5 s leaves the status at 0, so each QCOMPARE on the status fails
  // instead of hanging.
  if (!socket.waitForConnected(5000)) return reply;
  socket.write(request);
  QByteArray data;
  // True once the blank line has arrived and at least Content-Length body bytes follow it. A
  // missing header counts as length 0. For example, a blank line found at index 120 with
  // "content-length: 50" needs 120 + 4 + 50 = 174 bytes.
  auto complete = [&] {
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0) return false;
    const QByteArray head = data.left(end).toLower();
    const int at = head.indexOf("content-length:");
    // The offset 15 is the length of "content-length:", so the value runs from just after the
    // colon to the next CRLF and is trimmed before toInt.
    const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
    return data.size() >= end + 4 + length;
  };
  (void)QTest::qWaitFor([&] {
    data += socket.readAll();
    return complete() || socket.state() != QAbstractSocket::ConnectedState;
  }, 5000);
  // Picks up bytes that arrived after the last poll.
  data += socket.readAll();
  const int end = data.indexOf("\r\n\r\n");
  if (!data.startsWith("HTTP/1.1 ") || end < 0) return reply;
  // The three characters after the nine of "HTTP/1.1 " are the code. For example, "HTTP/1.1 303
  // See Other" gives 303.
  reply.status = data.mid(9, 3).toInt();
  reply.headers = data.left(end).toLower();
  // The body is not cut to Content-Length. Any extra bytes stay in it.
  reply.body = data.mid(end + 4);
  return reply;
}

// A minimal GET with only a Host header. The path is sent as given, with no encoding, so the rows
// below can carry raw "..", "%2e", backslashes or "%00".
QByteArray get(const QByteArray &path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

}  // namespace

// Each test gets a new server from init() and loses it in cleanup(), so the room code and port
// differ from test to test.
class TestPadHttp : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void servesThePageOnlyUnderTheRoomCode_data();
  void servesThePageOnlyUnderTheRoomCode();
  void pageNamesOnlyItsOwnFiles();
  void oldRoomCodeIsRefusedAfterARestart();

 private:
  // Fixed seed, handed to the server by pointer. It is declared before server_, so it is destroyed
  // after the server that uses it.
  QRandomGenerator random_{777};
  std::unique_ptr<PadServer> server_;
};

void TestPadHttp::init() {
  // The clock always returns 0, because none of these tests depends on time.
  server_ = std::make_unique<PadServer>([] { return qint64(0); }, &random_);
  // Port 0 lets the system pick a free port, which port() reports afterwards.
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
}

void TestPadHttp::cleanup() { server_.reset(); }

// Requests use "<room>" and "<room-lower>" placeholders, which are filled in at run time. The
// content type is only checked on a 200.
void TestPadHttp::servesThePageOnlyUnderTheRoomCode_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("contentType");  // of a 200
  // <room> stands for the current code.
  QTest::newRow("page") << get("/<room>/") << 200 << QByteArray("text/html; charset=utf-8");
  QTest::newRow("style") << get("/<room>/pad.css") << 200 << QByteArray("text/css; charset=utf-8");
  QTest::newRow("script") << get("/<room>/pad.js") << 200 << QByteArray("text/javascript; charset=utf-8");
  // A query string still serves the script.
  QTest::newRow("script with a query") << get("/<room>/pad.js?v=2") << 200 << QByteArray("text/javascript; charset=utf-8");
  QTest::newRow("head of the page") << QByteArray("HEAD /<room>/ HTTP/1.1\r\nHost: x\r\n\r\n") << 200
                                    << QByteArray("text/html; charset=utf-8");
  // The bare code without a slash is redirected with 303 to the slashed path.
  QTest::newRow("room without slash") << get("/<room>") << 303 << QByteArray();
  QTest::newRow("root") << get("/") << 404 << QByteArray();
  QTest::newRow("script without room") << get("/pad.js") << 404 << QByteArray();
  QTest::newRow("wrong room") << get("/ZZZZZZ/") << 404 << QByteArray();
  // The code is case-sensitive: the lower-case form gets a 404.
  QTest::newRow("room in lower case") << get("/<room-lower>/") << 404 << QByteArray();
  QTest::newRow("room as a prefix") << get("/<room>X/pad.js") << 404 << QByteArray();
  QTest::newRow("index.html by name") << get("/<room>/index.html") << 404 << QByteArray();
  QTest::newRow("socket without upgrade") << get("/<room>/socket") << 404 << QByteArray();
  QTest::newRow("resource path") << get("/<room>/:/pads/pad.js") << 404 << QByteArray();
  QTest::newRow("qrc url") << get("/<room>/qrc:/pads/pad.js") << 404 << QByteArray();
  QTest::newRow("dot dot") << get("/<room>/../../../../etc/passwd") << 404 << QByteArray();
  QTest::newRow("encoded dot dot") << get("/<room>/%2e%2e/%2e%2e/%2e%2e/etc/passwd") << 404 << QByteArray();
  QTest::newRow("encoded slash") << get("/<room>/..%2f..%2fCMakeLists.txt") << 404 << QByteArray();
  QTest::newRow("backslashes") << get("/<room>/..\\..\\CMakeLists.txt") << 404 << QByteArray();
  QTest::newRow("absolute file") << get("/<room>//etc/passwd") << 404 << QByteArray();
  QTest::newRow("source file") << get("/<room>/PadServer.cpp") << 404 << QByteArray();
  QTest::newRow("page file name") << get("/<room>/page/pad.js") << 404 << QByteArray();
  QTest::newRow("NUL") << get("/<room>/pad.js%00.png") << 404 << QByteArray();
  // Requests other than GET and HEAD get 405, even when they carry a body.
  QTest::newRow("post") << QByteArray("POST /<room>/ HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi") << 405
                        << QByteArray();
  QTest::newRow("put") << QByteArray("PUT /<room>/pad.js HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n") << 405
                       << QByteArray();
}

void TestPadHttp::servesThePageOnlyUnderTheRoomCode() {
  QFETCH(QByteArray, request);
  QFETCH(int, status);
  QFETCH(QByteArray, contentType);
  const QByteArray room = server_->roomCode().toLatin1();
  // Each row opens a fresh connection to the current port.
  request.replace("<room-lower>", room.toLower()).replace("<room>", room);
  const Reply reply = fetch(server_->port(), request);
  QCOMPARE(reply.status, status);
  if (status == 200) {
    QVERIFY(reply.headers.contains("content-type: " + contentType));
    QVERIFY(reply.headers.contains("cache-control: no-store"));
    // A HEAD reply has no body to check. For a GET, more than 100 bytes shows real content came
    // back.
    if (!request.startsWith("HEAD")) QVERIFY(reply.body.size() > 100);
  } else if (status == 303) {
    // Headers are lower-cased, so the room is compared in lower case. The location line is either
    // followed by CRLF or is the last header line, which has no CRLF because the headers stop
    // before the blank line.
    QVERIFY(reply.headers.contains("location: /" + room.toLower() + "/\r\n") ||
            reply.headers.endsWith("location: /" + room.toLower() + "/"));
  } else {
    // The refusal is the same short page whatever was asked for.
    QVERIFY(reply.body.contains("このアドレスは使えません"));
    // No file content came back, such as a passwd line, and the refusal does not mention
    // WebSocket.
    QVERIFY(!reply.body.contains("root:"));
    QVERIFY(!reply.body.contains("WebSocket"));
  }
}

void TestPadHttp::pageNamesOnlyItsOwnFiles() {
  const QByteArray room = server_->roomCode().toLatin1();
  const Reply page = fetch(server_->port(), get("/" + room + "/"));
  QCOMPARE(page.status, 200);
  // The page links its style and script by relative name, so they resolve under the room path.
  QVERIFY(page.body.contains("href=\"pad.css\""));
  QVERIFY(page.body.contains("src=\"pad.js\""));
  QVERIFY(page.body.contains("lang=\"ja\""));
  // Nothing is fetched from elsewhere.
  for (const QByteArray &path : {QByteArray("/"), QByteArray("/pad.css"), QByteArray("/pad.js")}) {
    const Reply reply = fetch(server_->port(), get("/" + room + path));
    QCOMPARE(reply.status, 200);
    // None of the three files refers to an absolute http or https address or to a CDN. The failing
    // path is printed.
    QVERIFY2(!reply.body.contains("http://") && !reply.body.contains("https://") && !reply.body.contains("//cdn"),
             path.constData());
  }
}

// start() on a running server draws a new code. The old code then gets a 404 while the new one
// serves the page. After stop() there is no join address.
void TestPadHttp::oldRoomCodeIsRefusedAfterARestart() {
  const QByteArray old = server_->roomCode().toLatin1();
  // port() is read again after the restart, since port 0 may give a different port.
  QVERIFY(server_->start(0, QHostAddress::LocalHost));
  QCOMPARE(fetch(server_->port(), get("/" + old + "/")).status, 404);
  QCOMPARE(fetch(server_->port(), get("/" + server_->roomCode().toLatin1() + "/")).status, 200);
  server_->stop();
  QCOMPARE(server_->joinAddress(), QString());
}

QTEST_GUILESS_MAIN(TestPadHttp)
#include "tst_pads_http.moc"
