#include "TBattleScreen.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <algorithm>
#include <stdexcept>

#include "TFitLabel.h"
#include "TPaintBox.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Font heights of the layout are measured at 96 dots per inch.
int PixelsFromPoints(int points) { return (points * 96 + 36) / 72; }

}  // namespace

TBattleScreen::TBattleScreen(QWidget& window, std::function<void(const std::string&)> showMessage,
                             std::function<void()> closeWindow)
    : window_(window), showMessage_(std::move(showMessage)), closeWindow_(std::move(closeWindow)) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const std::string name = w->objectName().toStdString();
        if (name.empty()) continue;
        if (!controls_.emplace(name, w).second)
            throw std::logic_error("battle window: two controls are named " + name);
    }
}

QWidget& TBattleScreen::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::logic_error("battle window has no control named " + name);
    if (!it->second) throw std::logic_error("battle window: control " + name + " no longer exists");
    return *it->second;
}

template <class T>
T& TBattleScreen::ControlAs(const std::string& name, const char* operation) const {
    T* typed = qobject_cast<T*>(&Control(name));
    if (!typed) throw std::logic_error(std::string("battle window: ") + operation + " is not possible on " + name);
    return *typed;
}

QColor TBattleScreen::ToQColor(uint32_t color, const QPalette& palette) {
    if (color == kClWindowText) return palette.color(QPalette::WindowText);
    if (color == kClBtnFace) return palette.color(QPalette::Button);
    if (color & 0xFF000000u) throw std::logic_error("battle window: unknown system colour " + std::to_string(color));
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

void TBattleScreen::SetCaption(const std::string& control, const std::string& text) {
    // Captions are shown as they are, never read as markup.
    QLabel& label = ControlAs<QLabel>(control, "a caption");
    if (auto* fit = qobject_cast<TFitLabel*>(&label)) {
        fit->SetText(Q(text));
    } else {
        label.setTextFormat(Qt::PlainText);
        label.setText(Q(text));
    }
}

void TBattleScreen::SetVisible(const std::string& control, bool visible) {
    Control(control).setVisible(visible);
}

void TBattleScreen::SetFontColor(const std::string& control, uint32_t color) {
    QWidget& w = Control(control);
    // The system colour is the window's, so a control that had a colour of
    // its own goes back to the text colour everyone else shows.
    const QColor c = ToQColor(color, window_.palette());
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w.setPalette(p);
}

void TBattleScreen::SetFontPointSize(const std::string& control, int points) {
    QWidget& w = Control(control);
    QFont f = w.font();
    f.setPixelSize(PixelsFromPoints(points));
    w.setFont(f);
}

void TBattleScreen::SetTop(const std::string& control, int top) {
    QWidget& w = Control(control);
    w.move(w.x(), top);
}

void TBattleScreen::SetProgressMaximum(const std::string& progressBar, int maximum) {
    ControlAs<QProgressBar>(progressBar, "a maximum").setMaximum(maximum);
}

void TBattleScreen::SetProgressPosition(const std::string& progressBar, int position) {
    // Like the window system's progress bar, a position outside the range
    // stops at its end (Qt would ignore it and keep the old one).
    QProgressBar& bar = ControlAs<QProgressBar>(progressBar, "a position");
    const int before = bar.value();
    bar.setValue(std::clamp(position, bar.minimum(), bar.maximum()));
    // QProgressBar repaints only when it judges a change big enough to see,
    // and for a tall narrow bar it misjudges: the bar would move in jumps of
    // about ten pixels. Every change of the value is shown.
    if (bar.value() != before) bar.update();
}

void TBattleScreen::FillBox(const std::string& paintBox, int x0, int x1, uint32_t color) {
    TPaintBox& box = ControlAs<TPaintBox>(paintBox, "filling");
    box.Fill(x0, x1, ToQColor(color, box.palette()));
}

void TBattleScreen::SetWindowCaption(const std::string& text) { window_.setWindowTitle(Q(text)); }

void TBattleScreen::ShowMessage(const std::string& text) { showMessage_(text); }

void TBattleScreen::CloseWindow() { closeWindow_(); }
