/*
 * Checks that cLomar_RANDOM follows a fixed sequence for a seed, stays within range, and restarts
 * when seeded again.
 */
#include "foundation/base/random.h"

#include <gtest/gtest.h>

TEST(Random, MatchesClassicSequenceForSeedOne) {
    cLomar_RANDOM random(1);
    // Seed 1 must give these five values in this order, so a change to the generator's formula
    // shows here.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(Random, StaysInRangeAndReseeds) {
    // Over 100000 draws every value lies in 0 to MAX_VALUE. Seeding 12345 again must repeat the
    // first draw.
    cLomar_RANDOM random(12345);
    const int first = random.Next();
    for (int i = 0; i < 100000; ++i) {
        const int value = random.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, cLomar_RANDOM::MAX_VALUE);
    }
    random.Seed(12345);
    EXPECT_EQ(random.Next(), first);
}
