/*
 * Builds one QSoundEffect per cue file when the player is made, unless the system has no audio
 * output, in which case it only reports that. Each effect's status changes go through checkStatus,
 * and report keeps only the first problem found. PlaySound turns a cue into a file name through
 * QtSoundPlayer::cueFileName, stops every effect, then plays the matching one unless its status is
 * Error.
 */
#include "QSoundEffectCuePlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QSoundEffect>

#include "QtSoundPlayer.h"

namespace {

// These names are the keys of effects_, so a cue whose file name is not listed here plays nothing.
const char* const kCueFiles[] = {"question.wav", "correct.wav", "incorrect.wav", "hit.wav", "cong.wav"};
const char kResourceFolder[] = "qrc:/sounds/";

QString NoDeviceText() {
    return QStringLiteral("音声出力装置が見つからないため、音を鳴らさずに続けます。");
}

QString BadCueText(const QString& fileName) {
    return QStringLiteral("効果音「%1」を再生できないため、この音を鳴らさずに続けます。").arg(fileName);
}

}  // namespace

QSoundEffectCuePlayer::QSoundEffectCuePlayer(QObject* parent) : QObject(parent) {
    // Without an output Qt Multimedia "plays" forever and never reports an
    // error, so no sound object is made at all.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        report(NoDeviceText());
        return;
    }
    for (const char* name : kCueFiles) {
        const QString fileName = QString::fromLatin1(name);
        auto* effect = new QSoundEffect(this);
        connect(effect, &QSoundEffect::statusChanged, this, [this, fileName] { checkStatus(fileName); });
        effect->setSource(cueSource(fileName));
        effects_.insert(fileName, effect);
        // Checked once now as well as on each later status change.
        checkStatus(fileName);
    }
}

QSoundEffectCuePlayer::~QSoundEffectCuePlayer() {
    Stop();
}

void QSoundEffectCuePlayer::PlaySound(Cue cue) {
    const char* fileName = QtSoundPlayer::cueFileName(cue);
    if (!fileName) return;
    const auto it = effects_.constFind(QString::fromLatin1(fileName));
    if (it == effects_.constEnd()) return;
    // Stop comes before the error check, so asking for a broken cue still silences the one that is
    // playing.
    Stop();
    QSoundEffect* effect = it.value();
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();
}

void QSoundEffectCuePlayer::Stop() {
    for (QSoundEffect* effect : std::as_const(effects_)) effect->stop();
}

QString QSoundEffectCuePlayer::problem() const {
    return problem_;
}

QUrl QSoundEffectCuePlayer::cueSource(const QString& fileName) {
    const QFileInfo local(QDir::current(), fileName);
    // A file of that name in the working directory wins over the resource of the same name.
    if (local.isFile()) return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl(QLatin1String(kResourceFolder) + fileName);
}

void QSoundEffectCuePlayer::checkStatus(const QString& fileName) {
    const QSoundEffect* effect = effects_.value(fileName);
    if (effect && effect->status() == QSoundEffect::Error) report(BadCueText(fileName));
}

void QSoundEffectCuePlayer::report(const QString& text) {
    // A second problem, such as another bad cue file, is dropped, which keeps problemFound to one
    // emission.
    if (!problem_.isEmpty()) return;
    problem_ = text;
    QMetaObject::invokeMethod(this, [this, text] { emit problemFound(text); }, Qt::QueuedConnection);
}
