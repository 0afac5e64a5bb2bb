#pragma once

#include <QtGlobal>

// Presses allowed to one pad: a bucket of `burst` presses that refills one
// press every `refillMs`. Driven by a clock reading so tests can fake it.
class PadThrottle {
 public:
  PadThrottle(int burst, qint64 refillMs, qint64 nowMs);
  // True when a press at nowMs may go through (and spends it).
  bool allow(qint64 nowMs);

 private:
  int burst_;
  qint64 refillMs_;
  int tokens_;
  qint64 lastRefill_;
};
