#include "QtSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <chrono>
#include <SDL.h>
#include <SDL_mixer.h>

// Every cue asked for, with the moment (steady clock, ms), for checking a
// recording of a real battle: QT_LOGGING_RULES="drubo.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, "drubo.sound", QtWarningMsg)

namespace {

// The cues' files, in the order of Cue.
const char* const kCueFiles[] = {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"};
const char kResourceFolder[] = "qrc:/sounds/";

// The game's cues are 16-bit mono at 44100 Hz; stereo keeps a player's own
// stereo cues. SDL converts each cue to this once, when it is decoded.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Frames SDL mixes at a time: a new cue starts within about two of these
// (23 ms each). Smaller costs more wake-ups of the mixing thread, larger
// delays the cue.
constexpr int kMixFrames = 1024;
// The one mixing channel: a cue replaces whatever it plays.
constexpr int kCueChannel = 0;
constexpr Uint32 kSubsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;
constexpr int kWatchIntervalMs = 250;
// SDL talks to the same sound server as the rest of the desktop's programs.
constexpr char kAudioDriver[] = "pulseaudio";
constexpr char kAppName[] = "Drubo for Win";

QString NoDeviceText() {
    return QStringLiteral("音声出力装置が見つからないため、音を鳴らさずに続けます。");
}

QString BadCueText(const QString& fileName) {
    return QStringLiteral("効果音「%1」を再生できないため、この音を鳴らさずに続けます。").arg(fileName);
}

QString OutputLostText() {
    return QStringLiteral("音声出力が途切れたため、音を鳴らさずに続けます。");
}

QByteArray ReadCue(const QUrl& source) {
    QFile file(source.isLocalFile() ? source.toLocalFile() : QLatin1Char(':') + source.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {
    // SDL's defaults, unless the user's environment chooses otherwise; the
    // program's own signal handling stays as it is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, kAudioDriver);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        report(NoDeviceText());
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kMixFrames) != 0) {
        SDL_QuitSubSystem(kSubsystems);
        report(NoDeviceText());
        return;
    }
    open_ = true;
    if (Mix_AllocateChannels(-1) <= kCueChannel) Mix_AllocateChannels(kCueChannel + 1);
    SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);   // left by an earlier player

    for (size_t i = 0; i < cues_.size(); ++i) {
        const QString fileName = QString::fromLatin1(kCueFiles[i]);
        const QByteArray bytes = ReadCue(cueSource(fileName));
        // SDL decodes the wave file and converts it to the output's format.
        cues_[i] = bytes.isEmpty() ? nullptr
                                   : Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
        if (!cues_[i]) report(BadCueText(fileName));
    }

    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &QtSoundPlayer::watchOutput);
    watch_.start();
}

QtSoundPlayer::~QtSoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(kCueChannel);
    for (Mix_Chunk* cue : cues_)
        if (cue) Mix_FreeChunk(cue);
    Mix_CloseAudio();
    SDL_QuitSubSystem(kSubsystems);
}

void QtSoundPlayer::PlaySound(Cue cue) {
    const char* fileName = cueFileName(cue);
    qCDebug(lcSound, "cue %s at %lld ms", fileName ? fileName : "?",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count()));
    if (!open_ || !fileName) return;
    if (Mix_Chunk* chunk = cues_[static_cast<size_t>(cue)]) Mix_PlayChannel(kCueChannel, chunk, 0);
}

void QtSoundPlayer::PlaySound(const std::string& fileName) {
    for (size_t i = 0; i < std::size(kCueFiles); ++i) {
        if (fileName == kCueFiles[i]) return PlaySound(static_cast<Cue>(i));
    }
    qCDebug(lcSound, "no cue named %s", fileName.c_str());
}

const char* QtSoundPlayer::cueFileName(Cue cue) {
    const auto i = static_cast<size_t>(cue);
    return i < std::size(kCueFiles) ? kCueFiles[i] : nullptr;
}

void QtSoundPlayer::Stop() {
    if (open_) Mix_HaltChannel(kCueChannel);
}

QString QtSoundPlayer::problem() const {
    return problem_;
}

QUrl QtSoundPlayer::cueSource(const QString& fileName) {
    const QFileInfo local(QDir::current(), fileName);
    if (local.isFile()) return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl(QLatin1String(kResourceFolder) + fileName);
}

void QtSoundPlayer::watchOutput() {
    // SDL posts this when the output it plays into is gone (the sound server
    // ended); its mixing thread then goes on silently.
    SDL_Event events[8];
    int n;
    while ((n = SDL_PeepEvents(events, int(std::size(events)), SDL_GETEVENT, SDL_AUDIODEVICEREMOVED,
                               SDL_AUDIODEVICEREMOVED)) > 0) {
        for (int i = 0; i < n; ++i) {
            if (events[i].adevice.iscapture) continue;
            watch_.stop();
            report(OutputLostText());
            return;
        }
    }
}

void QtSoundPlayer::report(const QString& text) {
    if (!problem_.isEmpty()) return;
    problem_ = text;
    QMetaObject::invokeMethod(this, [this, text] { emit problemFound(text); }, Qt::QueuedConnection);
}
