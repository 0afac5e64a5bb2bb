/*
 * Puts a Mersenne Twister behind IComRandom; Fresh seeds it from random_device and a process-wide
 * counter.
 */
#include "ComStdRandom.h"

#include <atomic>

ComStdRandom::ComStdRandom(uint32_t seed) : engine_(seed) {}

ComStdRandom ComStdRandom::Fresh() {
    static std::atomic<uint32_t> made{0};
    std::random_device device;
    std::seed_seq seq{device(), device(), made.fetch_add(1)};
    uint32_t seed = 0;
    seq.generate(&seed, &seed + 1);
    return ComStdRandom(seed);
}

uint32_t ComStdRandom::Below(uint32_t bound) {
    // Bounds 0 and 1 give 0 without drawing.
    if (bound <= 1) return 0;
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine_);
}
