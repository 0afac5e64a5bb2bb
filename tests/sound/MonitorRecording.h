#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

// A recording of a PulseAudio source (a null sink's monitor), one channel of
// floats at 44100 Hz, kept in memory as it arrives together with the moment
// each sample reached the monitor, so that a place in the recording can be
// told from a moment of the program and back.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;

    MonitorRecording() = default;
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Starts parecord on the source with the environment of the server; on
    // failure returns false with the reason in error.
    bool start(const QProcessEnvironment& environment, const QString& source, QString* error);
    // Ends the recorder (by its own id) and keeps what it delivered.
    void stop();

    std::vector<float> samples() const;
    // The place in the recording of what the sink played at that moment. The
    // moment of each sample is the latest one that every delivery of the
    // seconds around it allows, so a delay measured from a request to a place
    // is never too short. (Only nearby deliveries count: the sink's sample
    // clock and the program's clock drift apart by a few hundredths of a
    // percent.)
    double positionAt(Clock::time_point moment) const;
    // CPU time of the recording's own thread in this process, so that a
    // measurement of the process can leave it out.
    double readerCpuSeconds() const;

private:
    void readAll();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    QByteArray partial_;
    double readerCpu_ = 0;
    struct Delivery {
        Clock::time_point at;
        Clock::time_point origin;   // when sample 0 was due, as this delivery tells
    };
    std::vector<Delivery> deliveries_;
};
