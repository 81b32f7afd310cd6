/*
 * The tests read data/gui/skin.txt, draw the big and small style atlases from it and check what
 * comes out of them. SetUp writes the public header to Tavik_Public.hpp before each test, because
 * the tests then read that file back through cLomar_DEFINE_TABLE to turn frame and colour names
 * into numbers. The style files formatted from the atlases may name only numbers the header
 * defines, and each must name exactly the frames and colours listed. The atlas rectangles must fit
 * a 256 x 256 texture without overlapping, and stretched pieces must be uniform. Malformed source
 * lines and values missing from an empty source must be reported.
 */
#include "tools/skin/gui_names.h"
#include "tools/skin/skin_source.h"
#include "tools/skin/style_art.h"

#include "foundation/base/define_table.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// A parse failure is only an EXPECT, so the test goes on with whatever ParseSkinSource left in the
// returned source.
skin::SkinSource LoadSkin() {
    const std::string path = std::string(std::getenv("TEST_SOURCE_DIR")) + "/data/gui/skin.txt";
    std::ifstream input(path);
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    skin::SkinSource source;
    std::string error;
    EXPECT_TRUE(skin::ParseSkinSource(text, source, error)) << error;
    return source;
}

// The frame numbers each style's file names, as the toolkit and the game use them.
std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges) {
    // Both ends are inclusive: {{3, 11}, {20, 28}, {33, 34}} gives 9 + 9 + 2 = 20 numbers.
    // Overlapping pairs merge in the set, and a pair with first above last adds nothing.
    std::set<int> result;
    for (auto [first, last] : ranges) {
        for (int i = first; i <= last; ++i) result.insert(i);
    }
    return result;
}

// A tolerance of 0.02 per channel lets values up to 5 byte steps apart count as equal, because
// 5/255 ≈ 0.0196 and 6/255 ≈ 0.0235.
bool SameTexel(const art2d::Rgba& a, const art2d::Rgba& b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f &&
           std::fabs(a.a - b.a) < 0.02f;
}

class Skin : public testing::Test {
protected:
    void SetUp() override {
        // The header goes to the working directory before each test, so every define table built
        // from this file name sees it.
        std::ofstream("Tavik_Public.hpp") << skin::FormatPublicHeader();
        source = LoadSkin();
    }

    // Every "Color" and "Frame" line of the style file names a known number; returns the frames.
    std::set<int> NamedFrames(const std::string& styleFile, const cLomar_DEFINE_TABLE& names, std::set<int>& colours) {
        // Only lines whose first word is Frame or Color are checked; the second word is looked up
        // as a name.
        std::istringstream lines(styleFile);
        std::string line;
        std::set<int> frames;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string keyword, name;
            words >> keyword >> name;
            // A failed lookup leaves -1, which is still inserted, so an unknown name also breaks
            // the set comparison the caller makes.
            int value = -1;
            if (keyword == "Frame" || keyword == "Color") {
                EXPECT_TRUE(names.Find(name.c_str(), value)) << line;
                (keyword == "Frame" ? frames : colours).insert(value);
            }
        }
        return frames;
    }

    skin::SkinSource source;
};

TEST_F(Skin, HeaderNamesEveryColourAndFrameNumber) {
    platform::cMessageCapture capture;
    // The count check makes sure no name is missing or extra. Colours and frames both start at 0,
    // so GUI_COLOR_IMAGE_NORMAL and GUI_FRAME_CAPTION_LEFT share the value 0.
    const cLomar_DEFINE_TABLE names("Tavik_Public.hpp");
    EXPECT_EQ(names.GetCount(), skin::COLOR_COUNT + skin::FRAME_COUNT);
    const struct {
        const char* name;
        int value;
    } cases[] = {{"GUI_COLOR_IMAGE_NORMAL", 0},    {"GUI_COLOR_TEXT", 5},         {"GUI_COLOR_CAPTION_TEXT", 13},
                 {"GUI_COLOR_USER_14", 14},        {"GUI_FRAME_CAPTION_LEFT", 0}, {"GUI_FRAME_CAPTION_MIDDLE", 2},
                 {"GUI_FRAME_CLOSE", 12},          {"GUI_FRAME_BOX_CENTER", 28},  {"GUI_FRAME_CARET", 33},
                 {"GUI_FRAME_SLIDER_SEGMENT", 34}, {"GUI_FRAME_USER_37", 37}};
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_TRUE(names.Find(c.name, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Message boxes raised while the header was read are collected by the capture, and there must
    // be none.
    EXPECT_TRUE(capture.GetBoxes().empty());
}

TEST_F(Skin, StyleFilesNameTheFramesAndColoursTheirUsersNeed) {
    const cLomar_DEFINE_TABLE names("Tavik_Public.hpp");
    skin::SkinValues values(source);
    const skin::Atlas big = skin::DrawBigStyle(values);
    const skin::Atlas small = skin::DrawSmallStyle(values);
    // An empty list means every value the drawing code asked for was found in skin.txt.
    EXPECT_TRUE(values.Missing().empty());

    std::set<int> colours;
    // The big style takes the source's first style line and the small style takes the second.
    const std::string bigFile = skin::FormatStyleFile("big", "gui_big", big, source.styleLines[0]);
    EXPECT_EQ(NamedFrames(bigFile, names, colours), Range({{3, 11}, {20, 28}, {33, 34}}));
    EXPECT_EQ(colours, (std::set<int>{5}));
    EXPECT_NE(bigFile.find("Material \"gui_big\" 256\n"), std::string::npos);
    EXPECT_NE(bigFile.find("Font \"gui\\font_big.txt\" "), std::string::npos);

    colours.clear();
    const std::string smallFile = skin::FormatStyleFile("small", "gui_small", small, source.styleLines[1]);
    // This is 3 + 2 + 8 + 12 + 4 = 29 frame numbers, compared as an exact set, so an extra frame
    // fails as surely as a missing one.
    EXPECT_EQ(NamedFrames(smallFile, names, colours), Range({{0, 2}, {5, 6}, {8, 15}, {17, 28}, {30, 33}}));
    EXPECT_EQ(colours, (std::set<int>{0, 2, 3, 5, 6, 7, 8, 13}));
    EXPECT_NE(smallFile.find("\nCaption 20 "), std::string::npos);
    EXPECT_NE(smallFile.find("\nClientBorder "), std::string::npos);
    // The caption row is as high as the caption bar it fills.
    EXPECT_EQ(small.frames.at(skin::CAPTION_LEFT).h, 20);
    // The game names frame 35 of style 0 itself: texels (15, 75), 51 x 51.
    const skin::FrameRect& emblem = big.Find(skin::EMBLEM);
    EXPECT_TRUE(emblem.x == 15 && emblem.y == 75 && emblem.w == 51 && emblem.h == 51);
}

// Frames lie on the texture without overlapping; pieces the toolkit stretches sideways are the
// same in every column, and their neighbours meet them without a seam.
TEST_F(Skin, StretchedPiecesAreSeamless) {
    skin::SkinValues values(source);
    const skin::Atlas atlases[2] = {skin::DrawBigStyle(values), skin::DrawSmallStyle(values)};
    const int sideways[] = {skin::TOP,        skin::BOTTOM,  skin::BODY,       skin::CAPTION_MIDDLE,
                            skin::BAR_MIDDLE, skin::BOX_TOP, skin::BOX_BOTTOM, skin::BOX_CENTER};
    const int upright[] = {skin::TRACK_MIDDLE, skin::THUMB_MIDDLE};
    for (const skin::Atlas& atlas : atlases) {
        for (const auto& [frame, r] : atlas.frames) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= 256 && r.y + r.h <= 256) << frame;
            for (const auto& [other, o] : atlas.frames) {
                // Rectangles are half-open, so two frames that only touch pass: a frame at x 0,
                // width 10, and one at x 10 do not overlap.
                EXPECT_TRUE(other == frame || r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y ||
                            o.y + o.h <= r.y)
                    << frame << " overlaps " << other;
            }
        }
        for (int frame : sideways) {
            // A piece that a style does not draw is skipped.
            if (!atlas.frames.count(frame)) continue;
            const skin::FrameRect& r = atlas.frames.at(frame);
            for (int y = r.y; y < r.y + r.h; ++y) {
                // The loop runs from one column left of the frame to one column right of it, so
                // the neighbours on both sides must match the frame's first column. That is the
                // seamless join.
                for (int x = r.x - 1; x <= r.x + r.w; ++x) {
                    EXPECT_TRUE(SameTexel(atlas.canvas.At(x, y), atlas.canvas.At(r.x, y)))
                        << frame << " at " << x << "," << y;
                }
            }
        }
        for (int frame : upright) {
            if (!atlas.frames.count(frame)) continue;
            const skin::FrameRect& r = atlas.frames.at(frame);
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // Upright pieces are checked row against first row, inside the frame only.
                    EXPECT_TRUE(SameTexel(atlas.canvas.At(x, y), atlas.canvas.At(x, r.y)))
                        << frame << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Skin, MalformedSourceLinesAndMissingValuesAreReported) {
    std::string error;
    for (const char* bad : {"colour x 1 2 3\n", "colour x 1 2 3 256\n", "size x -1\n", "style 20 Color A 1 2 3 4\n",
                            "style 1\n", "shade x 1\n"}) {
        skin::SkinSource refused;
        EXPECT_FALSE(skin::ParseSkinSource(bad, refused, error)) << bad;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
    skin::SkinSource empty;
    skin::SkinValues values(empty);
    skin::DrawBigStyle(values);
    // Drawing from an empty source records every lookup as missing rather than stopping.
    EXPECT_FALSE(values.Missing().empty());
}

}  // namespace
