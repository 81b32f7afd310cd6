#pragma once
#include <cstdint>

// Monotonic clock and sleeping: the stand-in for the performance counter, the tick count and Sleep.
namespace platform {

// Seconds since an arbitrary fixed point (CLOCK_MONOTONIC); never goes back.
double MonotonicSeconds();
// Milliseconds since the same point, wrapping like a 32-bit tick count.
uint32_t TickCountMs();
// Blocks the calling thread for the given milliseconds; 0 yields.
void SleepMs(uint32_t milliseconds);

}  // namespace platform
