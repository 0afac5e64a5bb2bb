#include <QtTest>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>

#include "PrivatePulseAudio.h"
#include "QtSoundPlayer.h"

// The sound player against a real (null) output device: cue files that cannot
// be played, cues replacing each other, and sound that is really produced and
// really stopped, measured on a recording of the device.
class TestSoundDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void badCueFileIsSkippedAndToldOnce();
    void badCueFileIsToldAgainNextBattle();
    void laterCueReplacesEarlier();
    void cueIsHeard();
    void stopSilencesAtOnce();
    void missingCuesAreToldOnce();

private:
    static QSoundEffect* effectFor(const QtSoundPlayer& player, const QString& cue);
    static bool allSettled(const QtSoundPlayer& player);
    // Starts recording the device; returns the recording's path.
    QString startRecording();

    PrivatePulseAudio pulse_;
    QString startDir_;
    QTemporaryDir emptyDir_;  // working directory without cue files of its own
};

QSoundEffect* TestSoundDevice::effectFor(const QtSoundPlayer& player, const QString& cue) {
    for (QSoundEffect* effect : player.findChildren<QSoundEffect*>())
        if (effect->source().fileName() == cue) return effect;
    return nullptr;
}

bool TestSoundDevice::allSettled(const QtSoundPlayer& player) {
    const auto effects = player.findChildren<QSoundEffect*>();
    return effects.size() == 5 && std::all_of(effects.begin(), effects.end(), [](QSoundEffect* e) {
               return e->status() == QSoundEffect::Ready || e->status() == QSoundEffect::Error;
           });
}

void TestSoundDevice::initTestCase() {
    if (!PrivatePulseAudio::installed()) QSKIP("pulseaudio is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("parecord").isEmpty(), "parecord (pulseaudio-utils) is missing");
    QVERIFY2(!QStandardPaths::findExecutable("sox").isEmpty(), "sox is missing");
    QVERIFY2(pulse_.start(), qPrintable(pulse_.error()));
    // Before Qt Multimedia first asks for devices.
    qputenv("PULSE_SERVER", pulse_.server().toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::audioOutputs().isEmpty(), 5000);

    startDir_ = QDir::currentPath();
    QVERIFY(emptyDir_.isValid());
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
}

void TestSoundDevice::cleanupTestCase() {
    if (!startDir_.isEmpty()) QDir::setCurrent(startDir_);
}

// A program built without its sounds: every cue fails, the battle hears about
// it once. Runs last: it takes the resources away for a while, and Qt's
// sample cache keeps failed loads for players made afterwards.
void TestSoundDevice::missingCuesAreToldOnce() {
    Q_CLEANUP_RESOURCE(assets);
    {
        QObject window;
        auto* player = new QtSoundPlayer(&window);
        QSignalSpy spy(player, &QtSoundPlayer::problemFound);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);
        for (int i = 0; i < 3; ++i)
            for (const char* cue : {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"})
                player->PlaySound(cue);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(player->problem().contains(QRegularExpression("「[a-z]+\\.wav」")));
        for (QSoundEffect* effect : player->findChildren<QSoundEffect*>()) {
            QCOMPARE(effect->status(), QSoundEffect::Error);
            QVERIFY(!effect->isPlaying());
        }
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
    }
    Q_INIT_RESOURCE(assets);
}

void TestSoundDevice::badCueFileIsSkippedAndToldOnce() {
    QTemporaryDir dir;
    QFile garbage(dir.filePath("correct.wav"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(3000, '\x5a'));
    garbage.close();
    QVERIFY(QDir::setCurrent(dir.path()));
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
    QSignalSpy spy(player, &QtSoundPlayer::problemFound);
    QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);

    QCOMPARE(effectFor(*player, "correct.wav")->status(), QSoundEffect::Error);
    for (int i = 0; i < 3; ++i) player->PlaySound("correct.wav");
    QVERIFY(!effectFor(*player, "correct.wav")->isPlaying());
    player->PlaySound("hit.wav");  // the other cues still sound
    QVERIFY(effectFor(*player, "hit.wav")->isPlaying());

    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(),
             QStringLiteral("効果音「correct.wav」を再生できないため、この音を鳴らさずに続けます。"));
    QTest::qWait(50);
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
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(player->problem().contains(QStringLiteral("「incorrect.wav」")));
    }
    QVERIFY(QDir::setCurrent(emptyDir_.path()));
}

void TestSoundDevice::laterCueReplacesEarlier() {
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);
    QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
    QSoundEffect* cong = effectFor(*player, "cong.wav");
    QSoundEffect* hit = effectFor(*player, "hit.wav");

    player->PlaySound("cong.wav");
    QVERIFY(cong->isPlaying());
    player->PlaySound("no such cue.wav");  // ignored: what sounds keeps sounding
    QVERIFY(cong->isPlaying());
    player->PlaySound("hit.wav");
    QVERIFY(!cong->isPlaying());
    QVERIFY(hit->isPlaying());
    player->Stop();
    QVERIFY(!hit->isPlaying());
    player->PlaySound("cong.wav");
    delete player;  // the battle window closing while a cue sounds
}

QString TestSoundDevice::startRecording() {
    const QString path = pulse_.folder() + "/" + QTest::currentTestFunction() + ".raw";
    if (!pulse_.startRecording(path)) return {};
    QTest::qWait(300);  // the recorder connects to the sink
    return path;
}

void TestSoundDevice::cueIsHeard() {
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);
    QVERIFY2(player->problem().isEmpty(), qPrintable(player->problem()));
    QCOMPARE(effectFor(*player, "hit.wav")->source(), QUrl("qrc:/sounds/hit.wav"));

    const QString rec = startRecording();
    QVERIFY(!rec.isEmpty());
    player->PlaySound("hit.wav");
    // The null sink hands its data to the monitor after its own latency
    // (up to about 1.6 s here); the sound counts once it arrives.
    QTRY_VERIFY_WITH_TIMEOUT(PrivatePulseAudio::peak(rec) > 0.05, 4000);
    QTest::qWait(700);
    pulse_.stopRecording();
    const double peak = PrivatePulseAudio::peak(rec);
    qInfo("peak of the recorded hit.wav: %.6f (file peak 0.708)", peak);
    QVERIFY2(peak > 0.05, qPrintable(QString::number(peak)));
}

// cong.wav sounds for 1.4 s. Stopped after 0.25 s, the recording must hold
// well under that, although it runs on long enough for a cue left sounding
// to be recorded whole.
void TestSoundDevice::stopSilencesAtOnce() {
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QTRY_VERIFY_WITH_TIMEOUT(allSettled(*player), 3000);

    const QString rec = startRecording();
    QVERIFY(!rec.isEmpty());
    player->PlaySound("cong.wav");
    QTest::qWait(250);
    player->Stop();
    QTRY_VERIFY_WITH_TIMEOUT(PrivatePulseAudio::peak(rec) > 0.05, 4000);
    QTest::qWait(1600);
    pulse_.stopRecording();
    const double audible = PrivatePulseAudio::audibleSeconds(rec);
    qInfo("cong.wav stopped after 0.25 s: audible for %.3f s of its 1.43 s", audible);
    QVERIFY2(audible > 0 && audible < 0.8, qPrintable(QString::number(audible)));
}

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(assets);
    QCoreApplication app(argc, argv);
    TestSoundDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestSoundDevice.moc"
