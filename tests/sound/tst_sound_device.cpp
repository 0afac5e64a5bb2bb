#include <QtTest>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include "CueMatcher.h"
#include "CueScript.h"
#include "MonitorRecording.h"
#include "PrivatePulseAudio.h"
#include "QtSoundPlayer.h"

// The sound player against a real (null) output device of a private
// PulseAudio server: every cue a battle asks for, found in a recording of the
// device by its own waveform; cue files that cannot be played; cues cutting
// each other and being stopped; the server going away in mid-battle.
class TestSoundDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void matcherFindsCuesPlayedByAnotherProgram();
    void wholeBattleEveryCueHeardInOrder();
    void badCueFileIsSkippedAndToldOnce();
    void badCueFileIsToldAgainNextBattle();
    void laterCueReplacesEarlier();
    void cueIsHeard();
    void stopSilencesAtOnce();
    void serverKilledMidBattle();
    void missingCuesAreToldOnce();

private:
    // Records the device until stopped; waits until the recording runs in step.
    bool startRecording(MonitorRecording& recording);
    // Where in the recording the player made its first sound after `from`.
    static long firstSound(const std::vector<float>& samples, long from = 0);
    static long lastSound(const std::vector<float>& samples);
    static void wait(int ms) { QTest::qWait(ms); }

    PrivatePulseAudio pulse_;
    QString startDir_;
    QTemporaryDir emptyDir_;  // working directory without cue files of its own
    std::map<std::string, std::vector<float>> cues_;
};

namespace {
constexpr int kRate = MonitorRecording::kRate;
constexpr double kAudible = 0.01;      // far above the server's noise floor, far below any cue
constexpr int kMaxDelayMs = 250;       // a cue later than this was not heard when asked for
constexpr int kSettleMs = 300;         // a new player's stream starts
constexpr int kTailMs = 800;           // the last cue reaches the recording
// A cue call is a store into memory; this bound only tells a hang from a call.
constexpr auto kHangingCall = std::chrono::milliseconds(100);
const char* const kCueFiles[] = {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"};
}  // namespace

void TestSoundDevice::initTestCase() {
    if (!PrivatePulseAudio::installed()) QSKIP("pulseaudio is not installed");
    for (const char* tool : {"parecord", "pacat", "sox"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    QVERIFY2(pulse_.start(), qPrintable(pulse_.error()));
    qputenv("PULSE_SERVER", pulse_.server().toLocal8Bit());

    startDir_ = QDir::currentPath();
    QVERIFY(emptyDir_.isValid());
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
    cues_ = CueMatcher::gameCues();
    QCOMPARE(cues_.size(), size_t(5));
}

void TestSoundDevice::cleanupTestCase() {
    if (!startDir_.isEmpty()) QDir::setCurrent(startDir_);
}

bool TestSoundDevice::startRecording(MonitorRecording& recording) {
    QString error;
    if (!recording.start(pulse_.environment(), "nullsink.monitor", &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // A new null sink renders its first two seconds at once and nothing more
    // until they are due.
    QDeadlineTimer deadline(5000);
    while (recording.samples().size() < size_t(kRate / 4) && !deadline.hasExpired()) wait(20);
    return !deadline.hasExpired();
}

long TestSoundDevice::firstSound(const std::vector<float>& samples, long from) {
    for (long i = std::max(0L, from); i < long(samples.size()); ++i)
        if (std::abs(samples[size_t(i)]) > kAudible) return i;
    return -1;
}

long TestSoundDevice::lastSound(const std::vector<float>& samples) {
    for (long i = long(samples.size()) - 1; i >= 0; --i)
        if (std::abs(samples[size_t(i)]) > kAudible) return i;
    return -1;
}

// The matcher itself, on cues played by pacat from one stream whose layout is
// known to the sample: each cue is found where it was put, a cue cut off after
// 20 ms too, and a cue that was not played is not found where another one was.
void TestSoundDevice::matcherFindsCuesPlayedByAnotherProgram() {
    struct Placed {
        const char* cue;
        long at;      // samples from the stream's start
        long length;  // samples of the cue played
    };
    const long ms = kRate / 1000;
    const std::vector<Placed> layout = {
        {"question.wav", 200 * ms, 300 * ms}, {"incorrect.wav", 500 * ms, 20 * ms},
        {"incorrect.wav", 520 * ms, 255 * ms}, {"incorrect.wav", 775 * ms, 600 * ms},
        {"correct.wav", 1500 * ms, 400 * ms}, {"hit.wav", 1900 * ms, 600 * ms},
        {"cong.wav", 2600 * ms, 1600 * ms},
    };
    std::vector<qint16> stream(size_t(4400 * ms), 0);
    for (const Placed& p : layout) {
        const std::vector<float>& cue = cues_.at(p.cue);
        for (long i = 0; i < std::min(p.length, long(cue.size())); ++i)
            stream[size_t(p.at + i)] = qint16(std::lround(cue[size_t(i)] * 32767));
    }
    QTemporaryDir dir;
    QFile raw(dir.filePath("cues.raw"));
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(reinterpret_cast<const char*>(stream.data()), qint64(stream.size() * sizeof(qint16)));
    raw.close();

    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QProcess pacat;
    pacat.setProcessEnvironment(pulse_.environment());
    // A deep buffer: the stream must not run dry, or its cues shift in time.
    pacat.start("pacat", {"--raw", "--format=s16le", "--channels=1", "--rate=44100", "--latency-msec=300",
                          raw.fileName()});
    QVERIFY(pacat.waitForFinished(15000));
    QCOMPARE(pacat.exitCode(), 0);
    wait(kTailMs);
    recording.stop();
    const std::vector<float> samples = recording.samples();
    const CueMatcher matcher(samples, cues_);

    // Anchor on the first cue, wherever the stream began in the recording.
    const CueMatcher::Found first = matcher.find("question.wav", 0, long(samples.size()), 30 * ms);
    QVERIFY(first.onset >= 0);
    const long start = first.onset - layout[0].at;
    std::vector<CueMatcher::Request> requests;
    for (const Placed& p : layout) requests.push_back({p.cue, double(start + p.at)});
    const auto found = matcher.findInOrder(requests, 50);
    for (size_t i = 0; i < layout.size(); ++i) {
        QVERIFY2(found[i].onset >= 0, qPrintable(QString("%1 (%2)").arg(layout[i].cue).arg(i)));
        QVERIFY2(std::abs(found[i].onset - (start + layout[i].at)) <= 2,
                 qPrintable(QString("%1 found %2 samples off").arg(layout[i].cue).arg(found[i].onset - start - layout[i].at)));
        QVERIFY(found[i].score > 0.99);
    }
    // Another cue where one was played, and a cue where nothing was.
    QCOMPARE(matcher.find("correct.wav", start + 1850 * ms, start + 1950 * ms, 30 * ms).onset, -1L);
    QCOMPARE(matcher.find("question.wav", start + 500 * ms, start + 1400 * ms, 30 * ms).onset, -1L);
    QCOMPARE(matcher.find("hit.wav", start + 4300 * ms, long(samples.size()), 30 * ms).onset, -1L);
    // A lost cue is not taken for the next of its name five ticks later.
    const auto withLost = matcher.findInOrder({{"incorrect.wav", double(start + 240 * ms)}, requests[3]}, kMaxDelayMs);
    QCOMPARE(withLost[0].onset, -1L);
}

// A battle's cues at the battle's pace for over a minute: every one of them is
// heard, in order, from its first sample.
void TestSoundDevice::wholeBattleEveryCueHeardInOrder() {
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QSignalSpy spy(player, &QtSoundPlayer::problemFound);
    wait(kSettleMs);

    const CueScript script(0, 60, CueScript::Pacing::Rules);
    const CueScript::Played played = script.play(*player);
    wait(kTailMs);
    recording.stop();
    QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
    QCOMPARE(spy.count(), 0);
    QVERIFY(played.longestCall < kHangingCall);

    std::vector<CueMatcher::Request> requests;
    for (size_t i = 0; i < script.cues().size(); ++i)
        requests.push_back({script.cues()[i].name, recording.positionAt(played.requested[i])});
    const CueMatcher matcher(recording.samples(), cues_);
    const auto found = matcher.findInOrder(requests, kMaxDelayMs);
    std::vector<double> delays;
    QStringList lost;
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].onset < 0)
            lost << QString("%1 (%2 at %3 ms)").arg(i).arg(requests[i].cue.c_str()).arg(script.cues()[i].atMs);
        else
            delays.push_back((double(found[i].onset) - requests[i].position) * 1000 / kRate);
    }
    std::sort(delays.begin(), delays.end());
    qInfo("%zu cues over %.1f s; onset delay median %.1f ms, max %.1f ms", found.size(), script.seconds(),
          delays.empty() ? 0.0 : delays[delays.size() / 2], delays.empty() ? 0.0 : delays.back());
    QVERIFY2(lost.isEmpty(), qPrintable("cues not heard: " + lost.join(", ")));
}

void TestSoundDevice::badCueFileIsSkippedAndToldOnce() {
    QTemporaryDir dir;
    QFile garbage(dir.filePath("correct.wav"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(3000, '\x5a'));
    garbage.close();
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QVERIFY(QDir::setCurrent(dir.path()));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
    QSignalSpy spy(player, &QtSoundPlayer::problemFound);
    wait(kSettleMs);

    for (int i = 0; i < 3; ++i) {
        player->PlaySound("correct.wav");
        wait(CueScript::kTickMs);
    }
    wait(kMaxDelayMs);
    const auto hitAsked = CueScript::Clock::now();
    player->PlaySound("hit.wav");  // the other cues still sound
    wait(kTailMs);
    recording.stop();

    const std::vector<float> samples = recording.samples();
    const double hitAt = recording.positionAt(hitAsked);
    const long hit = CueMatcher(samples, cues_)
                         .find("hit.wav", long(hitAt), long(hitAt) + kMaxDelayMs * kRate / 1000, 30 * kRate / 1000)
                         .onset;
    QVERIFY(hit >= 0);
    // Nothing sounded before hit.wav (its first samples fade in below the mark).
    QVERIFY(firstSound(samples) >= hit && firstSound(samples) < hit + 5 * kRate / 1000);

    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(),
             QStringLiteral("効果音「correct.wav」を再生できないため、この音を鳴らさずに続けます。"));
    QCOMPARE(player->problem(), spy.at(0).at(0).toString());
    wait(50);
    QCOMPARE(spy.count(), 1);
}

// Every battle makes its own player; a broken file the player dropped in is
// told in each battle, not only in the first one of the run.
void TestSoundDevice::badCueFileIsToldAgainNextBattle() {
    QTemporaryDir dir;
    QFile garbage(dir.filePath("incorrect.wav"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, '\x01'));
    garbage.close();
    QVERIFY(QDir::setCurrent(dir.path()));
    for (int battle = 0; battle < 3; ++battle) {
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        QSignalSpy spy(player, &QtSoundPlayer::problemFound);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(player->problem().contains(QStringLiteral("「incorrect.wav」")));
    }
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
}

// cong.wav sounds for 1.6 s; hit.wav, asked for 0.2 s into it, cuts it off:
// the recording holds both starts and sound for only 0.2 + 0.55 s. A name that
// is not a cue changes nothing.
void TestSoundDevice::laterCueReplacesEarlier() {
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    {
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        wait(kSettleMs);
        QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
        player->PlaySound("cong.wav");
        wait(100);
        player->PlaySound("no such cue.wav");
        wait(100);
        player->PlaySound("hit.wav");
        wait(kTailMs);
        player->PlaySound("cong.wav");
        wait(200);
        delete player;  // the battle window closing while a cue sounds
        wait(kTailMs);
    }
    recording.stop();
    const std::vector<float> samples = recording.samples();
    const CueMatcher matcher(samples, cues_);
    const long start = firstSound(samples);
    const long ms = kRate / 1000;
    QVERIFY(start >= 0);
    const CueMatcher::Found cong = matcher.find("cong.wav", start - 50 * ms, start + 50 * ms, 30 * ms);
    QVERIFY(cong.onset >= 0);
    const CueMatcher::Found hit = matcher.find("hit.wav", cong.onset + 150 * ms, cong.onset + 300 * ms, 30 * ms);
    QVERIFY(hit.onset >= 0);
    // hit.wav ran to its end and nothing of cong.wav came back after it.
    const long afterHit = firstSound(samples, hit.onset + 600 * ms);
    const long second = matcher.find("cong.wav", hit.onset + 600 * ms, long(samples.size()), 30 * ms).onset;
    qInfo("cong.wav cut by hit.wav %.0f ms after it began", double(hit.onset - cong.onset) / ms);
    QVERIFY(second >= 0);
    // (cong.wav fades in below the mark for a few samples.)
    QVERIFY(afterHit >= second && afterHit < second + 5 * ms);
    // The window closing cut the second cong.wav short too.
    QVERIFY2(lastSound(samples) - second < 600 * ms,
             qPrintable(QString::number(double(lastSound(samples) - second) / ms)));
}

void TestSoundDevice::cueIsHeard() {
    QCOMPARE(QtSoundPlayer::cueSource("hit.wav"), QUrl("qrc:/sounds/hit.wav"));
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    wait(kSettleMs);
    QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
    const auto asked = CueScript::Clock::now();
    player->PlaySound("hit.wav");
    wait(kTailMs);
    recording.stop();
    const std::vector<float> samples = recording.samples();
    const long at = std::lround(recording.positionAt(asked));
    const CueMatcher::Found hit =
        CueMatcher(samples, cues_).find("hit.wav", at, at + kMaxDelayMs * kRate / 1000, 30 * kRate / 1000);
    QVERIFY(hit.onset >= 0);
    QCOMPARE(firstSound(samples), firstSound(samples, hit.onset));
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    qInfo("peak of the recorded hit.wav: %.3f (file peak 0.708), heard %.1f ms after it was asked for", peak,
          double(hit.onset - at) * 1000 / kRate);
    QVERIFY(peak > 0.5f);
}

// cong.wav sounds for 1.6 s. Stopped after 0.25 s, the recording must hold
// well under that, although it runs on long enough for a cue left sounding
// to be recorded whole.
void TestSoundDevice::stopSilencesAtOnce() {
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    wait(kSettleMs);
    player->PlaySound("cong.wav");
    wait(250);
    player->Stop();
    wait(1600);
    recording.stop();
    const std::vector<float> samples = recording.samples();
    const double audible = double(lastSound(samples) - firstSound(samples)) / kRate;
    qInfo("cong.wav stopped after 0.25 s: audible for %.3f s of its 1.59 s", audible);
    QVERIFY2(firstSound(samples) >= 0 && audible < 0.4, qPrintable(QString::number(audible)));
}

// The sound server is killed while a battle asks for cues: each cue call still
// returns at once, the battle is told once, and a player made after the
// server is back has sound again.
void TestSoundDevice::serverKilledMidBattle() {
    const CueScript script(24, 0, CueScript::Pacing::Brisk);
    constexpr size_t kKilledAfter = 8;
    {
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        QSignalSpy spy(player, &QtSoundPlayer::problemFound);
        wait(kSettleMs);
        QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
        CueScript::Clock::time_point killed;
        const CueScript::Played played = script.play(*player, [&](size_t i) {
            if (i == kKilledAfter) {
                pulse_.kill();
                killed = CueScript::Clock::now();
            }
        });
        QVERIFY2(played.longestCall < kHangingCall,
                 qPrintable(QString::number(std::chrono::duration<double, std::milli>(played.longestCall).count())));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("音声出力が途切れたため、音を鳴らさずに続けます。"));
        for (const char* cue : kCueFiles) player->PlaySound(cue);
        player->Stop();
        wait(100);
        QCOMPARE(spy.count(), 1);
        qInfo("cues went on for %.1f s after the server was killed",
              std::chrono::duration<double>(played.requested.back() - killed).count());
    }   // the window closes with the server gone

    {   // a battle started while the server is still gone runs silently and says so
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        QCOMPARE(player->problem(), QStringLiteral("音声出力装置が見つからないため、音を鳴らさずに続けます。"));
        player->PlaySound("question.wav");
    }
    QVERIFY2(pulse_.start(), qPrintable(pulse_.error()));
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    wait(kSettleMs);
    QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
    const auto asked = CueScript::Clock::now();
    player->PlaySound("question.wav");
    wait(kTailMs);
    recording.stop();
    const long at = std::lround(recording.positionAt(asked));
    QVERIFY(CueMatcher(recording.samples(), cues_)
                .find("question.wav", at, at + kMaxDelayMs * kRate / 1000, 30 * kRate / 1000)
                .onset >= 0);
}

// A program built without its sounds: every cue fails, the battle hears about
// it once, and nothing sounds. Runs last: it takes the resources away.
void TestSoundDevice::missingCuesAreToldOnce() {
    MonitorRecording recording;
    QVERIFY(startRecording(recording));
    Q_CLEANUP_RESOURCE(assets);
    {
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        QSignalSpy spy(player, &QtSoundPlayer::problemFound);
        wait(kSettleMs);
        for (int i = 0; i < 3; ++i)
            for (const char* cue : kCueFiles) {
                player->PlaySound(cue);
                wait(CueScript::kTickMs);
            }
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(player->problem().contains(QRegularExpression("「[a-z]+\\.wav」")));
        wait(kTailMs);
        QCOMPARE(spy.count(), 1);
    }
    Q_INIT_RESOURCE(assets);
    recording.stop();
    QCOMPARE(firstSound(recording.samples()), -1L);
}

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(assets);
    QCoreApplication app(argc, argv);
    TestSoundDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound_device.moc"
