#include "QtBattleScreen.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStyle>
#include <cmath>
#include <algorithm>
#include <stdexcept>

#include "LayoutScaler.h"
#include "TFitLabel.h"
#include "TPaintBox.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Font heights of the layout are measured at 96 dots per inch.
int PixelsFromPoints(int points) { return (points * 96 + 36) / 72; }

// How far from the end of its filled part a change of a progress bar's value
// reaches, in pixels at scale 1, as the Fusion style draws the part's rounded
// end (5, with room to spare).
constexpr int kBarEndReach = 8;

// The style that draws a widget's controls, behind any proxy.
const QStyle& DrawingStyle(const QWidget& widget) {
    const QStyle* style = widget.style();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    return *style;
}

// The part of a progress bar that can look different after its value went
// from `from` to `to`. A vertical bar filled from the bottom in the Fusion
// style changes only around the ends of the two filled parts; an empty or
// full bar, or any other bar, may change all over. Repainting only what
// changes keeps a full-screen countdown cheap.
QRect ChangedPart(const QProgressBar& bar, int from, int to) {
    const auto endValue = [&](int v) { return v <= bar.minimum() || v >= bar.maximum(); };
    if (bar.orientation() != Qt::Vertical || bar.invertedAppearance() || endValue(from) || endValue(to) ||
        DrawingStyle(bar).name() != QLatin1String("fusion"))
        return bar.rect();
    const int reach = static_cast<int>(std::ceil(kBarEndReach * std::max(1.0, LayoutScaler::ScaleOf(&bar))));
    const qint64 steps = qint64(bar.maximum()) - bar.minimum();
    const int height = bar.height();
    const auto endRow = [&](int v) { return height - static_cast<int>((qint64(v) - bar.minimum()) * height / steps); };
    const int top = std::min(endRow(from), endRow(to)) - reach;
    const int bottom = std::max(endRow(from), endRow(to)) + reach;
    return QRect(0, top, bar.width(), bottom - top + 1).intersected(bar.rect());
}

}  // namespace

QtBattleScreen::QtBattleScreen(QWidget& window, std::function<void(const std::string&)> showMessage,
                             std::function<void()> closeWindow)
    : window_(window), showMessage_(std::move(showMessage)), closeWindow_(std::move(closeWindow)) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const std::string name = w->objectName().toStdString();
        if (name.empty()) continue;
        if (!controls_.emplace(name, w).second)
            throw std::logic_error("battle window: two controls are named " + name);
    }
}

std::string QtBattleScreen::ObjectName(Control control) {
    const auto numbered = [&](const char* prefix) { return prefix + std::to_string(control.Index + 1); };
    switch (control.Kind) {
    case ControlKind::ReadyPanel: return "Panel_Ready";
    case ControlKind::RestartHint: return "Label_Ready";
    case ControlKind::QuestionNumber: return "Panel_Game_QuizNumber";
    case ControlKind::GameOverPanel: return "Panel_GAMEOVER";
    case ControlKind::CorrectMark: return "Image_Correct";
    case ControlKind::TimerBar: return numbered("ProgressBar_TimerCount");
    case ControlKind::QuestionRow: return numbered("Label_Game_Quiz");
    case ControlKind::AnswerLine: return numbered("Label_Game_Answer");
    case ControlKind::IncorrectMark: return numbered("Image_Incorrect");
    case ControlKind::PlayerPanel: return numbered("Panel_Game_Player");
    case ControlKind::VitalityBox: return numbered("PaintBox_Vitality");
    case ControlKind::ComboLabel: return numbered("Label_Combo");
    case ControlKind::RateLabel: return numbered("Label_CorrectRate");
    case ControlKind::DamagePanel: return numbered("Panel_ShowDamage");
    case ControlKind::DeadPanel: return numbered("Panel_Dead");
    }
    throw std::logic_error("battle window: unknown kind of control " +
                           std::to_string(static_cast<int>(control.Kind)));
}

QWidget& QtBattleScreen::Widget(Control control) const {
    const std::string name = ObjectName(control);
    const auto it = controls_.find(name);
    if (it == controls_.end()) throw std::logic_error("battle window has no control named " + name);
    if (!it->second) throw std::logic_error("battle window: control " + name + " no longer exists");
    return *it->second;
}

template <class T>
T& QtBattleScreen::WidgetAs(Control control, const char* operation) const {
    T* typed = qobject_cast<T*>(&Widget(control));
    if (!typed)
        throw std::logic_error(std::string("battle window: ") + operation + " is not possible on " +
                               ObjectName(control));
    return *typed;
}

QColor QtBattleScreen::ToQColor(Colour colour, const QPalette& palette) {
    switch (colour) {
    case Colour::WindowText: return palette.color(QPalette::WindowText);
    case Colour::ButtonFace: return palette.color(QPalette::Button);
    case Colour::SitOutText: return QColor(0x00, 0x00, 0x00);
    case Colour::Vitality: return QColor(0x00, 0x00, 0xFF);
    case Colour::PinchVitality: return QColor(0xFF, 0x00, 0x00);
    case Colour::PendingLoss: return QColor(0xFF, 0xFF, 0x00);
    case Colour::PendingGain: return QColor(0x00, 0xFF, 0xFF);
    case Colour::Damage: return QColor(0xCC, 0x22, 0x22);
    case Colour::Cure: return QColor(0x22, 0x22, 0xCC);
    case Colour::Player1Answer: return QColor(0x22, 0x22, 0xAA);
    case Colour::Player2Answer: return QColor(0xAA, 0x22, 0x22);
    case Colour::Player3Answer: return QColor(0x22, 0xAA, 0x22);
    case Colour::Player4Answer: return QColor(0xAA, 0xAA, 0x22);
    }
    throw std::logic_error("battle window: unknown colour " + std::to_string(static_cast<int>(colour)));
}

void QtBattleScreen::SetCaption(Control control, const std::string& text) {
    // Captions are shown as they are, never read as markup.
    QLabel& label = WidgetAs<QLabel>(control, "a caption");
    if (auto* fit = qobject_cast<TFitLabel*>(&label)) {
        fit->SetText(Q(text));
    } else {
        label.setTextFormat(Qt::PlainText);
        label.setText(Q(text));
    }
}

void QtBattleScreen::SetVisible(Control control, bool visible) {
    Widget(control).setVisible(visible);
}

void QtBattleScreen::SetFontColor(Control control, Colour colour) {
    QWidget& w = Widget(control);
    // The system colour is the window's, so a control that had a colour of
    // its own goes back to the text colour everyone else shows.
    const QColor c = ToQColor(colour, window_.palette());
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w.setPalette(p);
}

void QtBattleScreen::SetFontPointSize(Control control, int points) {
    // Sizes and places are the layout's; a scaled window shows them scaled.
    QWidget& w = Widget(control);
    LayoutScaler* scaler = LayoutScaler::Of(&w);
    QFont f = w.font();
    if (scaler && scaler->scale() != 1.0) f = scaler->LayoutFont(&w);
    f.setPixelSize(PixelsFromPoints(points));
    if (scaler) scaler->SetLayoutFont(&w, f);
    else w.setFont(f);
}

void QtBattleScreen::SetTop(Control control, int top) {
    QWidget& w = Widget(control);
    if (LayoutScaler* scaler = LayoutScaler::Of(&w)) {
        QRect r = scaler->LayoutGeometry(&w);
        r.moveTop(top);
        scaler->SetLayoutGeometry(&w, r);
        return;
    }
    w.move(w.x(), top);
}

void QtBattleScreen::SetProgressMaximum(Control progressBar, int maximum) {
    WidgetAs<QProgressBar>(progressBar, "a maximum").setMaximum(maximum);
}

void QtBattleScreen::SetProgressPosition(Control progressBar, int position) {
    // Like the window system's progress bar, a position outside the range
    // stops at its end (Qt would ignore it and keep the old one).
    QProgressBar& bar = WidgetAs<QProgressBar>(progressBar, "a position");
    const int before = bar.value();
    bar.setValue(std::clamp(position, bar.minimum(), bar.maximum()));
    // QProgressBar repaints only when it judges a change big enough to see,
    // and for a tall narrow bar it misjudges: the bar would move in jumps of
    // about ten pixels. Every change of the value is shown.
    if (bar.value() != before) bar.update(ChangedPart(bar, before, bar.value()));
}

void QtBattleScreen::FillBox(Control paintBox, int x0, int x1, Colour colour) {
    TPaintBox& box = WidgetAs<TPaintBox>(paintBox, "filling");
    box.Fill(x0, x1, ToQColor(colour, box.palette()));
}

void QtBattleScreen::SetWindowCaption(const std::string& text) { window_.setWindowTitle(Q(text)); }

void QtBattleScreen::ShowMessage(const std::string& text) { showMessage_(text); }

void QtBattleScreen::CloseWindow() { closeWindow_(); }
