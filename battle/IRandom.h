#pragma once
#include <cstdint>

// The battle's one pseudo-random generator. Question drawing takes 31-bit
// values, the vitality formulas 15-bit values; both come from one sequence.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int32_t Next31() = 0;   // 0 .. 2^31 - 1
    virtual int32_t Next15() = 0;   // 0 .. 32767
};
