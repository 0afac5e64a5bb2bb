#pragma once
#include <cstdint>

#include "IClock.h"

// The system's monotonic clock in milliseconds since it started (boot on
// Linux), cut to 32 bits like the Windows multimedia clock: it wraps after
// about 49.7 days, which the tick pacing tolerates. The same clock reads in
// nanoseconds too, so a wake can be aimed at the exact moment a millisecond
// reading begins.
class QtClock : public IClock {
public:
    uint32_t Milliseconds() override;

    // The clock's reading in nanoseconds (not cut).
    static int64_t Nanoseconds();
    // The millisecond reading the clock gives at a nanosecond reading.
    static uint32_t MillisecondsAt(int64_t nanoseconds);
    // Sleeps, without using the processor, until the clock reads at least
    // `nanoseconds`; returns at once when it already does.
    static void SleepUntil(int64_t nanoseconds);
};
