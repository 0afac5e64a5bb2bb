/*
 * Tests how QtSoundPlayer picks the source of each sound cue and how it behaves on a machine with
 * no audio output. cueSource is expected to prefer a regular file of the cue's name in the current
 * working directory and otherwise give the compiled-in resource under qrc:/sounds/. With no
 * output, the player is expected to hold a problem text from the start and leave SDL audio
 * uninitialised. Its play and stop calls must do nothing, and problemFound must be emitted once.
 * main points the sound server variable at a missing socket before the application exists, so
 * every test sees a machine without audio.
 */
#include <QtTest>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <SDL.h>

#include "QtSoundPlayer.h"

// Runs with the sound server pointed at a socket that does not exist, so the
// machine has no audio output whatever is installed on it.
class TestQtSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cueSourcePrefersWorkingDirectory_data();
    void cueSourcePrefersWorkingDirectory();
    void resourceHoldsEveryCue();
    void noOutputPlaysNothingAndTellsOnce();
    void noOutputSurvivesApplicationEnd();

private:
    // Working directory at start, restored after each data row switches into its temporary
    // directory; otherwise later rows would run inside a directory that is removed when the row
    // ends.
    QString startDir_;
};

void TestQtSoundPlayer::initTestCase() {
    startDir_ = QDir::currentPath();
}

void TestQtSoundPlayer::cueSourcePrefersWorkingDirectory_data() {
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QStringList>("filesInDir");
    QTest::addColumn<bool>("expectLocal");
    QTest::newRow("own file in the working directory") << "hit.wav" << QStringList{"hit.wav"} << true;
    QTest::newRow("no own file: the game's cue") << "hit.wav" << QStringList{} << false;
    QTest::newRow("another cue's file does not count") << "cong.wav" << QStringList{"hit.wav"} << false;
    // A name ending in '/' makes a directory, not a file: cueSource must not take a directory of
    // the cue's name for a cue file.
    QTest::newRow("a folder of that name is not a cue file") << "question.wav" << QStringList{"question.wav/"} << false;
}

void TestQtSoundPlayer::cueSourcePrefersWorkingDirectory() {
    QFETCH(QString, cue);
    QFETCH(QStringList, filesInDir);
    QFETCH(bool, expectLocal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : filesInDir) {
        if (name.endsWith('/')) {
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        } else {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Four bytes are enough, since only the choice of source is checked, not whether the
            // file plays.
            f.write("RIFF");
        }
    }
    // cueSource reads the working directory at call time, so the switch wraps just that call and
    // is undone before any check can end the function early.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QUrl url = QtSoundPlayer::cueSource(cue);
    QDir::setCurrent(startDir_);

    if (expectLocal) {
        QVERIFY(url.isLocalFile());
        // Canonical paths are compared because the temporary directory's path may pass through
        // symbolic links.
        QCOMPARE(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(dir.filePath(cue)).canonicalFilePath());
    } else {
        // The fallback is the cue name unchanged after the resource prefix.
        QCOMPARE(url, QUrl("qrc:/sounds/" + cue));
    }
}

// The fallback names must exist in the compiled-in resources, or a player
// without his own files hears nothing.
void TestQtSoundPlayer::resourceHoldsEveryCue() {
    for (const char* name : {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"}) {
        QFile f(QStringLiteral(":/sounds/") + name);
        QVERIFY2(f.open(QIODevice::ReadOnly), name);
        // The resource must start as a RIFF container, not be an empty placeholder.
        QCOMPARE(f.read(4), QByteArray("RIFF"));
    }
}

void TestQtSoundPlayer::noOutputPlaysNothingAndTellsOnce() {
    // Some systems still list an output despite the environment; the checks below would then be
    // meaningless.
    if (!QMediaDevices::audioOutputs().isEmpty())
        QSKIP("an audio output is present although the sound server was pointed nowhere");
    QObject window;
    auto* player = new QtSoundPlayer(&window);
    QSignalSpy spy(player, &QtSoundPlayer::problemFound);

    // The problem is known at construction, before any cue is played.
    QVERIFY(!player->problem().isEmpty());
    QVERIFY(player->problem().contains(QStringLiteral("音声出力装置")));
    // No sound output left open: nothing runs for a player that cannot sound.
    QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), Uint32(0));

    // Three rounds of known, unknown and empty names, each ended by Stop: repeated calls must not
    // add to the one signal.
    for (int i = 0; i < 3; ++i) {
        for (const char* name : {"question.wav", "correct.wav", "hit.wav", "nonsense.wav", ""})
            player->PlaySound(name);
        player->Stop();
    }
    // The count is polled while events are processed, because the signal may arrive through the
    // event loop.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), player->problem());
    // One more pass of the event loop, to catch a late second emission.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

// A player left to its parent window dies with it, before the application.
void TestQtSoundPlayer::noOutputSurvivesApplicationEnd() {
    // Deleting the parent while the application still lives destroys the player first; the test
    // passes if this does not crash.
    auto* window = new QObject;
    auto* player = new QtSoundPlayer(window);
    player->PlaySound("cong.wav");
    delete window;
}

int main(int argc, char** argv) {
    // Registers the compiled-in assets, so the :/sounds/ paths resolve.
    Q_INIT_RESOURCE(assets);
    // Set before the application object is built, so the audio back ends read it when they start.
    qputenv("PULSE_SERVER", "unix:/nonexistent/drubo-test-no-sound-server");
    QCoreApplication app(argc, argv);
    TestQtSoundPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound_player.moc"
