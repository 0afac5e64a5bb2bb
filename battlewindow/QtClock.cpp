#include "QtClock.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;

}  // namespace

uint32_t QtClock::Milliseconds() { return MillisecondsAt(Nanoseconds()); }

int64_t QtClock::Nanoseconds() {
    // The clock QElapsedTimer reads on Linux: readings agree with the ones
    // taken before through it.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * kNanosecondsPerSecond + t.tv_nsec;
}

uint32_t QtClock::MillisecondsAt(int64_t nanoseconds) {
    return static_cast<uint32_t>(static_cast<uint64_t>(nanoseconds / kNanosecondsPerMillisecond));
}

void QtClock::SleepUntil(int64_t nanoseconds) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    // A signal cuts the sleep short: sleep on to the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
