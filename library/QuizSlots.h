#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "TQuizSlot.h"

// What the slot page shows. All texts are UTF-8. The main window implements
// it; tests record it.
class ISlotView {
public:
    virtual ~ISlotView() = default;
    virtual void SetUsedCaption(int index, const std::string& text) = 0;   // "出題" / "未出題"
    virtual void SetUsedEnabled(int index, bool enabled) = 0;
    virtual void SetNameCaption(int index, const std::string& text) = 0;   // title or "設定無し"
    virtual void SetTotalCaption(const std::string& text) = 0;             // "出題問題数‥‥N問"
    virtual void ShowMessage(const std::string& text) = 0;                 // modal message box
};

// Outcome of writing the slot list.
struct SlotListSaveResult {
    bool Ok = true;
    std::string ErrorJa;   // UTF-8, for the player, when !Ok
};

inline constexpr const char kSlotListFileName[] = "drubo.ini";

// The ten question slots and their total, as logic without widgets.
class QuizSlots {
public:
    explicit QuizSlots(ISlotView* view = nullptr);

    QuizSlotArray Slots{};
    int32_t QuizTotal = 0;

    void SetView(ISlotView* view);

    // Examines the file at path (a file-system path, opened exactly as
    // given) and puts it into the slot, or empties the slot. A path that the
    // slot list file could not give back unchanged (SlotPathToCp932) is
    // rejected like an invalid file, before the file is looked at. warn:
    // show why a rejected file was rejected (a file chosen by the player).
    bool LoadQuizSlot(int index, const std::string& path, bool warn, bool used);
    void ClearQuizSlot(int index);
    void UpdateQuizTotal();
    void ToggleQuizUsed(int index);

    // Reads and writes the list at one and the same path (a file-system
    // path; the working directory's drubo.ini unless told otherwise). Saving
    // is atomic and reports failure; the old list then stays as it was.
    void LoadSlotList(const std::string& path = kSlotListFileName);
    SlotListSaveResult SaveSlotList(const std::string& path = kSlotListFileName) const;

private:
    ISlotView* view_ = nullptr;
};
