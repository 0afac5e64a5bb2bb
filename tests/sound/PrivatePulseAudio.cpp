#include "PrivatePulseAudio.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {
constexpr int kStartTimeoutMs = 10000;
}

PrivatePulseAudio::PrivatePulseAudio() = default;

PrivatePulseAudio::~PrivatePulseAudio() {
    stopRecording();
    interrupt(pacer_);
    interrupt(floor_);
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
}

void PrivatePulseAudio::kill() {
    if (server_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(server_.processId()), SIGKILL);
        server_.waitForFinished(3000);
    }
    interrupt(pacer_);
    interrupt(floor_);
}

bool PrivatePulseAudio::installed() {
    return !QStandardPaths::findExecutable("pulseaudio").isEmpty();
}

QString PrivatePulseAudio::server() const {
    return "unix:" + dir_.filePath("native");
}

QProcessEnvironment PrivatePulseAudio::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    env.insert("HOME", dir_.path());
    env.insert("PULSE_SERVER", server());
    return env;
}

bool PrivatePulseAudio::start() {
    if (!dir_.isValid()) {
        error_ = "no temporary folder";
        return false;
    }
    QFile script(dir_.filePath("null.pa"));
    if (!script.open(QIODevice::WriteOnly)) {
        error_ = "cannot write " + script.fileName();
        return false;
    }
    // No rewinds: a sound card's rewind rewrites sound not yet played, but the
    // null sink's monitor has already handed the first version out, and a
    // recording would hold both, garbled.
    script.write("load-module module-null-sink sink_name=nullsink rate=44100 norewinds=1\n"
                 "set-default-sink nullsink\n");
    script.write(("load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                  dir_.filePath("native") + "\n").toLocal8Bit());
    script.close();

    server_.setProcessEnvironment(environment());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start("pulseaudio", {"-n", "-F", script.fileName(), "--exit-idle-time=-1",
                                 "--daemonize=no", "--use-pid-file=no", "--disable-shm=yes"});
    if (!server_.waitForStarted(kStartTimeoutMs)) {
        error_ = "pulseaudio did not start: " + server_.errorString();
        return false;
    }
    // Ready when a client gets an answer.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (server_.state() == QProcess::NotRunning) {
            error_ = "pulseaudio ended: " + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        QProcess info;
        info.setProcessEnvironment(environment());
        info.start("pactl", {"info"});
        if (info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
            return startPacer();
        QThread::msleep(50);
    }
    error_ = "pulseaudio does not answer: " + QString::fromLocal8Bit(server_.readAll());
    return false;
}

// A null sink left to itself renders in blocks of up to two seconds, so a
// stream that starts later reaches the monitor only after the current block;
// a client playing with a low latency from the start keeps the blocks short
// and the recordings in step with the playback. What it plays is a noise
// floor far below hearing (-66 dBFS): a monitor of exact digital silence
// hands its listeners holes instead of samples, which parecord leaves out, so
// a recording of silent stretches would lose its time line.
bool PrivatePulseAudio::startPacer() {
    floor_.setProcessEnvironment(environment());
    pacer_.setProcessEnvironment(environment());
    floor_.setStandardOutputProcess(&pacer_);
    floor_.start("sox", {"-q", "-n", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", "-",
                         "synth", "86400", "whitenoise", "vol", "0.0005"});
    pacer_.start("pacat", {"--raw", "--format=s16le", "--channels=2", "--rate=44100", "--latency-msec=20",
                           "--stream-name=floor"});
    if (!floor_.waitForStarted(kStartTimeoutMs) || !pacer_.waitForStarted(kStartTimeoutMs)) {
        error_ = "sox | pacat did not start: " + floor_.errorString() + " / " + pacer_.errorString();
        return false;
    }
    return true;
}

bool PrivatePulseAudio::startRecording(const QString& rawPath) {
    recorder_.setProcessEnvironment(environment());
    recorder_.setProcessChannelMode(QProcess::MergedChannels);
    // Small fragments: an interrupted recorder drops what it still buffers.
    recorder_.start("parecord", {"--device=nullsink.monitor", "--raw", "--format=s16le", "--channels=2",
                                 "--rate=44100", "--latency-msec=20", rawPath});
    return recorder_.waitForStarted(kStartTimeoutMs);
}

void PrivatePulseAudio::interrupt(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // An interrupt lets the recorder finish the wave file's header.
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

void PrivatePulseAudio::stopRecording() {
    interrupt(recorder_);
}

double PrivatePulseAudio::soxStat(const QString& rawPath, const QStringList& effects, const QString& field) {
    const QStringList args =
        QStringList{"-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", rawPath, "-n"} + effects;
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start("sox", args);
    if (!sox.waitForFinished(10000)) return -1;
    const QString out = QString::fromLocal8Bit(sox.readAll());
    const auto match = QRegularExpression(field + R"(:\s*([-0-9.eE]+))").match(out);
    if (!match.hasMatch()) {
        qWarning("sox %s: %s", qPrintable(args.join(' ')), qPrintable(out));
        return -1;
    }
    return match.captured(1).toDouble();
}

double PrivatePulseAudio::peak(const QString& rawPath) {
    return soxStat(rawPath, {"stat"}, "Maximum amplitude");
}

double PrivatePulseAudio::audibleSeconds(const QString& rawPath) {
    // Cut the silence at the start, then (reversed) at the end.
    return soxStat(rawPath, {"silence", "1", "0", "1%", "reverse", "silence", "1", "0", "1%", "stat"},
                   "Length \\(seconds\\)");
}
