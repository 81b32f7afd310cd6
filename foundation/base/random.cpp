/*
 * Linear congruential generator, shared process-wide through a function-local static; it is seeded
 * with 1 until LomarSrand is called.
 */
#include "foundation/base/random.h"

int cLomar_RANDOM::Next() {
    state = state * 214013u + 2531011u;  // wraps modulo 2^32, as intended
    // Bits 16..30 of the state give the result.
    return static_cast<int>((state >> 16) & MAX_VALUE);
}

namespace {
cLomar_RANDOM& SharedGenerator() {
    static cLomar_RANDOM generator;
    return generator;
}
}  // namespace

int LomarRand() { return SharedGenerator().Next(); }
void LomarSrand(uint32_t seed) { SharedGenerator().Seed(seed); }
