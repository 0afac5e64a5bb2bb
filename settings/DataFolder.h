#pragma once
#include <optional>
#include <string>
#include <vector>

// Where the game keeps its files: the slot list, the settings file and the
// cue files players drop in. All paths are file-system paths.

// The user's data folder under the standard generic data location (as
// QStandardPaths gives it; ~/.local/share on Linux).
std::string StandardDataFolder(const std::string& genericDataLocation);

// The folder to use: the working directory when it already holds a slot
// list (a portable copy keeps its files beside it, as it always did),
// otherwise the user's data folder.
std::string ChooseDataFolder(bool workingDirHoldsSlotList, const std::string& workingDir,
                             const std::string& standardDataFolder);

// Whether folder holds a slot list file (a regular file, or a link to one).
bool HoldsSlotList(const std::string& folder);

// The folder the game keeps its files in, as the program chooses it at
// start: ChooseDataFolder for this working directory and the standard
// generic data location. The folder is made when it does not exist yet
// (failing that, saving there tells the player later).
std::string OpenGameDataFolder(const std::string& workingDir, const std::string& genericDataLocation);

// The folder of the sample question files that come with the program, found
// from the folder the program lies in: the build tree's assets/samples, else
// an installation's ../share/drubo/samples. Empty when neither holds a
// sample.
std::optional<std::string> FindBundledSamples(const std::string& programDir);

// The sample files of a samples folder, by name in byte order: the first
// ones go into slots 0, 1, 2 on a first run.
std::vector<std::string> SampleFiles(const std::string& samplesFolder);
