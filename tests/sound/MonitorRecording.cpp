/*
 * Runs parecord as a child process that writes raw mono float32 samples into a pipe. A reader
 * thread appends them to memory under a mutex and logs each read's arrival together with the
 * moment sample 0 must have been due. positionAt maps a program moment to a sample position using
 * the deliveries near that moment. start() launches the thread, and stop(), also called by the
 * destructor, ends the child, joins the thread and closes the pipe.
 */
#include "MonitorRecording.h"

#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {
constexpr int kReadBytes = 4096;
// Only deliveries within two seconds either side of a moment count in positionAt.
constexpr auto kClockWindow = std::chrono::seconds(2);
// Small fragments: each delivery comes soon after the sink played it.
constexpr char kLatencyArgument[] = "--latency-msec=10";
}  // namespace

MonitorRecording::~MonitorRecording() {
    stop();
}

bool MonitorRecording::start(const QProcessEnvironment& environment, const QString& source, QString* error) {
    const QString program = QStandardPaths::findExecutable("parecord");
    if (program.isEmpty()) {
        *error = "parecord (pulseaudio-utils) is missing";
        return false;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        *error = QString("pipe: ") + std::strerror(errno);
        return false;
    }
    const QByteArray programBytes = program.toLocal8Bit();
    const QByteArray device = ("--device=" + source).toLocal8Bit();
    std::vector<QByteArray> argBytes = {programBytes, device, "--raw", "--format=float32le", "--channels=1",
                                        "--rate=" + QByteArray::number(kRate), kLatencyArgument};
    std::vector<char*> argv;
    // argv points into argBytes, which must outlive posix_spawn.
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (const QString& e : environment.toStringList()) envBytes.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envBytes) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's write end as stdout and closes both original descriptors. The
    // parent closes its own write end, so a read returns 0 once parecord exits.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    // The program is the full path from findExecutable, and the child sees only the given
    // environment.
    const int rc = posix_spawn(&pid_, programBytes.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        pid_ = -1;
        *error = QString("parecord: ") + std::strerror(rc);
        return false;
    }
    fd_ = pipeFds[0];
    // The thread reads through this; stop() joins it before the object goes away.
    reader_ = std::thread([this] { readAll(); });
    return true;
}

void MonitorRecording::readAll() {
    char buffer[kReadBytes];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means parecord closed the pipe, and any error other than EINTR also ends
        // the thread.
        if (n <= 0) break;
        const Clock::time_point now = Clock::now();
        timespec cpu{};
        // The per-thread clock counts the reader thread alone.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        std::lock_guard lock(mutex_);
        readerCpu_ = double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9;
        partial_.append(buffer, n);
        // A read can end in the middle of a float, so partial_ keeps the 1 to 3 leftover bytes.
        // For example, 4097 bytes give 1024 samples and leave 1 byte.
        const qsizetype whole = partial_.size() / qsizetype(sizeof(float));
        const size_t before = samples_.size();
        samples_.resize(before + size_t(whole));
        std::memcpy(samples_.data() + before, partial_.constData(), size_t(whole) * sizeof(float));
        partial_.remove(0, whole * qsizetype(sizeof(float)));
        if (samples_.empty()) continue;
        // The last sample had arrived by now, so sample 0 by this much earlier.
        const auto last = std::chrono::duration<double>(double(samples_.size() - 1) / kRate);
        deliveries_.push_back({now, now - std::chrono::duration_cast<Clock::duration>(last)});
    }
}

void MonitorRecording::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::vector<float> MonitorRecording::samples() const {
    std::lock_guard lock(mutex_);
    // A copy is returned so the caller can use it while the reader keeps appending.
    return samples_;
}

double MonitorRecording::positionAt(Clock::time_point moment) const {
    std::lock_guard lock(mutex_);
    if (deliveries_.empty()) return 0;
    // Deliveries are appended with a steady clock, so they are sorted by time and lower_bound
    // applies.
    auto first = std::lower_bound(deliveries_.begin(), deliveries_.end(), moment - kClockWindow,
                                  [](const Delivery& d, Clock::time_point t) { return d.at < t; });
    auto last = std::lower_bound(first, deliveries_.end(), moment + kClockWindow,
                                 [](const Delivery& d, Clock::time_point t) { return d.at < t; });
    if (first == last) {   // outside the recording: the nearest deliveries
        // Not empty, as checked above; when every delivery comes before the window, the last one
        // is used, otherwise the first one after it.
        first = first == deliveries_.end() ? std::prev(first) : first;
        last = std::next(first);
    }
    // Each delivery shows sample 0 was due no later than its origin, so the smallest origin
    // satisfies them all and gives the largest position.
    const auto origin = std::min_element(first, last, [](const Delivery& a, const Delivery& b) {
                            return a.origin < b.origin;
                        })->origin;
    // A moment 0.5 s after the origin gives position 22050.
    return std::chrono::duration<double>(moment - origin).count() * kRate;
}

double MonitorRecording::readerCpuSeconds() const {
    std::lock_guard lock(mutex_);
    return readerCpu_;
}
