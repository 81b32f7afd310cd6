/*
 * Stopwatch that stores the monotonic time at construction or Reset and subtracts it on each
 * query.
 */
#include "foundation/base/timer.h"

#include "platform/system/clock.h"

cLomar_TIMER::cLomar_TIMER() : start(GetTime()) {}

double cLomar_TIMER::GetTime() { return platform::MonotonicSeconds(); }

void cLomar_TIMER::Reset() { start = GetTime(); }

double cLomar_TIMER::GetElapsed() const { return GetTime() - start; }

// The cast truncates toward zero; for example, 1.9996 s gives 1999 ms.
int64_t cLomar_TIMER::GetElapsedMs() const { return static_cast<int64_t>(GetElapsed() * 1000.0); }

bool cLomar_TIMER::HasElapsed(double seconds) const { return GetElapsed() >= seconds; }
