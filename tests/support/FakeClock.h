#pragma once
#include <cstdint>

#include "IClock.h"

// The battle's clock in tests: stands still unless the test moves it, so no
// tick runs on its own.
class FakeClock : public IClock {
public:
    explicit FakeClock(uint32_t start = 0) : now(start) {}
    uint32_t now;
    uint32_t Milliseconds() override { return now; }
};
