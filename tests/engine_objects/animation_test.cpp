// Animation keys, track positioning and "ANI" files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/engine/animation_key.h"
#include "graphics/engine/animation_list.h"
#include "platform/system/message_capture.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

// Builds a key at the given time whose matrix scales all three axes by scale and moves x by tx;
// the translation sits at index 12, which the tests read back as matrix[12].
sTavik_ANIMATION_KEY Key(uint32_t time, float tx, float scale = 1.0f) {
    const float m[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, tx, 0, 0, 1};
    return MakeAnimationKey(time, m);
}

TEST(AnimationKey, InterpolatesColumnsByLengthAndTranslationLinearly) {
    // A quarter turn about z against no turn: halfway the columns are unit length again.
    const float turned[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1};
    // Column 0 of turned has length 2, so the key records 2 as its first scale while a keeps 1 for
    // every axis.
    const sTavik_ANIMATION_KEY a = Key(0, 0.0f), b = MakeAnimationKey(100, turned);
    EXPECT_FLOAT_EQ(b.scale[0], 2.0f);
    // At factor 0.5 the column lengths blend linearly (1 and 2 give 1.5) and the directions blend
    // separately, so the result is not the plain average of the two matrices.
    const sTavik_ANIMATION_KEY half = InterpolateKey(a, b, 0.5f);
    // Column 0 runs from (1, 0, 0) to (0, -2, 0): halfway (0.5, -1, 0), made unit, times 1.5.
    const float k = 1.5f / std::sqrt(1.25f);
    EXPECT_NEAR(half.matrix[0], 0.5f * k, 1e-6);
    EXPECT_NEAR(half.matrix[4], -1.0f * k, 1e-6);
    EXPECT_NEAR(half.matrix[1], 1.0f * k, 1e-6);
    EXPECT_NEAR(half.matrix[5], 0.5f * k, 1e-6);
    // Column 2 keeps its direction and only changes length from 1 to 2, so halfway it is exactly
    // 1.5.
    EXPECT_FLOAT_EQ(half.matrix[10], 1.5f);
    // Translation blends linearly: x runs from 0 in a to 10 in b, giving 5 at factor 0.5.
    EXPECT_FLOAT_EQ(half.matrix[12], 5.0f);
    EXPECT_FLOAT_EQ(half.matrix[15], 1.0f);
    EXPECT_FLOAT_EQ(half.scale[2], 1.5f);
    // Blending two pairs: w = 0 gives the first pair's pose, 1 the second's.
    EXPECT_FLOAT_EQ(BlendKeyPairs(a, b, 0.0f, a, b, 1.0f, 0.0f).matrix[12], 0.0f);
    EXPECT_FLOAT_EQ(BlendKeyPairs(a, b, 0.0f, a, b, 1.0f, 1.0f).matrix[12], 10.0f);
}

// One row of the track table: the key times, the clock in seconds, the loop count (-1 in the rows
// is unbounded), and the expected bracketing key indices, factor between them and playing flag.
struct sTRACK_CASE {
    const char* what;
    std::vector<uint32_t> times;
    double seconds;
    int loops;
    int previous, next;
    float factor;
    bool playing;
};

TEST(AnimationKey, PositionTrackTable) {
    const sTRACK_CASE cases[] = {
        {"loop of 4799 ticks: 1 s is 1 tick in", {0, 4800}, 1.0, -1, 0, 1, 1.0f / 4800.0f, true},
        {"halfway", {0, 4800}, 0.5, -1, 0, 1, 0.5f, true},
        {"one loop done holds the end", {0, 4800}, 1.0, 1, 0, 1, 4799.0f / 4800.0f, false},
        {"loop count 0: last pose at once", {0, 4800}, 0.0, 0, 0, 1, 4799.0f / 4800.0f, false},
        {"three keys, second span", {0, 2400, 4800}, 0.75, -1, 1, 2, 0.5f, true},
        {"single key holds it", {100}, 3.0, -1, 0, 0, 0.0f, true},
        {"single key, finite loops", {100}, 3.0, 2, 0, 0, 0.0f, true},
        {"zero-length track holds the first key", {0, 1}, 2.0, -1, 0, 0, 0.0f, true},
        {"a clock run backwards holds the first key", {0, 4800}, -0.25, -1, 0, 0, 0.0f, true},
    };
    for (const sTRACK_CASE& c : cases) {
        std::vector<sTavik_ANIMATION_KEY> keys;
        // Every key has the same pose, because only the times decide the position on the track.
        for (uint32_t t : c.times) keys.push_back(Key(t, 0.0f));
        const sTavik_TRACK_POSITION at = PositionTrack(keys.data(), int32_t(keys.size()), c.seconds, c.loops);
        EXPECT_EQ(at.previous, c.previous) << c.what;
        EXPECT_EQ(at.next, c.next) << c.what;
        // The factor is compared with a tolerance because values such as 1/4800 do not come out
        // exact in float.
        EXPECT_NEAR(at.factor, c.factor, 1e-6) << c.what;
        EXPECT_EQ(at.playing, c.playing) << c.what;
    }
}

// Two animations: "walk" with two tracks of two keys, "idle" with one track of one key.
engine_test::sANI_IMAGE TwoAnimations() {
    engine_test::sANI_IMAGE image;
    // Layout: animation count, then per animation a length-prefixed name, a track count, and per
    // track a key count followed by the raw keys.
    image.Int(2);
    image.Name("walk");
    image.Int(2);
    // Keys are copied byte for byte, so the file key size is sizeof(sTavik_ANIMATION_KEY).
    image.Keys({Key(0, 1.0f), Key(4800, 2.0f)});
    image.Keys({Key(0, 3.0f), Key(2400, 4.0f)});
    image.Name("idle");
    image.Int(1);
    image.Keys({Key(0, 5.0f)});
    return image;
}

TEST(AnimationList, FileRoundTrip) {
    platform::cMessageCapture boxes;
    const engine_test::sANI_IMAGE image = TwoAnimations();
    // The file is written in lower case and read under an upper-case name; the read is expected to
    // find it.
    engine_test::WriteFile("round.ani", image.bytes.data(), image.bytes.size());
    cTavik_ANIMATION_LIST list;
    ASSERT_TRUE(list.Read("ROUND.ANI"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->name, "walk");
    ASSERT_EQ(list.Get(0)->tracks.size(), 2u);
    EXPECT_EQ(list.Get(0)->tracks[1].keys[1].time, 2400u);
    EXPECT_FLOAT_EQ(list.Get(0)->tracks[1].keys[1].matrix[12], 4.0f);
    EXPECT_EQ(list.Get(1)->name, "idle");
    EXPECT_FLOAT_EQ(list.Get(1)->tracks[0].keys[0].matrix[12], 5.0f);
    // Indices past the end and negative ones both give null rather than an entry.
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    // A complete, undamaged image raises no message box.
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // A missing file: false, the list as it was, the file layer's report.
    EXPECT_FALSE(list.Read("missing.ani"));
    EXPECT_EQ(list.Count(), 2);
}

TEST(AnimationList, DamagedFilesKeepTheCompleteAnimations) {
    const std::vector<uint8_t> whole = TwoAnimations().bytes;
    // Bytes of the whole first animation: count 4, name length 4, "walk" 4, track count 4, then
    // per track a key count of 4 and two 80-byte keys, 344 in all.
    const size_t firstEnd = 4 + 4 + 4 + 4 + 4 + 2 * 80 + 4 + 2 * 80;
    struct sCASE {
        const char* what;
        // Also the length of the prefix passed to ReadImage.
        size_t keep;  // bytes of the image kept
        int count;
    } cases[] = {
        {"empty", 0, 0},
        {"count cut", 3, 0},
        {"inside the first name", 10, 0},
        {"inside a key", 4 + 8 + 4 + 4 + 79, 0},
        {"after the first animation", firstEnd, 1},
        {"last key cut", whole.size() - 1, 1},
        {"whole", whole.size(), 2},
    };
    for (const sCASE& c : cases) {
        platform::cMessageCapture boxes;
        cTavik_ANIMATION_LIST list;
        // ReadImage returns true even for a cut image; what it reports is the number of animations
        // read completely.
        EXPECT_TRUE(list.ReadImage(whole.data(), c.keep, "cut.ani")) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
        // Any cut, even an empty one, raises exactly one box; only the whole image raises none.
        EXPECT_EQ(boxes.GetBoxes().size(), c.keep == whole.size() ? 0u : 1u) << c.what;
    }
}

TEST(AnimationList, EveryCutKeepsOnlyCompleteAnimations) {
    const std::vector<uint8_t> whole = TwoAnimations().bytes;
    platform::cMessageCapture boxes;
    // Every prefix length from 0 to the full size is tried, so each boundary inside the image is
    // hit once.
    for (size_t keep = 0; keep <= whole.size(); ++keep) {
        cTavik_ANIMATION_LIST list;
        list.ReadImage(whole.data(), keep, "cut.ani");
        ASSERT_LE(list.Count(), 2) << keep;
        for (int i = 0; i < list.Count(); ++i) {
            // A kept animation always has its full track count, so a partly read animation is
            // never left in the list.
            EXPECT_EQ(list.Get(i)->tracks.size(), i == 0 ? 2u : 1u) << keep;
        }
    }
}

TEST(AnimationList, RefusesNegativeAndOversizedCounts) {
    struct sCASE {
        const char* what;
        std::vector<int32_t> ints;
    } cases[] = {
        {"negative animation count", {-1}},
        {"negative name length", {1, -5}},
        {"name longer than the file", {1, 1000}},
        {"negative track count", {1, 0, -1}},
        {"key count beyond the file", {1, 0, 1, 0x7FFFFFFF}},
        {"negative key count", {1, 0, 1, -2}},
    };
    for (const sCASE& c : cases) {
        platform::cMessageCapture boxes;
        engine_test::sANI_IMAGE image;
        // The image holds only the listed integers, with no names or keys after them.
        for (int32_t v : c.ints) image.Int(v);
        cTavik_ANIMATION_LIST list;
        // As with cut images, the read returns true, keeps nothing and reports once.
        EXPECT_TRUE(list.ReadImage(image.bytes.data(), image.bytes.size(), "bad.ani")) << c.what;
        EXPECT_EQ(list.Count(), 0) << c.what;
        EXPECT_EQ(boxes.GetBoxes().size(), 1u) << c.what;
    }
}

TEST(AnimationList, NamesEndAtTheirFirstZero) {
    engine_test::sANI_IMAGE image;
    image.Int(1);
    image.Int(6);
    // The declared length is 6, but a zero comes after three characters.
    image.bytes.insert(image.bytes.end(), {'r', 'u', 'n', 0, 'x', 'y'});
    // This track count is read only if all six declared name bytes were consumed, so the read
    // skips the whole length even though the name stops at the zero.
    image.Int(0);
    cTavik_ANIMATION_LIST list;
    ASSERT_TRUE(list.ReadImage(image.bytes.data(), image.bytes.size(), "names.ani"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->name, "run");
}

}  // namespace
