#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <array>
#include <string>

#include "ISoundPlayer.h"

struct Mix_Chunk;

// Plays the five cue files of a battle through SDL2_mixer: one output stream
// that stays open for the player's life, mixed by SDL's own audio thread, and
// the cues decoded into memory once, when the player is made. A cue only
// points the mixing channel at other samples, so it opens no file and no
// stream and never waits for the sound server. A cue never stops the battle:
// a cue file that cannot be decoded, a machine without any audio output, or a
// sound server that goes away makes the player silent for that cue (or for all
// of them) and is reported once per player. Each player connects to the sound
// server afresh, so a battle started after the server came back has sound.
// SDL's audio output is one per process: players that live at the same time
// share it and cut each other's cues.
class QtSoundPlayer : public QObject, public ISoundPlayer {
    Q_OBJECT
public:
    // parent: the battle window, so the player dies with it.
    explicit QtSoundPlayer(QObject* parent);
    ~QtSoundPlayer() override;

    // Cuts whatever sounds and starts the cue from its first sample. Returns
    // at once.
    void PlaySound(Cue cue) override;
    // The same by the cue's file name; names other than the five cue files
    // are ignored.
    void PlaySound(const std::string& fileName);
    void Stop() override;

    // The Japanese text of the first problem met, empty while there is none.
    QString problem() const;

    // A file of that name in the working directory when there is one (players
    // may drop in their own cues), otherwise the game's own "qrc:/sounds/<name>".
    static QUrl cueSource(const QString& fileName);
    // The file of a cue ("question.wav", ...); null for a value that is no cue.
    static const char* cueFileName(Cue cue);

signals:
    // Emitted at most once per player, from the event loop, so a receiver
    // connected right after construction still hears about a problem found
    // while the player was being made.
    void problemFound(const QString& text);

private:
    void report(const QString& text);
    // Looks for the output's disappearance among SDL's events.
    void watchOutput();

    bool open_ = false;                  // SDL's output is open for this player
    std::array<Mix_Chunk*, 5> cues_{};   // null for a cue that could not be decoded
    QTimer watch_;
    QString problem_;
};
