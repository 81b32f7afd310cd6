#pragma once
// The main loop's schedule: game time built from frame times, fixed ticks falling due on it, and
// the interpolation factor of the frame in between. The schedule advances by adding the step in
// double precision, so twenty additions of 0.05 give slightly more than 1.0.
class cFIXED_STEP_CLOCK {
public:
    static constexpr double DEFAULT_STEP = 0.05;  // seconds: 20 ticks per second

    // Game time 0, the first tick one step away, interpolation 0.
    void Reset();
    void SetStep(double seconds) { step = seconds; }
    // Adds frameTime to the game time and returns the number of ticks now due (no cap); each
    // moves the next tick on by one step. Then the interpolation is 1 - (next - time) / step.
    template <class tTICK>
    int Advance(double frameTime, tTICK&& onTick) {
        clock += frameTime;
        int ticks = 0;
        while (clock >= nextTick) {
            onTick();
            nextTick += step;
            ++ticks;
        }
        interpolation = 1.0 - (nextTick - clock) / step;
        return ticks;
    }
    double GetInterpolation() const { return interpolation; }

private:
    double step = DEFAULT_STEP;
    double clock = 0.0;
    double nextTick = DEFAULT_STEP;
    double interpolation = 0.0;
};

// The last 200 frame times, every entry 1.0 at the start.
class cFRAME_TIME_RING {
public:
    static constexpr int SIZE = 200;

    cFRAME_TIME_RING();
    void Record(float frameTime);
    void GetRange(float* minimum, float* maximum) const;

private:
    float times[SIZE];
    unsigned count = 0;
};
