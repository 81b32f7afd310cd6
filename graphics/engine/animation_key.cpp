/*
 * Builds, blends and positions the 80-byte animation keys. MakeAnimationKey stores each key's
 * column lengths. InterpolateKey uses them to blend two poses column by column and restore the
 * blended scale, and BlendKeyPairs mixes the results of two tracks. PositionTrack turns instance
 * seconds into the pair of keys and the factor that InterpolateKey takes.
 */
#include "graphics/engine/animation_key.h"

#include <cmath>
#include <cstring>

namespace {

float ColumnLength(const float matrix[16], int column) {
    const float x = matrix[column];
    const float y = matrix[4 + column];
    const float z = matrix[8 + column];
    return std::sqrt(x * x + y * y + z * z);
}

float Lerp(float a, float b, float t) { return a + t * (b - a); }

}  // namespace

sTavik_ANIMATION_KEY MakeAnimationKey(uint32_t time, const float matrix[16]) {
    sTavik_ANIMATION_KEY key{};
    key.time = time;
    std::memcpy(key.matrix, matrix, sizeof key.matrix);
    for (int column = 0; column < 3; ++column) {
        key.scale[column] = ColumnLength(matrix, column);
    }
    return key;
}

sTavik_ANIMATION_KEY InterpolateKey(const sTavik_ANIMATION_KEY& a, const sTavik_ANIMATION_KEY& b, float t) {
    sTavik_ANIMATION_KEY out{};
    for (int column = 0; column < 3; ++column) {
        float c[3];
        for (int row = 0; row < 3; ++row) {
            c[row] = Lerp(a.matrix[4 * row + column], b.matrix[4 * row + column], t);
        }
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        const float scale = Lerp(a.scale[column], b.scale[column], t);
        // Renormalising keeps a rotating column from shrinking: a = (1, 0, 0), b = (0, 1, 0), t =
        // 0.5 gives c = (0.5, 0.5, 0) of length 0.707, scale 1, factor 1.414, so the result is
        // (0.707, 0.707, 0).
        const float factor = length > 0.0f ? scale / length : 0.0f;
        for (int row = 0; row < 3; ++row) {
            out.matrix[4 * row + column] = c[row] * factor;
        }
        out.scale[column] = scale;
    }
    // m14, m24, m34 stay 0; row 4 is interpolated whole.
    for (int column = 0; column < 4; ++column) {
        out.matrix[12 + column] = Lerp(a.matrix[12 + column], b.matrix[12 + column], t);
    }
    return out;
}

sTavik_ANIMATION_KEY BlendKeyPairs(const sTavik_ANIMATION_KEY& a1, const sTavik_ANIMATION_KEY& b1, float t1,
                                   const sTavik_ANIMATION_KEY& a2, const sTavik_ANIMATION_KEY& b2, float t2, float w) {
    return InterpolateKey(InterpolateKey(a1, b1, t1), InterpolateKey(a2, b2, t2), w);
}

d3dx::Matrix KeyMatrix(const sTavik_ANIMATION_KEY& key) {
    d3dx::Matrix matrix;
    std::memcpy(matrix.m, key.matrix, sizeof matrix.m);
    return matrix;
}

sTavik_TRACK_POSITION PositionTrack(const sTavik_ANIMATION_KEY* keys, int32_t keyCount, double seconds, int32_t loops) {
    sTavik_TRACK_POSITION position{0, 0, 0.0f, true};
    double t = seconds * ANIMATION_TICKS_PER_SECOND;
    const double loopLength = double(keys[keyCount - 1].time) - 1.0;
    if (keyCount < 2 || loopLength <= 0.0) {
        position.playing = loops != 0;  // a held pose has run no loop yet
        return position;
    }
    // Example: keys at 0, 2400 and 4801 ticks give a loop of 4800 ticks. 1.25 s is 6000 ticks,
    // which is one completed loop, so with loops -1 t becomes 1200, between keys 0 and 1 at factor
    // 0.5.
    const double completed = std::trunc(t / loopLength);
    if (loops != -1 && completed >= double(uint32_t(loops))) {
        // The end is held at loopLength, one tick below the last key. With the keys above and
        // loops 1, next is 2, previous is 1 and the factor is 2400 / 2401.
        t = loopLength;
        position.playing = false;
    } else {
        t = std::fmod(t, loopLength);
    }
    // t stays below the last key's time, so a later key always exists.
    int32_t next = 0;
    while (double(keys[next].time) <= t) {
        ++next;
    }
    position.next = next;
    // When t lies before the first key's time, next stays 0 and both indices are 0; the span of 0
    // then gives factor 0, so the first key is held.
    position.previous = next > 0 ? next - 1 : 0;
    const double span = double(keys[position.next].time) - double(keys[position.previous].time);
    position.factor = span != 0.0 ? float((t - double(keys[position.previous].time)) / span) : 0.0f;
    return position;
}
