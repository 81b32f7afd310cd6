#pragma once
#include <cstdint>

// Time seam of the socket layer: every wait of the online client goes through one of these,
// so tests can run the protocol's seconds of waiting on a virtual clock in no real time.
namespace platform {

class iNetClock {
public:
    virtual ~iNetClock() = default;
    virtual uint64_t NowMs() = 0;  // milliseconds from an arbitrary zero; never goes back
    virtual void SleepMs(uint32_t milliseconds) = 0;
};

// The process's monotonic clock and a real sleep.
iNetClock& SystemNetClock();

// Virtual time: starts at 0 and moves only when someone sleeps on it.
class cVirtualClock : public iNetClock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t milliseconds) override { now += milliseconds; }

private:
    uint64_t now = 0;  // milliseconds
};

}  // namespace platform
