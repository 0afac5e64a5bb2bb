#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "IComRandom.h"

// Hands out the values it was given, in order, and records every bound
// asked for. Out of values, it gives 0.
class ScriptedComRandom : public IComRandom {
public:
    explicit ScriptedComRandom(std::vector<uint32_t> values) : values_(values.begin(), values.end()) {}
    uint32_t Below(uint32_t bound) override {
        Bounds.push_back(bound);
        if (values_.empty()) return 0;
        const uint32_t v = values_.front();
        values_.pop_front();
        return v < bound ? v : bound - 1;
    }
    std::vector<uint32_t> Bounds;

private:
    std::deque<uint32_t> values_;
};
