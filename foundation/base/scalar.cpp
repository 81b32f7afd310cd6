/*
 * Two float helpers: angle difference in degrees, and a clamped step toward a target.
 */
#include "foundation/base/scalar.h"

#include <cmath>

float AngleDifference(float a, float b) {
    constexpr float TURNS_PER_DEGREE = 0.0027777778f;  // the float nearest 1/360
    const float turns = (b - a) * TURNS_PER_DEGREE;
    // Example: a 350 and b 10 give turns -0.944, fraction 0.056 and a result of 20; a fraction of
    // exactly 0.5 stays, giving +180.
    float fraction = turns - std::floor(turns);  // [0, 1)
    if (fraction > 0.5f) fraction -= 1.0f;
    return fraction * 360.0f;
}

void Approach(float& value, float target, float step) {
    // A value equal to target takes the downward branch and is clamped back to target.
    if (value >= target) {
        value -= step;
        if (value <= target) value = target;
    } else {
        value += step;
        if (value >= target) value = target;
    }
}
