#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, with one null sink, in a private
// runtime folder. Its processes are ended by their own ids, never by name.
class PrivatePulseAudio {
public:
    PrivatePulseAudio();
    ~PrivatePulseAudio();
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

    static bool installed();
    // Starts the server and waits until it answers; on failure returns false
    // with the reason in error().
    bool start();
    QString error() const { return error_; }
    // The address for PULSE_SERVER.
    QString server() const;
    // The environment of a client of this server.
    QProcessEnvironment environment() const;
    // Kills the server outright (by its own id), as a crash would, with the
    // clients of its own; start() brings it back at the same address.
    void kill();
    QString folder() const { return dir_.path(); }

    // Records the null sink's monitor into a raw file (16-bit, 44100 Hz,
    // stereo) until stopRecording(). The file can be measured while it grows.
    bool startRecording(const QString& rawPath);
    void stopRecording();

    // The largest absolute sample of a recording (0..1) as sox measures it;
    // negative when sox fails.
    static double peak(const QString& rawPath);
    // Seconds from the first to the last sample above 1 % of full scale.
    static double audibleSeconds(const QString& rawPath);

private:
    bool startPacer();
    static void interrupt(QProcess& process);
    static double soxStat(const QString& rawPath, const QStringList& effects, const QString& field);

    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    QProcess floor_;    // a noise floor far below hearing, piped into the pacer
    QProcess pacer_;
    QString error_;
};
