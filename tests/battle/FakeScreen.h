#pragma once
#include <map>
#include <string>
#include <vector>

#include "BattleConstants.h"
#include "IBattleScreen.h"

// Records what the rules draw: the last state of every control, the pixels
// of the vitality boxes and an ordered log of every call.
class FakeScreen : public IBattleScreen {
public:
    std::map<std::string, std::string> caption;
    std::map<std::string, bool> visible;
    std::map<std::string, uint32_t> fontColor;
    std::map<std::string, int> fontPoints;
    std::map<std::string, int> top;
    std::map<std::string, int> maximum;
    std::map<std::string, int> position;
    std::map<std::string, std::vector<uint32_t>> pixels;
    std::string windowCaption = "Drubo for Win";
    std::vector<std::string> messages;
    std::vector<std::string> log;
    int closeRequests = 0;

    void SetCaption(const std::string& c, const std::string& t) override {
        caption[c] = t;
        log.push_back("caption " + c + "=" + t);
    }
    void SetVisible(const std::string& c, bool v) override {
        visible[c] = v;
        log.push_back((v ? "show " : "hide ") + c);
    }
    void SetFontColor(const std::string& c, uint32_t color) override { fontColor[c] = color; }
    void SetFontPointSize(const std::string& c, int points) override { fontPoints[c] = points; }
    void SetTop(const std::string& c, int t) override {
        top[c] = t;
        log.push_back("top " + c + "=" + std::to_string(t));
    }
    void SetProgressMaximum(const std::string& c, int m) override { maximum[c] = m; }
    void SetProgressPosition(const std::string& c, int p) override { position[c] = p; }
    void FillBox(const std::string& box, int x0, int x1, uint32_t color) override {
        auto& row = pixels[box];
        if (row.empty()) row.assign(BattleConstants::kVitalityBoxWidth, kClBtnFace);
        for (int x = std::max(0, x0); x < x1 && x < static_cast<int>(row.size()); ++x) row[x] = color;
    }
    void SetWindowCaption(const std::string& t) override { windowCaption = t; }
    void ShowMessage(const std::string& t) override { messages.push_back(t); }
    void CloseWindow() override { ++closeRequests; }

    bool Shown(const std::string& c) const {
        auto it = visible.find(c);
        return it != visible.end() && it->second;
    }
    std::string Caption(const std::string& c) const {
        auto it = caption.find(c);
        return it == caption.end() ? std::string() : it->second;
    }
    // Pixels of a box from x0 (inclusive) to x1 (exclusive) all have colour.
    bool Filled(const std::string& box, int x0, int x1, uint32_t color) const {
        auto it = pixels.find(box);
        if (it == pixels.end()) return false;
        for (int x = x0; x < x1; ++x)
            if (it->second[x] != color) return false;
        return true;
    }
};
