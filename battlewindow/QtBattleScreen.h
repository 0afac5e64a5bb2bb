#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_map>

#include "IBattleScreen.h"

class QColor;
class QPalette;

// The battle window's controls as the rules address them: each Control maps
// to the object name of its widget in the layout, each Colour to Qt's colour.
// Every named widget of the window is looked up once, at construction; a
// control the layout lacks throws std::logic_error instead of passing
// silently, and so does an operation the control cannot do.
// Message boxes and closing belong to the window, which passes them in.
class QtBattleScreen : public IBattleScreen {
public:
    QtBattleScreen(QWidget& window, std::function<void(const std::string&)> showMessage,
                  std::function<void()> closeWindow);

    void SetCaption(Control control, const std::string& text) override;
    void SetVisible(Control control, bool visible) override;
    void SetFontColor(Control control, Colour colour) override;
    void SetFontPointSize(Control control, int points) override;
    void SetTop(Control control, int top) override;
    void SetProgressMaximum(Control progressBar, int maximum) override;
    void SetProgressPosition(Control progressBar, int position) override;
    void FillBox(Control paintBox, int x0, int x1, Colour colour) override;
    void SetWindowCaption(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void CloseWindow() override;

    QWidget& Widget(Control control) const;

    // The layout's object name of a control ("Panel_Ready",
    // "Label_Game_Answer3", ...).
    static std::string ObjectName(Control control);
    // A colour as Qt's colour; the system colours under the given palette.
    static QColor ToQColor(Colour colour, const QPalette& palette);

private:
    template <class T>
    T& WidgetAs(Control control, const char* operation) const;

    QWidget& window_;
    std::unordered_map<std::string, QPointer<QWidget>> controls_;
    std::function<void(const std::string&)> showMessage_;
    std::function<void()> closeWindow_;
};
