#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <string>

#include "ISoundPlayer.h"

class QSoundEffect;

// The battle's former cue player, kept to be measured against the present one:
// one QSoundEffect per cue file, loaded when the player is made; each cue
// stops them all and plays its own (Qt 6.4 opens a new sound server stream
// for every play).
class QSoundEffectCuePlayer : public QObject, public ISoundPlayer {
    Q_OBJECT
public:
    // parent: the battle window, so the sound objects are gone before the
    // application object (Qt Multimedia aborts when they outlive it).
    explicit QSoundEffectCuePlayer(QObject* parent);
    ~QSoundEffectCuePlayer() override;

    // Silences every cue, then starts the named one from its start. Returns at
    // once. Names other than the five cue files are ignored.
    void PlaySound(Cue cue) override;
    void Stop() override;

    // The Japanese text of the first problem met, empty while there is none.
    QString problem() const;

    // A file of that name in the working directory when there is one (players
    // may drop in their own cues), otherwise the game's own "qrc:/sounds/<name>".
    static QUrl cueSource(const QString& fileName);

signals:
    // Emitted at most once per player, from the event loop, so a receiver
    // connected right after construction still hears about a problem found
    // while the player was being made.
    void problemFound(const QString& text);

private:
    void report(const QString& text);
    void checkStatus(const QString& fileName);

    QHash<QString, QSoundEffect*> effects_;
    QString problem_;
};
