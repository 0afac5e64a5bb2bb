#pragma once
#include "IClock.h"

// The system's monotonic clock in milliseconds since it started (boot on
// Linux), cut to 32 bits like the Windows multimedia clock: it wraps after
// about 49.7 days, which the tick pacing tolerates.
class QtClock : public IClock {
public:
    uint32_t Milliseconds() override;
};
