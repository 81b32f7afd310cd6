#pragma once
#include <memory>

#include "foundation/base/vector3.h"
#include "platform/audio/voice_buffer.h"

// One of the sound manager's voices: free (sample slot -1) or playing a sample through its
// own voice buffer, either two-dimensionally or at a fixed position in the world.
class cOrlen_SOUND_VOICE {
public:
    cLomar_VECTOR3 position;  // world units, positional voices only
    float range = 0.0f;       // audible distance, copied from the sample
    bool positional = false;
    int sampleSlot = -1;                         // -1: the voice is free
    std::unique_ptr<audio::VoiceBuffer> buffer;  // null while free

    // Free: everything zero, sample slot -1 (the buffer is released).
    void Clear();
    bool IsFree() const { return sampleSlot < 0; }

    // Volume from the distance to the listener and pan from the listener's heading (radians).
    // Beyond the range the voice is silenced and keeps its pan.
    void Update3D(const cLomar_VECTOR3& listenerPosition, float listenerHeading, float linearFactor);

    // Hundredths of a decibel, -10000..0: full near the voice, -10000 at the range.
    static int DistanceVolume(float distance, float range, float linearFactor);
    // -5000 (voice on the listener's left) .. 4996 (on the right); 0 at distance 0.
    static int HeadingPan(float dx, float dz, float distance, float listenerHeading);
};
