/*
 * Holds one voice's state and the arithmetic that places a positional voice. Clear returns the
 * voice to its free state. Update3D, called by Play3D and by each manager Update, sets the volume
 * from the distance to the listener and the pan from the listener's heading.
 */
#include "foundation/app/sound_voice.h"

#include <algorithm>
#include <cmath>

void cOrlen_SOUND_VOICE::Clear() {
    buffer.reset();
    position = cLomar_VECTOR3();
    range = 0.0f;
    positional = false;
    sampleSlot = -1;
}

void cOrlen_SOUND_VOICE::Update3D(const cLomar_VECTOR3& listenerPosition, float listenerHeading, float linearFactor) {
    if (!buffer) return;
    const cLomar_VECTOR3 offset = listenerPosition - position;
    const float distanceSq = offset.Dot(offset);
    // Squared distances are compared so the square root is taken only for voices within range.
    if (distanceSq > range * range) {
        buffer->SetVolume(-10000);
        return;
    }
    const float distance = std::sqrt(distanceSq);
    buffer->SetVolume(DistanceVolume(distance, range, linearFactor));
    buffer->SetPan(HeadingPan(offset.x, offset.z, distance, listenerHeading));
}

int cOrlen_SOUND_VOICE::DistanceVolume(float distance, float range, float linearFactor) {
    // With range 10 and factor 1: distance 0 gives +414, clamped to 0; distance 5 gives log10(0.6)
    // + 1 ≈ 0.778, or -2218; distance 10 gives -10000. At factor 0.5, distance 5 gives -6109.
    const float level = (std::log10(1.0f - distance / range + 0.1f) + 1.0f) * 10000.0f * linearFactor - 10000.0f;
    return static_cast<int>(std::clamp(level, -10000.0f, 0.0f));
}

int cOrlen_SOUND_VOICE::HeadingPan(float dx, float dz, float distance, float listenerHeading) {
    float side = 0.0f;  // cosine between the listener's right axis and the way to the listener
    if (distance != 0.0f) {
        side = (dx * std::cos(listenerHeading) - dz * std::sin(listenerHeading)) / distance;
    }
    // Rounding can carry the cosine just past +-1, where acos has no value.
    side = std::clamp(side, -1.0f, 1.0f);
    // side 1 gives acos 0, so -2500 and then -5000; side 0 gives 2499.1 - 2500, which truncates to
    // 0; side -1 gives 2498.27, which truncates to 2498 and doubles to 4996. Truncating before
    // doubling keeps every result even.
    return 2 * static_cast<int>(std::trunc(std::acos(side) * 1591.0f - 2500.0f));
}
