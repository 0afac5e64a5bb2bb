#include "QuizSlots.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "Cp932.h"
#include "LibraryTexts.h"
#include "QuizFile.h"
#include "SlotListFile.h"

namespace {

bool ValidIndex(int index) { return index >= 0 && index < kSlotCount; }

}  // namespace

SlotLine QuizSlots::Line(int index) const {
    const TQuizSlot& s = Slots[static_cast<std::size_t>(index)];
    if (!s.Loaded) return {LibraryTexts::kNotUsed, false, LibraryTexts::kNoFile};
    return {s.Used ? LibraryTexts::kUsed : LibraryTexts::kNotUsed, true, Cp932ToUtf8(s.Title)};
}

std::string QuizSlots::TotalCaption() const {
    return LibraryTexts::kTotalPrefix + std::to_string(QuizTotal) + LibraryTexts::kTotalSuffix;
}

SlotChange QuizSlots::LoadQuizSlot(int index, const std::string& path, bool warn, bool used) {
    if (!ValidIndex(index)) return {};
    QuizFileProblem problem;
    QuizFileData info;
    if (SlotPathToCp932(path, &problem.ReasonJa)) info = ReadQuizFileInfo(path, &problem);
    if (info.QuizCount > 0) {
        TQuizSlot& s = Slots[static_cast<std::size_t>(index)];
        s.Loaded = true;
        s.Used = used;
        s.Title = std::move(info.Title);
        s.QuizCount = info.QuizCount;
        s.FileName = path;
        UpdateQuizTotal();
        return {{index}, {}, true};
    }
    SlotChange change = ClearQuizSlot(index);
    if (warn) change.MessageJa = std::string(LibraryTexts::kNotAWeapon) + "\n" + problem.ReasonJa;
    return change;
}

SlotChange QuizSlots::ClearQuizSlot(int index) {
    if (!ValidIndex(index)) return {};
    Slots[static_cast<std::size_t>(index)] = TQuizSlot{};
    UpdateQuizTotal();
    return {{index}, {}, false};
}

void QuizSlots::UpdateQuizTotal() {
    int64_t total = 0;
    for (const TQuizSlot& s : Slots)
        if (s.Used) total += s.QuizCount;
    // Ten files of more than 200 million questions each would overflow.
    QuizTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

SlotChange QuizSlots::ToggleQuizUsed(int index) {
    if (!ValidIndex(index)) return {};
    TQuizSlot& s = Slots[static_cast<std::size_t>(index)];
    // An empty slot is never used (its button is disabled, and a stray call
    // must not break that).
    if (!s.Loaded) return {};
    s.Used = !s.Used;
    UpdateQuizTotal();
    return {{index}, {}, false};
}

SlotChange QuizSlots::LoadSlotList(const std::string& path) {
    SlotChange change;
    SlotList list;
    ReadSlotListFile(path, list);
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotListEntry& e = list[static_cast<std::size_t>(i)];
        // "無し" marks an empty slot; it is never looked up as a file name.
        // A path line names the file its code page 932 text spells in the
        // file system's encoding, as lists were always read.
        const std::optional<std::string> path =
            (e.Path.empty() || e.Path == kEmptySlotText) ? std::nullopt : Cp932ToUtf8Strict(e.Path);
        if (path)
            LoadQuizSlot(i, *path, false, e.Used);
        else
            ClearQuizSlot(i);
        change.Changed.push_back(i);
    }
    return change;
}

SlotListSaveResult QuizSlots::SaveSlotList(const std::string& path) const {
    return WriteSlotListFile(path, Slots);
}
