#pragma once
#include <string>

#include "Colour.h"
#include "Control.h"

// The battle window as the rules see it: controls by kind and number,
// colours by role. Texts are UTF-8. The Qt window implements it; tests
// record it.
class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;
    virtual void SetCaption(Control control, const std::string& text) = 0;
    virtual void SetVisible(Control control, bool visible) = 0;
    virtual void SetFontColor(Control control, Colour colour) = 0;
    virtual void SetFontPointSize(Control control, int points) = 0;
    virtual void SetTop(Control control, int top) = 0;
    virtual void SetProgressMaximum(Control progressBar, int maximum) = 0;
    virtual void SetProgressPosition(Control progressBar, int position) = 0;
    // Fills x0 <= x < x1 over the full height of a paint box (nothing when x1 <= x0).
    virtual void FillBox(Control paintBox, int x0, int x1, Colour colour) = 0;
    virtual void SetWindowCaption(const std::string& text) = 0;
    // Tells the player something in a modal message box titled "Drubo for Win".
    virtual void ShowMessage(const std::string& text) = 0;
    // Asks the window to close (escape, or nothing left to play). The window
    // closes once the current event has been handled.
    virtual void CloseWindow() = 0;
};
