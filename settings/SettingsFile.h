#pragma once
#include <string>
#include <string_view>

#include "AtomicFile.h"
#include "StoredSettings.h"

// The settings file: UTF-8 text in sections of key=value lines, e.g.
//
//   [Player1]
//   Entry=1
//   Level=3
//   Com=0
//   Strength=3
//   Name=たろう
//   ...Player2 to Player4 alike...
//   [Rules]
//   AnswerTime=10
//   WrongDamage=0
//   WrongSkip=0
//   TimeoutDamage=0
//   TimeoutSkip=0
//   [Screen]
//   ShowAnswer=1
//   FullScreen=0
//
// Written by the program, possibly edited by hand, so read leniently: every
// setting the text does not give in a readable form keeps its default.
//  - a byte order mark at the start, carriage returns and blanks around
//    lines, keys and values are dropped; section and key names are matched
//    without regard to case; lines starting with ';' or '#' are comments;
//  - a value is readable when a flag is 0/1 (also true/false, yes/no,
//    on/off), a number is whole decimal digits within its range, and a name
//    is valid (ValidPlayerName) once its blanks at the ends are dropped;
//  - of several readable lines for one key the last counts; unreadable
//    lines, unknown sections and keys, and lines outside any section are
//    skipped.
StoredSettings ParseStoredSettings(std::string_view bytes);

// The text written for the settings; a name that is not valid is written
// empty.
std::string FormatStoredSettings(const StoredSettings& settings);

struct SettingsSaveResult {
    bool Ok = true;
    std::string ErrorJa;   // UTF-8, for the player, when !Ok
};

// Reads the file at path (a file-system path): the defaults when it is
// missing, unreadable or not a regular file. Reads at most the first
// kSettingsReadLimit bytes.
StoredSettings ReadSettingsFile(const std::string& path);

// Writes the file atomically (see WriteFileAtomically); the old file stays as
// it was on failure.
SettingsSaveResult WriteSettingsFile(const std::string& path, const StoredSettings& settings,
                                     const AtomicFileOps& ops = SystemFileOps());

// The settings file of one data folder, saved repeatedly during a run (when
// a battle starts, when the program closes). A failure to save is for the
// player to hear about once, not at every attempt.
class SettingsFile {
public:
    explicit SettingsFile(std::string path, const AtomicFileOps& ops = SystemFileOps());

    const std::string& Path() const { return path_; }
    StoredSettings Load() const;

    struct SaveOutcome {
        bool Ok = true;
        // The text to show the player, set only on the first failure after
        // a successful save or since the start; empty otherwise.
        std::string ReportJa;
    };
    SaveOutcome Save(const StoredSettings& settings);

private:
    std::string path_;
    const AtomicFileOps* ops_;
    bool failureReported_ = false;
};
