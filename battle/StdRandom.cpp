#include "StdRandom.h"

#include <ctime>

StdRandom::StdRandom(uint32_t seed) : engine_(seed) {}

uint32_t StdRandom::SeedFromCalendarTime() {
    return static_cast<uint32_t>(std::time(nullptr));
}

int32_t StdRandom::Next31() { return static_cast<int32_t>(engine_() >> 1); }

int32_t StdRandom::Next15() { return static_cast<int32_t>(engine_() >> 17); }
