#pragma once
#include <cstdint>
#include <random>

#include "IRandom.h"

// The process's generator for a battle: seeded from the calendar time in
// whole seconds when the battle window is created.
class StdRandom : public IRandom {
public:
    explicit StdRandom(uint32_t seed);
    static uint32_t SeedFromCalendarTime();
    int32_t Next31() override;
    int32_t Next15() override;

private:
    std::mt19937 engine_;
};
