#pragma once
#include <cstdint>

// What one particle effect kind looks like and how its particles fly; every field 0 unless the
// description file sets it.
struct sTavik_PARTICLE_DESC {
    char name[32];
    bool animation;      // every particle shows the first frame instead of a random one
    int32_t firstFrame;  // atlas cell numbers
    int32_t lastFrame;
    float gravityX;  // units per second squared
    float gravityY;
    float gravityZ;
    float emissionInterval;   // seconds between two spawns
    float particleLifetime;   // seconds
    float fadeInTime;         // seconds
    float fadeOutTime;        // seconds
    uint32_t startColor;      // ARGB
    uint32_t endColor;        // ARGB
    float startSize;          // world units
    float endSize;            // world units
    float lifetimeRandomize;  // 0: full lifetime; 1: down to almost 0
    float directionSpread;    // 1.0 spreads the start direction about +-pi around two axes
};

// Reads a particle description file (package first) into *desc, zeroed first. Words that are
// not keywords are skipped; a character that cannot begin a word ends the reading. False,
// with nothing reported, when the file does not exist.
bool ReadParticleDescription(const char* file, sTavik_PARTICLE_DESC* desc);
