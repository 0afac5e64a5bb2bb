#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "IBattleScreen.h"

class QColor;
class QPalette;

// The battle window's controls as the rules address them. Every named widget
// of the window is looked up once, at construction; a name that is not there
// (a typo in the rules or the layout) throws std::logic_error instead of
// passing silently, and so does an operation the control cannot do.
// Message boxes and closing belong to the window, which passes them in.
class TBattleScreen : public IBattleScreen {
public:
    TBattleScreen(QWidget& window, std::function<void(const std::string&)> showMessage,
                  std::function<void()> closeWindow);

    void SetCaption(const std::string& control, const std::string& text) override;
    void SetVisible(const std::string& control, bool visible) override;
    void SetFontColor(const std::string& control, uint32_t color) override;
    void SetFontPointSize(const std::string& control, int points) override;
    void SetTop(const std::string& control, int top) override;
    void SetProgressMaximum(const std::string& progressBar, int maximum) override;
    void SetProgressPosition(const std::string& progressBar, int position) override;
    void FillBox(const std::string& paintBox, int x0, int x1, uint32_t color) override;
    void SetWindowCaption(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void CloseWindow() override;

    QWidget& Control(const std::string& name) const;

    // A 0x00BBGGRR colour, or one of the two system colours, as Qt's colour
    // under the given palette.
    static QColor ToQColor(uint32_t color, const QPalette& palette);

private:
    template <class T>
    T& ControlAs(const std::string& name, const char* operation) const;

    QWidget& window_;
    std::unordered_map<std::string, QPointer<QWidget>> controls_;
    std::function<void(const std::string&)> showMessage_;
    std::function<void()> closeWindow_;
};
