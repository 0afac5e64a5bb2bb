// The answer pads on 127.0.0.1, measured:
//  1. latency from a pad's press being sent to answerPressed on the GUI
//     thread (pads on a thread of their own, four seated players pressing in
//     turn, each at its throttled rate);
//  2. the spacing of a real battle's ticks (its window on the system clock,
//     offscreen without a display, the pad server feeding it), and this
//     process's CPU, with no pads, while 16 pads in another process press at
//     their throttled limit, then while they flood 1000 presses a second each.
// Prints the figures; asserts nothing.
#include "../BenchBattle.h"
#include "PadLimits.h"
#include "PadProtocol.h"
#include "PadServer.h"
#include "QtBattleHost.h"
#include "TForm_Game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kLatencyPresses = 520;
constexpr int kLatencySpacingMs = PadLimits::kPressRefillMs / PadLimits::kPlayers;
constexpr int kQuestions = 200;
constexpr int kIdleSeconds = 5;
constexpr int kLoadSeconds = 10;
constexpr int kFloodSeconds = 5;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void printSpread(const char *what, const std::vector<double> &v, const char *unit) {
  std::printf("%-44s n=%zu median %.3f %s, p99 %.3f %s, max %.3f %s\n", what, v.size(), BenchPercentile(v, 0.5), unit,
              BenchPercentile(v, 0.99), unit, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), unit);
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

// The battle's tick starts over `seconds` (fewer if its window closes), and
// this process's CPU share of one core.
void measureTicks(const QPointer<QtBattleHost> &host, const char *what, int seconds) {
  if (!host) return (void)std::printf("tick spacing, %s: the battle window has closed\n", what);
  std::vector<qint64> starts;
  host->SetTickObserver([&](uint32_t) { starts.push_back(BenchNowNs()); });
  const double cpu0 = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QEventLoop loop;
  QObject::connect(host, &QObject::destroyed, &loop, &QEventLoop::quit);
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  const double cpu = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9) * 100;
  if (host) host->SetTickObserver(nullptr);
  std::vector<double> spacing;
  for (size_t i = 1; i < starts.size(); ++i) spacing.push_back((starts[i] - starts[i - 1]) / 1e6);
  char title[96];
  std::snprintf(title, sizeof title, "tick spacing, %s", what);
  printSpread(title, spacing, "ms");
  if (!spacing.empty())
    std::printf("%-44s %.3f ms\n", "  shortest spacing", *std::min_element(spacing.begin(), spacing.end()));
  std::printf("%-44s %.1f %% of one core\n", "  CPU of the game's process", cpu);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && QByteArray(argv[1]) == "--crowd") {
    QCoreApplication app(argc, argv);
    return runCrowd(QUrl(QString::fromUtf8(argv[2])));
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(assets);
  QTemporaryDir dir;
  QuizSlots questions;
  if (!WriteBenchQuestions(dir.filePath(QStringLiteral("bench.txt")), kQuestions, questions)) return 1;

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
    arrived.push_back(BenchNowNs());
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
      sent[index++] = BenchNowNs();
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
  // A battle whose pad server is this one; its long countdown redraws the
  // timer bars at every tick.
  TGameSettings settings;
  settings.AnswerTime = 20;
  QPointer<TForm_Game> window = new TForm_Game(settings, questions.Slots, nullptr, &server);
  const QPointer<QtBattleHost> host = window->findChild<QtBattleHost *>();
  measureTicks(host, "no pads", kIdleSeconds);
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
  measureTicks(host, "16 pads at their press limit", kLoadSeconds - 1);
  std::printf("%-44s %d\n", "  presses let through", accepted);
  QEventLoop toFlood;
  QTimer::singleShot(1500, &toFlood, &QEventLoop::quit);
  toFlood.exec();
  accepted = 0;
  measureTicks(host, "16 pads flooding 1000 presses/s each", kFloodSeconds - 2);
  std::printf("%-44s %d\n", "  presses let through", accepted);
  pads.waitForFinished(10000);
  if (window) delete window.data();
  server.stop();
  return 0;
}
