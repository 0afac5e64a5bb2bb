/*
 * Wraps a Mersenne Twister engine that yields 32-bit outputs, and cuts each output down to the
 * width asked for.
 */
#include "StdRandom.h"

#include <atomic>
#include <chrono>

StdRandom::StdRandom(uint32_t seed) : engine_(seed) {}

StdRandom::StdRandom(std::seed_seq& seed) : engine_(seed) {}

StdRandom StdRandom::Fresh() {
    // Counts the generators Fresh has made; the atomic increment gives calls made at the same time
    // different counts to put into their seeds.
    static std::atomic<uint32_t> made{0};
    std::random_device device;
    const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(),
                       device(),
                       device(),
                       device(),
                       static_cast<uint32_t>(wall),
                       static_cast<uint32_t>(wall >> 32),
                       static_cast<uint32_t>(steady),
                       static_cast<uint32_t>(steady >> 32),
                       made++};
    return StdRandom(seed);
}

// Dropping the low 1 or 17 bits of a 32-bit output leaves 31 or 15 bits, the ranges IRandom
// promises.
int32_t StdRandom::Next31() { return static_cast<int32_t>(engine_() >> 1); }

int32_t StdRandom::Next15() { return static_cast<int32_t>(engine_() >> 17); }
