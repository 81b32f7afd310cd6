#pragma once
#include <cstdint>

// Pseudo-random generator with the classic library range 0..32767, for every place whose
// behaviour depends on that range. Deterministic for a given seed.
class cLomar_RANDOM {
public:
    static constexpr int MAX_VALUE = 0x7FFF;  // largest value Next returns

    explicit cLomar_RANDOM(uint32_t seed = 1) : state(seed) {}
    void Seed(uint32_t seed) { state = seed; }
    // Next value in 0..MAX_VALUE.
    int Next();

private:
    uint32_t state;
};

// Process-wide generator used where the game calls the standard rand / srand.
int LomarRand();
void LomarSrand(uint32_t seed);
