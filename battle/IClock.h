#pragma once
#include <cstdint>

// A monotonic millisecond clock that may wrap around at 2^32.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t Milliseconds() = 0;
};
