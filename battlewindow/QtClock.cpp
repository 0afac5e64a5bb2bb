#include "QtClock.h"

#include <QElapsedTimer>

uint32_t QtClock::Milliseconds() {
    QElapsedTimer t;
    t.start();
    return static_cast<uint32_t>(t.msecsSinceReference());
}
