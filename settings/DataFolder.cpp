/*
 * Decides where the game's files live: the working directory if it already holds a slot list,
 * otherwise a folder under the standard data location, which is created when needed. Sample files
 * are looked for in two folders relative to the program.
 */
#include "DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "QuizSlots.h"
#include "SettingsConstants.h"

namespace fs = std::filesystem;

std::string StandardDataFolder(const std::string& genericDataLocation) {
    return (fs::path(genericDataLocation) / kDataFolderName).string();
}

std::string ChooseDataFolder(bool workingDirHoldsSlotList, const std::string& workingDir,
                             const std::string& standardDataFolder) {
    return workingDirHoldsSlotList ? workingDir : standardDataFolder;
}

bool HoldsSlotList(const std::string& folder) {
    std::error_code ec;
    // The error_code overload returns false on an unreadable path instead of throwing.
    return fs::is_regular_file(fs::path(folder) / kSlotListFileName, ec);
}

std::string OpenGameDataFolder(const std::string& workingDir, const std::string& genericDataLocation) {
    const std::string folder =
        ChooseDataFolder(HoldsSlotList(workingDir), workingDir, StandardDataFolder(genericDataLocation));
    std::error_code ec;
    // Errors are ignored and the folder is returned anyway.
    fs::create_directories(folder, ec);
    return folder;
}

std::vector<std::string> SampleFiles(const std::string& samplesFolder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The first error ends the scan, and the files found so far are kept.
    for (fs::directory_iterator it(samplesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (it->path().extension() == kSampleExtension && it->is_regular_file(ec2))
            files.push_back(it->path().string());
    }
    // Sorting by bytes keeps the order of slots the same on every platform.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> FindBundledSamples(const std::string& programDir) {
    for (const char* relative : {kBuildTreeSamples, kInstalledSamples}) {
        // Normalising folds the "..", so the path returned has no parent steps left.
        const fs::path folder = (fs::path(programDir) / relative).lexically_normal();
        if (!SampleFiles(folder.string()).empty()) return folder.string();
    }
    return std::nullopt;
}
