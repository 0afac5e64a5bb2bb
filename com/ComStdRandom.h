#pragma once
#include <cstdint>
#include <random>

#include "IComRandom.h"

// The generator a computer player uses in a real battle. Tests give a seed
// of their choice.
class ComStdRandom : public IComRandom {
public:
    explicit ComStdRandom(uint32_t seed);
    // Seeded from std::random_device and a count of the generators made so in
    // this process, so computer players created together draw apart.
    static ComStdRandom Fresh();
    uint32_t Below(uint32_t bound) override;

private:
    std::mt19937 engine_;
};
