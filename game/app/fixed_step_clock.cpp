/*
 * Resets the clock and keeps the ring of frame times. Record overwrites the oldest slot once 200
 * times are stored. GetRange scans every slot, including initial 1.0 values that have not yet been
 * overwritten.
 */
#include "game/app/fixed_step_clock.h"

void cFIXED_STEP_CLOCK::Reset() {
    clock = 0.0;
    nextTick = step;
    interpolation = 0.0;
}

cFRAME_TIME_RING::cFRAME_TIME_RING() {
    for (float& time : times) {
        time = 1.0f;
    }
}

void cFRAME_TIME_RING::Record(float frameTime) {
    times[count % SIZE] = frameTime;
    ++count;
}

void cFRAME_TIME_RING::GetRange(float* minimum, float* maximum) const {
    float low = 100000.0f, high = -1.0f;
    for (float time : times) {
        low = time < low ? time : low;
        high = time > high ? time : high;
    }
    // Either output pointer may be null to skip that result.
    if (minimum != nullptr) *minimum = low;
    if (maximum != nullptr) *maximum = high;
}
