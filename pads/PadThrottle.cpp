/*
 * A token bucket for presses, refilled lazily from the clock readings passed to allow.
 */
#include "PadThrottle.h"

#include <algorithm>

PadThrottle::PadThrottle(int burst, qint64 refillMs, qint64 nowMs)
    : burst_(burst), refillMs_(refillMs), tokens_(burst), lastRefill_(nowMs) {}

bool PadThrottle::allow(qint64 nowMs) {
  if (nowMs > lastRefill_) {
    const qint64 earned = (nowMs - lastRefill_) / refillMs_;
    if (earned > 0) {
      tokens_ = static_cast<int>(std::min<qint64>(burst_, tokens_ + earned));
      // When full, refilling restarts at nowMs. Otherwise only whole periods are consumed: 250 ms
      // at 100 gives 2 tokens and 50 ms carried over.
      lastRefill_ = tokens_ == burst_ ? nowMs : lastRefill_ + earned * refillMs_;
    }
  }
  if (tokens_ == 0) return false;
  --tokens_;
  return true;
}
