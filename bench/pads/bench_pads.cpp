// The answer pads on 127.0.0.1, measured:
//  1. latency from a pad's press being sent to answerPressed on the GUI
//     thread (pads on a thread of their own, four seated players pressing in
//     turn, each at its throttled rate);
//  2. the spacing of a 51 ms precise timer standing in for the battle's tick,
//     and this process's CPU, while 16 pads in another process press at their
//     throttled limit, then while they flood 1000 presses a second each.
// Prints the figures; asserts nothing.
#include "PadLimits.h"
#include "PadProtocol.h"
#include "PadServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kLatencyPresses = 520;
constexpr int kLatencySpacingMs = PadLimits::kPressRefillMs / PadLimits::kPlayers;
constexpr int kTickMs = 51;
constexpr int kIdleSeconds = 5;
constexpr int kLoadSeconds = 10;
constexpr int kFloodSeconds = 5;

qint64 nowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

void printSpread(const char *what, const std::vector<double> &v, const char *unit) {
  std::printf("%-44s n=%zu median %.3f %s, p99 %.3f %s, max %.3f %s\n", what, v.size(), percentile(v, 0.5), unit,
              percentile(v, 0.99), unit, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), unit);
}

// Opens `count` pads on `url`, seats the first four, and calls ready() once
// every seated pad has its seat.
class PadCrowd : public QObject {
 public:
  PadCrowd(const QUrl &url, int count, std::function<void()> ready) : ready_(std::move(ready)) {
    for (int i = 0; i < count; ++i) {
      auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
      sockets_.push_back(socket);
      const int player = i < PadLimits::kPlayers ? i : -1;
      connect(socket, &QWebSocket::connected, this, [this, socket, player] {
        if (player >= 0) socket->sendTextMessage(QString::fromUtf8(PadProtocol::join(player)));
        else countReady();
      });
      connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        if (text.contains(QLatin1String("\"type\":\"seat\""))) countReady();
      });
      socket->open(url);
    }
  }
  QWebSocket *socket(int i) const { return sockets_[i]; }
  int size() const { return static_cast<int>(sockets_.size()); }

 private:
  void countReady() {
    if (++ready_count_ == size()) ready_();
  }
  std::vector<QWebSocket *> sockets_;
  std::function<void()> ready_;
  int ready_count_ = 0;
};

// The pads' process for the load phases: argv = --crowd URL. Real pads are
// phones, not this machine: the stand-in runs at the lowest priority so it
// takes from the game's process only what the cores leave over.
int runCrowd(const QUrl &url) {
  setpriority(PRIO_PROCESS, 0, 19);
  const QString press1 = QString::fromUtf8(PadProtocol::press(0));
  PadCrowd *crowd = nullptr;
  QTimer paced, flood;
  int next = 0;
  paced.setTimerType(Qt::PreciseTimer);
  paced.setInterval(PadLimits::kPressRefillMs / PadLimits::kMaxPads);  // each pad at its limit
  QObject::connect(&paced, &QTimer::timeout, [&] { crowd->socket(next++ % crowd->size())->sendTextMessage(press1); });
  flood.setTimerType(Qt::PreciseTimer);
  flood.setInterval(1);
  QObject::connect(&flood, &QTimer::timeout, [&] {
    for (int i = 0; i < crowd->size(); ++i) crowd->socket(i)->sendTextMessage(press1);
  });
  crowd = new PadCrowd(url, PadLimits::kMaxPads, [&] {
    std::printf("ready\n");
    std::fflush(stdout);
    paced.start();
    QTimer::singleShot(kLoadSeconds * 1000, [&] {
      paced.stop();
      flood.start();
      QTimer::singleShot(kFloodSeconds * 1000, qApp, &QCoreApplication::quit);
    });
  });
  return QCoreApplication::exec();
}

// Ticks of a 51 ms precise timer over `seconds`, and CPU share of one core.
void measureTicks(const char *what, int seconds) {
  std::vector<double> spacing;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(kTickMs);
  qint64 last = nowNs();
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 t = nowNs();
    spacing.push_back((t - last) / 1e6);
    last = t;
  });
  const double cpu0 = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  tick.start();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  tick.stop();
  const double cpu = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9) * 100;
  char title[96];
  std::snprintf(title, sizeof title, "tick spacing, %s", what);
  printSpread(title, spacing, "ms");
  std::printf("%-44s %.1f %% of one core\n", "  CPU of the game's process", cpu);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--crowd") return runCrowd(QUrl(QString::fromUtf8(argv[2])));

  PadServer server;
  if (!server.start(0, QHostAddress::LocalHost)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
    return 1;
  }
  server.SetPlayers({true, true, true, true}, {"1", "2", "3", "4"}, {Qt::red, Qt::blue, Qt::green, Qt::yellow});
  server.ShowQuestion(1, {"a", "b", "c", "d", "e"});
  const QString address = server.joinAddress(QHostAddress::LocalHost);
  const QUrl socketUrl(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server.port()).arg(server.roomCode()));
  std::printf("pads on %s\n", qPrintable(address));

  // 1. Latency.
  std::vector<qint64> sent(kLatencyPresses, 0), arrived;
  arrived.reserve(kLatencyPresses);
  QObject::connect(&server, &PadServer::answerPressed, [&](int, int) {
    arrived.push_back(nowNs());
    if (static_cast<int>(arrived.size()) == kLatencyPresses) QCoreApplication::exit(0);
  });
  QThread padThread;
  padThread.start();
  PadCrowd *crowd = nullptr;
  QTimer *pacer = nullptr;
  auto *anchor = new QObject;
  anchor->moveToThread(&padThread);
  QMetaObject::invokeMethod(anchor, [&, anchor] {
    int index = 0;
    pacer = new QTimer(anchor);
    pacer->setTimerType(Qt::PreciseTimer);
    pacer->setInterval(kLatencySpacingMs);
    QObject::connect(pacer, &QTimer::timeout, anchor, [&, index]() mutable {
      if (index == kLatencyPresses) return pacer->stop();
      QWebSocket *socket = crowd->socket(index % PadLimits::kPlayers);
      const QString press = QString::fromUtf8(PadProtocol::press(index % PadLimits::kAnswers));
      sent[index++] = nowNs();
      socket->sendTextMessage(press);
      socket->flush();
    });
    crowd = new PadCrowd(socketUrl, PadLimits::kPlayers, [&] { pacer->start(); });
    crowd->setParent(anchor);
  });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  giveUp.start(kLatencyPresses * kLatencySpacingMs + 15000);
  const int latencyResult = app.exec();
  giveUp.stop();
  QMetaObject::invokeMethod(anchor, [&] { pacer->stop(); }, Qt::BlockingQueuedConnection);
  std::vector<double> latency;
  for (size_t i = 0; i < arrived.size(); ++i) latency.push_back((arrived[i] - sent[i]) / 1e6);
  if (latencyResult != 0)
    std::printf("only %zu of %d presses arrived\n", arrived.size(), kLatencyPresses);
  printSpread("press sent -> answerPressed", latency, "ms");
  QMetaObject::invokeMethod(anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
  padThread.quit();
  padThread.wait();
  QObject::disconnect(&server, &PadServer::answerPressed, nullptr, nullptr);
  // Seats wait for their dropped pads' tokens; the host frees them.
  for (int p = 0; p < PadLimits::kPlayers; ++p) server.freePlayer(p);

  // 2. Ticks and CPU: idle, 16 pads at their throttled limit, 16 pads flooding.
  measureTicks("no pads", kIdleSeconds);
  int accepted = 0;
  QObject::connect(&server, &PadServer::answerPressed, [&](int, int) { ++accepted; });
  QProcess pads;
  pads.setProcessChannelMode(QProcess::SeparateChannels);
  pads.start(QCoreApplication::applicationFilePath(), {"--crowd", socketUrl.toString()});
  QEventLoop ready;
  QObject::connect(&pads, &QProcess::readyReadStandardOutput, &ready, &QEventLoop::quit);
  QTimer::singleShot(15000, &ready, &QEventLoop::quit);
  ready.exec();
  if (server.padCount() != PadLimits::kMaxPads) std::printf("only %d pads connected\n", server.padCount());
  measureTicks("16 pads at their press limit", kLoadSeconds - 1);
  std::printf("%-44s %d\n", "  presses let through", accepted);
  QEventLoop toFlood;
  QTimer::singleShot(1500, &toFlood, &QEventLoop::quit);
  toFlood.exec();
  accepted = 0;
  measureTicks("16 pads flooding 1000 presses/s each", kFloodSeconds - 2);
  std::printf("%-44s %d\n", "  presses let through", accepted);
  pads.waitForFinished(10000);
  server.stop();
  return 0;
}
