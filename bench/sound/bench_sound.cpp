// Drives a battle's cue player through a scripted battle into a private
// PulseAudio null sink, records the sink, finds every cue in the recording by
// its own waveform and prints: cues lost, onset delay from the request to the
// cue's first sample at the sink (median, p99, max), the process's CPU while
// sounding and the longest cue call.
//
//   bench_sound [--player=game|soundeffect|none] [--cues=N] [--pacing=brisk|rules]
//               [--each] [--keep=RECORDING]
//
// game: the game's player (SDL2_mixer, one output kept open); soundeffect: the
// former player (one QSoundEffect per cue, Qt Multimedia); none: no sound, for
// the CPU of the harness itself. The CPU counts the whole process but the
// recorder's thread.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>

#include "CueMatcher.h"
#include "CueScript.h"
#include "MonitorRecording.h"
#include "PrivatePulseAudio.h"
#include "QSoundEffectCuePlayer.h"
#include "QtSoundPlayer.h"

namespace {

constexpr int kSteadyRecordingMs = 500; // the recording runs in step
constexpr int kSettleMs = 1500;        // the player opens its stream and loads its cues
constexpr int kTailMs = 1500;          // the last cue reaches the recording
constexpr int kMaxDelayMs = 250;       // a cue later than this counts as lost
constexpr int kDefaultCues = 240;

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p / 100.0 * double(v.size())) - 1));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(assets);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"player", "game, soundeffect or none", "kind", "game"});
    parser.addOption({"cues", "cues to ask for at least", "n", QString::number(kDefaultCues)});
    parser.addOption({"pacing", "brisk or rules", "pacing", "brisk"});
    parser.addOption({"each", "print every cue's delay"});
    parser.addOption({"keep", "write the recording (raw float, mono, 44100 Hz) to this file", "path"});
    parser.addHelpOption();
    parser.process(app);
    const QString kind = parser.value("player");

    PrivatePulseAudio pulse;
    if (!pulse.start()) {
        std::fprintf(stderr, "cannot start PulseAudio: %s\n", qPrintable(pulse.error()));
        return 1;
    }
    qputenv("PULSE_SERVER", pulse.server().toLocal8Bit());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", pulse.server());
    MonitorRecording recording;
    QString error;
    if (!recording.start(environment, "nullsink.monitor", &error)) {
        std::fprintf(stderr, "cannot record: %s\n", qPrintable(error));
        return 1;
    }

    // A new null sink renders its first two seconds at once and nothing more
    // until they are due: wait until the recording runs in step.
    while (recording.samples().size() < size_t(kSteadyRecordingMs) * MonitorRecording::kRate / 1000) wait(50);

    QObject window;
    struct : ISoundPlayer {
        void PlaySound(Cue) override {}
        void Stop() override {}
    } silent;
    ISoundPlayer* player = nullptr;
    QString problem;
    if (kind == "game") {
        auto* p = new QtSoundPlayer(&window);
        player = p;
        wait(kSettleMs);
        problem = p->problem();
    } else if (kind == "soundeffect") {
        auto* p = new QSoundEffectCuePlayer(&window);
        player = p;
        wait(kSettleMs);
        problem = p->problem();
    } else if (kind == "none") {
        player = &silent;
    } else {
        std::fprintf(stderr, "unknown player %s\n", qPrintable(kind));
        return 2;
    }
    if (!problem.isEmpty()) std::printf("player's problem: %s\n", qPrintable(problem));

    const CueScript script(parser.value("cues").toInt(), 0,
                           parser.value("pacing") == "rules" ? CueScript::Pacing::Rules : CueScript::Pacing::Brisk);
    const double cpuBefore = cpuSeconds() - recording.readerCpuSeconds();
    const auto wallBefore = CueScript::Clock::now();
    const CueScript::Played played = script.play(*player);
    const double cpu = cpuSeconds() - recording.readerCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(CueScript::Clock::now() - wallBefore).count();
    wait(kTailMs);
    const double endPosition = recording.positionAt(CueScript::Clock::now());
    recording.stop();

    std::vector<CueMatcher::Request> requests;
    for (size_t i = 0; i < script.cues().size(); ++i)
        requests.push_back({script.cues()[i].name, recording.positionAt(played.requested[i])});
    const std::vector<float> samples = recording.samples();
    if (parser.isSet("keep")) {
        QFile out(parser.value("keep"));
        if (out.open(QIODevice::WriteOnly))
            out.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    }
    const CueMatcher matcher(samples, CueMatcher::gameCues());
    const auto found = matcher.findInOrder(requests, kMaxDelayMs);

    std::vector<double> delays;
    std::map<std::string, std::pair<int, int>> byCue;   // lost, asked
    double lowestScore = 1;
    for (size_t i = 0; i < found.size(); ++i) {
        auto& [lost, asked] = byCue[requests[i].cue];
        ++asked;
        if (found[i].onset < 0) {
            std::printf("lost: cue %zu (%s) at %.3f s\n", i, requests[i].cue.c_str(), script.cues()[i].atMs / 1000.0);
            ++lost;
            continue;
        }
        delays.push_back((double(found[i].onset) - requests[i].position) * 1000.0 / CueMatcher::kRate);
        if (parser.isSet("each"))
            std::printf("cue %zu (%s) at %.3f s: %.1f ms, match %.3f\n", i, requests[i].cue.c_str(),
                        script.cues()[i].atMs / 1000.0, delays.back(), found[i].score);
        lowestScore = std::min(lowestScore, found[i].score);
    }
    const size_t lostTotal = found.size() - delays.size();
    std::printf("player: %s   pacing: %s   cues asked: %zu over %.1f s\n", qPrintable(kind),
                qPrintable(parser.value("pacing")), found.size(), script.seconds());
    // Both equal when no stretch of the recording went missing.
    std::printf("recording: %.2f s of samples, %.2f s by the clock\n", double(samples.size()) / MonitorRecording::kRate,
                endPosition / MonitorRecording::kRate);
    std::printf("cues lost: %zu\n", lostTotal);
    for (const auto& [name, counts] : byCue)
        std::printf("  %-14s lost %d of %d\n", name.c_str(), counts.first, counts.second);
    std::printf("onset delay ms: median %.1f  p99 %.1f  max %.1f  min %.1f  (lowest match %.3f)\n",
                percentile(delays, 50), percentile(delays, 99), percentile(delays, 100),
                delays.empty() ? 0.0 : *std::min_element(delays.begin(), delays.end()), lowestScore);
    std::printf("CPU while sounding: %.2f %% of one core (%.2f s over %.1f s)\n", 100.0 * cpu / wall, cpu, wall);
    std::printf("longest cue call: %.3f ms\n",
                std::chrono::duration<double, std::milli>(played.longestCall).count());
    return 0;
}
