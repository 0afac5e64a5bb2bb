#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TQuizSlot.h"

// One slot's line of the slot page. Texts are UTF-8.
struct SlotLine {
    std::string UsedCaption;   // "出題" / "未出題"
    bool UsedEnabled = false;
    std::string NameCaption;   // title or "設定無し"
};

// What an operation on the slots changed, for the slot page to draw: the
// lines of the changed slots (Line) and, after any change, the total
// (TotalCaption).
struct SlotChange {
    std::vector<int> Changed;   // slot indices, in the order they changed
    std::string MessageJa;      // UTF-8: why a file chosen by the player was refused; empty otherwise
    bool Loaded = false;        // LoadQuizSlot only: the file is in the slot
};

// Outcome of writing the slot list.
struct SlotListSaveResult {
    bool Ok = true;
    std::string ErrorJa;   // UTF-8, for the player, when !Ok
};

inline constexpr const char kSlotListFileName[] = "drubo.ini";

// The ten question slots and their total, as logic without widgets. Each
// operation tells what it changed; the slot page draws it.
class QuizSlots {
public:
    QuizSlotArray Slots{};
    int32_t QuizTotal = 0;

    SlotLine Line(int index) const;
    std::string TotalCaption() const;   // "出題問題数‥‥N問", UTF-8

    // Examines the file at path (a file-system path, opened exactly as
    // given) and puts it into the slot, or empties the slot. A path that the
    // slot list file could not give back unchanged (SlotPathToCp932) is
    // rejected like an invalid file, before the file is looked at. warn:
    // tell why a rejected file was rejected (a file chosen by the player).
    SlotChange LoadQuizSlot(int index, const std::string& path, bool warn, bool used);
    SlotChange ClearQuizSlot(int index);
    void UpdateQuizTotal();
    SlotChange ToggleQuizUsed(int index);

    // Reads and writes the list at one and the same path (a file-system
    // path; the working directory's drubo.ini unless told otherwise). Saving
    // is atomic and reports failure; the old list then stays as it was.
    SlotChange LoadSlotList(const std::string& path = kSlotListFileName);
    SlotListSaveResult SaveSlotList(const std::string& path = kSlotListFileName) const;
};
