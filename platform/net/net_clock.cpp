/*
 * Backs SystemNetClock with the process's monotonic clock in whole milliseconds and a real sleep,
 * through one instance created on first use.
 */
#include "platform/net/net_clock.h"

#include "platform/system/clock.h"

namespace platform {

namespace {

class cSystemNetClock : public iNetClock {
public:
    uint64_t NowMs() override { return static_cast<uint64_t>(MonotonicSeconds() * 1000.0); }
    void SleepMs(uint32_t milliseconds) override { platform::SleepMs(milliseconds); }
};

}  // namespace

iNetClock& SystemNetClock() {
    static cSystemNetClock clock;
    return clock;
}

}  // namespace platform
