#pragma once
#include <cstdint>
#include <random>

#include "IRandom.h"

// The battle's generator. Each battle window takes a freshly seeded one;
// tests give a seed of their choice.
class StdRandom : public IRandom {
public:
    explicit StdRandom(uint32_t seed);
    // Seeded from std::random_device, the clock to its finest tick and a
    // count of the generators made so in this process: two battles started
    // together, even within the same second, draw apart.
    static StdRandom Fresh();
    int32_t Next31() override;
    int32_t Next15() override;

private:
    explicit StdRandom(std::seed_seq& seed);
    std::mt19937 engine_;
};
