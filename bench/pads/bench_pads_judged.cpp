// The answer pads on 127.0.0.1 through the whole game path, measured: from a
// pad's press being sent to the rules having judged it, in a real battle
// window (offscreen without a display) whose pad server hands the press to
// QtPadLink, QtBattleHost::PressAnswer and BattleEngine. The pads run on a
// thread of their own; four seated players answer in turn, each within its
// throttled rate. The battle's clock is a stand-in moved by this program, so
// a question is open whenever a press is sent. Prints the figures; asserts
// nothing.
#include <QApplication>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "../BenchBattle.h"
#include "AnswerKeys.h"
#include "BattleEngine.h"
#include "PadLimits.h"
#include "PadProtocol.h"
#include "PadServer.h"
#include "QtBattleHost.h"
#include "TForm_Game.h"

namespace {

constexpr int kPresses = 520;
constexpr int kQuestions = 200;
// Between two presses of the game; and of one pad, within its refill.
constexpr int kSpacingMs = PadLimits::kPressRefillMs / PadLimits::kPlayers + 10;
constexpr qint64 kPadSpacingNs = (PadLimits::kPressRefillMs + 10) * 1000000LL;

class StandInClock : public IClock {
 public:
  uint32_t now = 0;
  uint32_t Milliseconds() override { return now; }
};

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QTemporaryDir dir;
  QuizSlots questions;
  if (!WriteBenchQuestions(dir.filePath(QStringLiteral("bench.txt")), kQuestions, questions)) return 1;

  PadServer server;
  if (!server.start(0, QHostAddress::LocalHost)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
    return 1;
  }
  TGameSettings settings;
  settings.AnswerTime = 20;
  auto *window = new TForm_Game(settings, questions.Slots, nullptr, &server);
  QtBattleHost *host = window->findChild<QtBattleHost *>();
  StandInClock clock;
  host->SetClock(&clock);
  BattleEngine &engine = host->Engine();
  // Ticks until a question is open for answers; a finished round is restarted.
  auto openQuestion = [&] {
    for (int i = 0; i < 20000 && engine.Tag != AnswerState::Answering; ++i) {
      if (engine.Tag == AnswerState::RestartWait) engine.FormKeyPress(kKeyReturn);
      clock.now += 51;
      host->OnTickTimer();
    }
    return engine.Tag == AnswerState::Answering;
  };

  const QUrl url(QStringLiteral("ws://127.0.0.1:%1/%2/socket").arg(server.port()).arg(server.roomCode()));
  std::vector<qint64> sent(kPresses, 0), judged(kPresses, 0);
  int index = 0;
  int player = 0;
  int answersBefore = 0;

  QThread padThread;
  padThread.start();
  auto *anchor = new QObject;
  anchor->moveToThread(&padThread);
  std::vector<QWebSocket *> pads;
  int seated = 0;
  auto sendPress = [&](int p, int line, int i) {
    QMetaObject::invokeMethod(anchor, [&, p, line, i] {
      const QString press = QString::fromUtf8(PadProtocol::press(line));
      sent[i] = BenchNowNs();
      pads[p]->sendTextMessage(press);
      pads[p]->flush();
    });
  };
  QTimer next;
  next.setSingleShot(true);
  next.setTimerType(Qt::PreciseTimer);
  std::vector<qint64> lastPress(PadLimits::kPlayers, 0);
  auto pressNext = [&] {
    if (index == kPresses || !openQuestion()) return QCoreApplication::exit(index == kPresses ? 0 : 1);
    // The player who can answer and pressed longest ago, once its pad may press again.
    player = -1;
    for (int p = 0; p < PadLimits::kPlayers; ++p)
      if (!engine.Player[p].Locked && (player < 0 || lastPress[p] < lastPress[player])) player = p;
    if (player < 0) return QCoreApplication::exit(1);
    const qint64 wait = lastPress[player] + kPadSpacingNs - BenchNowNs();
    if (wait > 0) return next.start(static_cast<int>(wait / 1000000) + 1);
    lastPress[player] = BenchNowNs();
    answersBefore = engine.Player[player].AnswerCount;
    sendPress(player, engine.CorrectAnswer, index);
  };
  QObject::connect(&next, &QTimer::timeout, pressNext);
  QObject::connect(host, &QtBattleHost::stepped, [&] {
    if (index >= kPresses || sent[index] == 0 || engine.Player[player].AnswerCount == answersBefore) return;
    judged[index++] = BenchNowNs();
    next.start(kSpacingMs);
  });
  QMetaObject::invokeMethod(anchor, [&] {
    for (int p = 0; p < PadLimits::kPlayers; ++p) {
      auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, anchor);
      pads.push_back(socket);
      QObject::connect(socket, &QWebSocket::connected, anchor,
                       [socket, p] { socket->sendTextMessage(QString::fromUtf8(PadProtocol::join(p))); });
      QObject::connect(socket, &QWebSocket::textMessageReceived, anchor, [&](const QString &message) {
        if (message.contains(QLatin1String("\"type\":\"seat\"")) && ++seated == PadLimits::kPlayers)
          QMetaObject::invokeMethod(&next, [&] { next.start(kSpacingMs); });
      });
      socket->open(url);
    }
  });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  giveUp.start(kPresses * (kSpacingMs + 100) + 15000);
  const int result = app.exec();

  QMetaObject::invokeMethod(anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
  padThread.quit();
  padThread.wait();
  std::vector<double> latency;
  for (int i = 0; i < index; ++i) latency.push_back((judged[i] - sent[i]) / 1e6);
  if (result != 0) std::printf("only %d of %d presses judged\n", index, kPresses);
  std::printf("%-44s n=%zu median %.3f ms, p99 %.3f ms, max %.3f ms\n", "press sent -> judged by the rules",
              latency.size(), BenchPercentile(latency, 0.5), BenchPercentile(latency, 0.99),
              latency.empty() ? 0.0 : *std::max_element(latency.begin(), latency.end()));
  host->SetClock(nullptr);
  delete window;
  return result;
}
