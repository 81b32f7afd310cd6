#pragma once
#include <cstdint>

#include "platform/d3dx/math.h"

// Ticks of animation key time per second of instance time.
inline constexpr double ANIMATION_TICKS_PER_SECOND = 4800.0;

// One pose of an animated frame; the same 80-byte layout in memory and in "ANI" files.
struct sTavik_ANIMATION_KEY {
    uint32_t time;     // ticks
    float matrix[16];  // row-major: upper 3x3 rotation and scale, row 4 translation and 1
    float scale[3];    // lengths of the three columns of the upper 3x3 part
};
static_assert(sizeof(sTavik_ANIMATION_KEY) == 80, "the key layout is the file's");

// A key built from a matrix: time and matrix copied, scale = the lengths of its three columns.
sTavik_ANIMATION_KEY MakeAnimationKey(uint32_t time, const float matrix[16]);

// Key between a (t = 0) and b (t = 1): each column of the 3x3 part interpolated, made unit and
// scaled by the interpolated scale; m14, m24, m34 = 0; row 4 interpolated. The result's scale
// holds the interpolated scale; its time is 0. A column that interpolates to zero stays zero.
sTavik_ANIMATION_KEY InterpolateKey(const sTavik_ANIMATION_KEY& a, const sTavik_ANIMATION_KEY& b, float t);

// InterpolateKey of the two pairs' results at w: w = 0 gives the first pair, 1 the second.
sTavik_ANIMATION_KEY BlendKeyPairs(const sTavik_ANIMATION_KEY& a1, const sTavik_ANIMATION_KEY& b1, float t1,
                                   const sTavik_ANIMATION_KEY& a2, const sTavik_ANIMATION_KEY& b2, float t2, float w);

// The key's matrix as a device matrix.
d3dx::Matrix KeyMatrix(const sTavik_ANIMATION_KEY& key);

// Where one track stands at a time: the pair of keys around it and the factor between them.
struct sTavik_TRACK_POSITION {
    int32_t previous;  // key index
    int32_t next;      // key index
    float factor;      // 0 at previous, 1 at next
    bool playing;      // false once `loops` loops have run
};

// Positions a track of keyCount keys (times increasing) at `seconds`. The loop lasts the last
// key's time minus one tick; loops -1 repeats for ever, otherwise after `loops` loops the track
// holds its end (and is no longer playing). A track of one key, or whose loop length is not
// above 0, holds its first key. keyCount must be at least 1.
sTavik_TRACK_POSITION PositionTrack(const sTavik_ANIMATION_KEY* keys, int32_t keyCount, double seconds, int32_t loops);
