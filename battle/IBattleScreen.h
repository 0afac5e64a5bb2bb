#pragma once
#include <cstdint>
#include <string>

// Colours are 0x00BBGGRR values; these two stand for system colours.
inline constexpr uint32_t kClWindowText = 0x80000008u;
inline constexpr uint32_t kClBtnFace = 0x8000000Fu;
inline constexpr uint32_t kClBlack = 0x00000000u;
inline constexpr uint32_t kClBlue = 0x00FF0000u;
inline constexpr uint32_t kClRed = 0x000000FFu;
inline constexpr uint32_t kClYellow = 0x0000FFFFu;
inline constexpr uint32_t kClAqua = 0x00FFFF00u;

// The battle window as the rules see it: controls addressed by their object
// names ("Panel_Ready", "Label_Game_Answer3", "PaintBox_Vitality2", ...).
// Texts are UTF-8. The Qt window implements it; tests record it.
class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;
    virtual void SetCaption(const std::string& control, const std::string& text) = 0;
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    virtual void SetFontColor(const std::string& control, uint32_t color) = 0;
    virtual void SetFontPointSize(const std::string& control, int points) = 0;
    virtual void SetTop(const std::string& control, int top) = 0;
    virtual void SetProgressMaximum(const std::string& progressBar, int maximum) = 0;
    virtual void SetProgressPosition(const std::string& progressBar, int position) = 0;
    // Fills x0 <= x < x1 over the full height of a paint box (nothing when x1 <= x0).
    virtual void FillBox(const std::string& paintBox, int x0, int x1, uint32_t color) = 0;
    virtual void SetWindowCaption(const std::string& text) = 0;
    // Tells the player something in a modal message box titled "Drubo for Win".
    virtual void ShowMessage(const std::string& text) = 0;
    // Asks the window to close (escape, or nothing left to play). The window
    // closes once the current event has been handled.
    virtual void CloseWindow() = 0;
};
