// Runs the real battle window on its real timer, first as a window of the
// layout's size and then full screen, and prints for each run how far apart
// its ticks start and how much CPU the battle takes. Without a display it runs
// offscreen; bench_ticks.sh runs it on a 1920 x 1080 Xvfb with a window
// manager (full screen is the window manager's job on X11).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Cp932.h"
#include "FullScreenSwitch.h"
#include "QuizSlots.h"
#include "QtBattleHost.h"
#include "TForm_Game.h"
#include "TGameSettings.h"

namespace {

constexpr int kTicks = 500;
// Full screen: ticks left out after the window manager has made the window
// fill the screen, while the window settles at its new size (the layout, its
// pictures and its text are fitted again once, which takes one tick's time
// or more; it is no part of a running battle's pacing).
constexpr int kSettleTicks = 10;

const char kQuestions[] =
    "日本の地理\r\n"
    "日本でいちばん高い山は？\r\n富士山\r\n北岳\r\n奥穂高岳\r\n間ノ岳\r\n槍ヶ岳\r\n"
    "日本でいちばん長い川は？\r\n信濃川\r\n利根川\r\n石狩川\r\n天塩川\r\n北上川\r\n";

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The system's load averages (1, 5 and 15 minutes): other work on the
// machine delays wakes, so the figures are read beside them.
QByteArray LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] : QByteArray("unknown");
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct Run {
    QSize window, screen;
    double seconds = 0, cpu = 0;
    std::vector<double> spacing;
};

// One battle of kTicks ticks; in full screen the ticks are counted from
// kSettleTicks ticks after the window manager has made the window fill the
// screen.
Run RunBattle(QApplication& app, const TGameSettings& settings, const QuizSlots& questions, bool fullScreen) {
    bool chosen = fullScreen;
    QObject owner;
    FullScreenSwitch fullScreenSwitch([&] { return chosen; }, [&](bool on) { chosen = on; }, &owner);
    QPointer<TForm_Game> window = new TForm_Game(settings, questions.Slots);
    QtBattleHost* host = window->findChild<QtBattleHost*>();
    QElapsedTimer wall;
    wall.start();
    std::vector<qint64> starts;
    starts.reserve(kTicks + 1);
    double cpuAtFirst = 0;
    int filledTicks = 0;
    Run run;
    // A battle that ends early (its window closes) ends the run with what it has.
    QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    host->SetTickObserver([&](uint32_t) {
        run.window = window->size();
        run.screen = window->screen()->geometry().size();
        if (fullScreen && (run.window != run.screen || ++filledTicks <= kSettleTicks)) return;
        if (starts.empty()) cpuAtFirst = CpuSeconds();
        starts.push_back(wall.nsecsElapsed());
        if (starts.size() == kTicks + 1) QTimer::singleShot(0, &app, &QApplication::quit);
    });
    app.exec();
    run.cpu = CpuSeconds() - cpuAtFirst;
    if (window) delete window.data();
    if (starts.size() < 2) return run;
    run.seconds = static_cast<double>(starts.back() - starts.front()) / 1e9;
    for (size_t i = 1; i < starts.size(); ++i)
        run.spacing.push_back(static_cast<double>(starts[i] - starts[i - 1]) / 1e6);
    return run;
}

void Print(const char* name, const Run& run) {
    const auto& v = run.spacing;
    if (v.empty()) {
        std::printf("%s: no ticks measured\n", name);
        return;
    }
    std::printf("%s: window %dx%d on a %dx%d screen\n", name, run.window.width(), run.window.height(),
                run.screen.width(), run.screen.height());
    std::printf("  ticks           %zu over %.1f s\n", v.size(), run.seconds);
    std::printf("  spacing min     %.3f ms (target >= 51)\n", *std::min_element(v.begin(), v.end()));
    std::printf("  spacing median  %.3f ms (target <= 51.5)\n", Percentile(v, 0.5));
    std::printf("  spacing p90     %.3f ms\n", Percentile(v, 0.90));
    std::printf("  spacing p99     %.3f ms (target <= 53)\n", Percentile(v, 0.99));
    std::printf("  spacing max     %.3f ms\n", *std::max_element(v.begin(), v.end()));
    std::printf("  cpu             %.2f %% of one core (target <= 3 %%)\n", 100 * run.cpu / run.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    {
        QFile f(path);
        const auto bytes = Utf8ToCp932(kQuestions);
        if (!bytes || !f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the question file\n");
            return 1;
        }
        f.write(bytes->data(), static_cast<qint64>(bytes->size()));
    }
    QuizSlots questions;
    questions.Slots[0].Loaded = true;
    questions.Slots[0].Used = true;
    questions.Slots[0].QuizCount = 2;
    questions.Slots[0].FileName = path.toStdString();
    questions.QuizTotal = 2;
    TGameSettings settings;
    settings.AnswerTime = 20;   // one long countdown: the window redraws its timer bars at every tick

    std::printf("platform %s, load average %s\n", qPrintable(QGuiApplication::platformName()),
                LoadAverage().constData());
    const Run window = RunBattle(app, settings, questions, false);
    const Run fullScreen = RunBattle(app, settings, questions, true);
    Print("window", window);
    Print("full screen", fullScreen);
    std::printf("load average at the end %s\n", LoadAverage().constData());
    return 0;
}
