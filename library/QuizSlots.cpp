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

QuizSlots::QuizSlots(ISlotView* view) : view_(view) {}

void QuizSlots::SetView(ISlotView* view) { view_ = view; }

bool QuizSlots::LoadQuizSlot(int index, const std::string& path, bool warn, bool used) {
    if (!ValidIndex(index)) return false;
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
        if (view_) {
            view_->SetUsedCaption(index, used ? LibraryTexts::kUsed : LibraryTexts::kNotUsed);
            view_->SetNameCaption(index, Cp932ToUtf8(s.Title));
            view_->SetUsedEnabled(index, true);
        }
        UpdateQuizTotal();
        return true;
    }
    if (warn && view_) view_->ShowMessage(std::string(LibraryTexts::kNotAWeapon) + "\n" + problem.ReasonJa);
    ClearQuizSlot(index);
    return false;
}

void QuizSlots::ClearQuizSlot(int index) {
    if (!ValidIndex(index)) return;
    Slots[static_cast<std::size_t>(index)] = TQuizSlot{};
    if (view_) {
        view_->SetUsedCaption(index, LibraryTexts::kNotUsed);
        view_->SetNameCaption(index, LibraryTexts::kNoFile);
        view_->SetUsedEnabled(index, false);
    }
    UpdateQuizTotal();
}

void QuizSlots::UpdateQuizTotal() {
    int64_t total = 0;
    for (const TQuizSlot& s : Slots)
        if (s.Used) total += s.QuizCount;
    // Ten files of more than 200 million questions each would overflow.
    QuizTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    if (view_)
        view_->SetTotalCaption(LibraryTexts::kTotalPrefix + std::to_string(QuizTotal) + LibraryTexts::kTotalSuffix);
}

void QuizSlots::ToggleQuizUsed(int index) {
    if (!ValidIndex(index)) return;
    TQuizSlot& s = Slots[static_cast<std::size_t>(index)];
    // An empty slot is never used (its button is disabled, and a stray call
    // must not break that).
    if (!s.Loaded) return;
    s.Used = !s.Used;
    if (view_) view_->SetUsedCaption(index, s.Used ? LibraryTexts::kUsed : LibraryTexts::kNotUsed);
    UpdateQuizTotal();
}

void QuizSlots::LoadSlotList(const std::string& path) {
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
    }
}

SlotListSaveResult QuizSlots::SaveSlotList(const std::string& path) const {
    return WriteSlotListFile(path, Slots);
}
