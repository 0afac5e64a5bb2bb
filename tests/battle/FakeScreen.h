/*
 * A test double for IBattleScreen. Per control, it keeps the last caption, visibility, font,
 * position and progress values in maps, paints vitality boxes into pixel rows, and logs caption,
 * show/hide and top calls in order. The Name functions turn controls and colours into text for
 * that log and for QTest failure messages.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "BattleConstants.h"
#include "IBattleScreen.h"

// A readable name of a control or colour, for logs and failure messages.
std::string Name(Control control);
std::string Name(Colour colour);

inline std::string Name(Control control) {
    // Names are looked up by the enumerator's position, so this table has to list the kinds in the
    // enum's order; the result looks like "TimerBar[2]".
    static const char* const kKinds[] = {"ReadyPanel",    "RestartHint",   "QuestionNumber", "GameOverPanel",
                                         "CorrectMark",   "TimerBar",      "QuestionRow",    "AnswerLine",
                                         "IncorrectMark", "PlayerPanel",   "VitalityBox",    "ComboLabel",
                                         "RateLabel",     "DamagePanel",   "DeadPanel"};
    return std::string(kKinds[static_cast<int>(control.Kind)]) + "[" + std::to_string(control.Index) + "]";
}

inline std::string Name(Colour colour) {
    // The same positional lookup as kKinds, against the Colour enumerators, with no index
    // appended.
    static const char* const kColours[] = {"WindowText",    "ButtonFace",    "SitOutText",    "Vitality",
                                           "PinchVitality", "PendingLoss",   "PendingGain",   "Damage",
                                           "Cure",          "Player1Answer", "Player2Answer", "Player3Answer",
                                           "Player4Answer"};
    return kColours[static_cast<int>(colour)];
}

namespace QTest {
// QCOMPARE prints mismatched Control and Colour values through these, and QTest frees the qstrdup
// copy.
inline char* toString(const Control& control) { return qstrdup(Name(control).c_str()); }
inline char* toString(const Colour& colour) { return qstrdup(Name(colour).c_str()); }
}  // namespace QTest

// Records what the rules draw: the last state of every control, the pixels
// of the vitality boxes and an ordered log of every call.
class FakeScreen : public IBattleScreen {
public:
    std::map<Control, std::string> caption;
    std::map<Control, bool> visible;
    std::map<Control, Colour> fontColor;
    std::map<Control, int> fontPoints;
    std::map<Control, int> top;
    std::map<Control, int> maximum;
    std::map<Control, int> position;
    // One entry per painted box, kVitalityBoxWidth colours wide.
    std::map<Control, std::vector<Colour>> pixels;
    std::string windowCaption = "Drubo for Win";
    std::vector<std::string> messages;
    // Only SetCaption, SetVisible and SetTop append here; colours, font sizes, progress, fills and
    // window calls are not logged.
    std::vector<std::string> log;
    int closeRequests = 0;

    void SetCaption(Control c, const std::string& t) override {
        caption[c] = t;
        log.push_back("caption " + Name(c) + "=" + t);
    }
    void SetVisible(Control c, bool v) override {
        visible[c] = v;
        log.push_back((v ? "show " : "hide ") + Name(c));
    }
    void SetFontColor(Control c, Colour colour) override { fontColor[c] = colour; }
    void SetFontPointSize(Control c, int points) override { fontPoints[c] = points; }
    void SetTop(Control c, int t) override {
        top[c] = t;
        log.push_back("top " + Name(c) + "=" + std::to_string(t));
    }
    void SetProgressMaximum(Control c, int m) override { maximum[c] = m; }
    void SetProgressPosition(Control c, int p) override { position[c] = p; }
    // The row starts as ButtonFace on its first paint, and the range is clipped to the row: x0 =
    // -3, x1 = 5 paints pixels 0 to 4, and an x1 past the width stops at the edge.
    void FillBox(Control box, int x0, int x1, Colour colour) override {
        auto& row = pixels[box];
        if (row.empty()) row.assign(BattleConstants::kVitalityBoxWidth, Colour::ButtonFace);
        for (int x = std::max(0, x0); x < x1 && x < static_cast<int>(row.size()); ++x) row[x] = colour;
    }
    void SetWindowCaption(const std::string& t) override { windowCaption = t; }
    void ShowMessage(const std::string& t) override { messages.push_back(t); }
    // Only counts the requests.
    void CloseWindow() override { ++closeRequests; }

    // False when the control was never shown or hidden.
    bool Shown(Control c) const {
        auto it = visible.find(c);
        return it != visible.end() && it->second;
    }
    std::string Caption(Control c) const {
        auto it = caption.find(c);
        return it == caption.end() ? std::string() : it->second;
    }
    // Pixels of a box from x0 (inclusive) to x1 (exclusive) all have colour.
    bool Filled(Control box, int x0, int x1, Colour colour) const {
        // A box never painted is not Filled. Unlike FillBox, this does not clip, so x0 and x1 have
        // to lie within the row.
        auto it = pixels.find(box);
        if (it == pixels.end()) return false;
        for (int x = x0; x < x1; ++x)
            if (it->second[x] != colour) return false;
        return true;
    }
};
