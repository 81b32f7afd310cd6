#pragma once
#include <cstdint>

// Stopwatch on the monotonic clock, in seconds.
class cLomar_TIMER {
public:
    cLomar_TIMER();  // started at construction

    // Seconds on a monotonic clock with an arbitrary zero; only differences mean anything.
    static double GetTime();

    void Reset();
    double GetElapsed() const;     // seconds since the start, never negative
    int64_t GetElapsedMs() const;  // milliseconds, truncated toward zero
    bool HasElapsed(double seconds) const;

private:
    double start;  // seconds, on GetTime's clock
};
