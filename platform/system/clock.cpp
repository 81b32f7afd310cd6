/*
 * Wraps CLOCK_MONOTONIC as seconds or a 32-bit millisecond count, and sleeps in milliseconds.
 */
#include "platform/system/clock.h"

#include <sched.h>
#include <time.h>

namespace platform {

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

uint32_t TickCountMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Truncating to 32 bits wraps every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(ms);
}

void SleepMs(uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec delay{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the time left back into delay, so an interrupted sleep resumes with the
    // remainder.
    while (nanosleep(&delay, &delay) != 0) {
    }
}

}  // namespace platform
