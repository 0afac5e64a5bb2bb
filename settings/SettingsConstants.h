#pragma once
#include <cstddef>

// The remembered settings file, beside the slot list in the data folder.
inline constexpr const char kSettingsFileName[] = "drubo-settings.ini";
// A settings file is a few hundred bytes; anything after this is not read.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// A player's name: at most 8 full-width characters, that is 16 code page 932
// bytes (a half-width character takes one).
inline constexpr std::size_t kPlayerNameMaxBytes = 16;

// The user's data folder, under the standard generic data location
// (~/.local/share on Linux).
inline constexpr const char kDataFolderName[] = "drubo-for-win";

// The sample question files that come with the program, relative to the
// folder the program lies in: first the build tree, then an installation
// (bin/ beside share/).
inline constexpr const char kBuildTreeSamples[] = "assets/samples";
inline constexpr const char kInstalledSamples[] = "../share/drubo/samples";
inline constexpr const char kSampleExtension[] = ".txt";
// On a first run the samples go into slots 0 .. kFirstRunSampleSlots - 1.
inline constexpr std::size_t kFirstRunSampleSlots = 3;
