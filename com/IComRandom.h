#pragma once
#include <cstdint>

// A computer player's own generator. It is a type apart from the battle's
// generator so that the two cannot be mixed up: a battle draws the same
// numbers in the same order whether or not computer players take part.
class IComRandom {
public:
    virtual ~IComRandom() = default;
    // A value uniformly distributed in 0 .. bound - 1; bound is at least 1.
    virtual uint32_t Below(uint32_t bound) = 0;
};
