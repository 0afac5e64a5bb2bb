#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "IRandom.h"

// Hands out scripted values first, then a fixed linear congruential
// sequence, so every test run draws exactly the same numbers.
class ScriptedRandom : public IRandom {
public:
    std::deque<int32_t> next31;
    std::deque<int32_t> next15;
    std::vector<std::string> draws;   // "31" or "15" per call, in order
    uint32_t state = 12345;

    int32_t Next31() override {
        draws.push_back("31");
        if (!next31.empty()) {
            int32_t v = next31.front();
            next31.pop_front();
            return v;
        }
        return static_cast<int32_t>(Step() >> 1);
    }
    int32_t Next15() override {
        draws.push_back("15");
        if (!next15.empty()) {
            int32_t v = next15.front();
            next15.pop_front();
            return v;
        }
        return static_cast<int32_t>(Step() >> 17);
    }

private:
    uint32_t Step() {
        state = state * 1103515245u + 12345u;
        return state;
    }
};
