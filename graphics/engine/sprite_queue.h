#pragma once
#include <cstdint>

constexpr int BILLBOARD_QUEUE_SIZE = 8000;
constexpr int SCREEN_QUAD_QUEUE_SIZE = 128;
constexpr int BILLBOARD_BATCH_QUADS = 256;   // quads per draw of the billboard buffer
constexpr int SCREEN_QUAD_BATCH_QUADS = 64;  // quads per draw of the screen quad buffer

// A camera-facing sprite queued for the frame.
struct sTavik_BILLBOARD {
    float x, y, z;        // world position
    float width, height;  // world units
    uint32_t color;       // ARGB
    int32_t material;
    float u0, v0, u1, v1;
};

// A screen-space rectangle queued for the frame.
struct sTavik_SCREEN_QUAD {
    float x, y, width, height;  // pixels
    float u0, v0, u1, v1;
    uint32_t color;  // ARGB
    int32_t material;
};
