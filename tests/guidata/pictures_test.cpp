#include "tools/pictures/image_sets.h"
#include "tools/pictures/lettering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The pictures drawn from data/pictures/pictures.txt.
class Pictures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream input(std::string(std::getenv("TEST_SOURCE_DIR")) + "/data/pictures/pictures.txt");
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        std::string error;
        ASSERT_TRUE(art2d::ParseArtSource(text, {"credit"}, source, error)) << error;
        const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
        auto bold = art2d::FontFace::Open(fonts + "DejaVuSans-Bold.ttf", error);
        auto regular = art2d::FontFace::Open(fonts + "DejaVuSans.ttf", error);
        ASSERT_TRUE(bold && regular) << error;
        art2d::ArtValues values(source);
        pictures::PictureKit kit{values, {"Name"}, *bold, *regular, {}};
        all = pictures::DrawAllPictures(kit);
        EXPECT_TRUE(values.Missing().empty());
        misfits = kit.misfits;
    }

    // Share of opaque texels in the area given as fractions of the picture, as the screens give it.
    static float Covered(const std::string& name, float u, float v, float du, float dv) {
        const art2d::Canvas& c = all.at(name);
        int opaque = 0, count = 0;
        for (int y = static_cast<int>(v * 256); y < static_cast<int>((v + dv) * 256); ++y) {
            for (int x = static_cast<int>(u * 256); x < static_cast<int>((u + du) * 256); ++x, ++count) {
                opaque += c.At(x, y).a > 0.5f ? 1 : 0;
            }
        }
        return count ? static_cast<float>(opaque) / static_cast<float>(count) : 0.0f;
    }

    static art2d::ArtSource source;
    static std::map<std::string, art2d::Canvas> all;
    static std::vector<std::string> misfits;
};

art2d::ArtSource Pictures::source;
std::map<std::string, art2d::Canvas> Pictures::all;
std::vector<std::string> Pictures::misfits;

TEST_F(Pictures, EveryPictureHasItsSize) {
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"fenwarde", 256, 256},   {"sc", 256, 256},  {"icons", 256, 256},       {"help", 256, 256},
                 {"eastereggs", 256, 256}, {"mouse", 64, 64}, {"endscreen1", 1024, 768}, {"endscreen2", 1024, 768}};
    EXPECT_EQ(all.size(), std::size(sizes));
    for (const auto& s : sizes) {
        ASSERT_TRUE(all.count(s.name)) << s.name;
        EXPECT_EQ(all.at(s.name).Width(), s.width) << s.name;
        EXPECT_EQ(all.at(s.name).Height(), s.height) << s.name;
    }
}

// Each area the title, HUD, credits and help screens show holds a picture that fills a good part
// of it (a misplaced drawing leaves its area nearly empty).
TEST_F(Pictures, AreasTheScreensAddressHoldTheirPictures) {
    const struct {
        const char* name;
        float u, v, du, dv;
        float least;
    } areas[] = {
        {"fenwarde", 0, 0, 1.0f, 0.3f, 0.8f},
        {"sc", 0, 0, 0.78125f, 0.0859375f, 0.8f},
        {"sc", 0, 0.091796875f, 0.78125f, 0.0859375f, 0.8f},
        {"sc", 0, 0.173828125f, 1.0f, 0.390625f, 0.25f},
        {"sc", 0, 0.845703125f, 0.302734375f, 0.154296875f, 0.8f},
        {"icons", 0, 0, 0.4296875f, 0.51953125f, 0.4f},
        {"icons", 0, 0.51953125f, 0.484375f, 0.44921875f, 0.2f},
        {"icons", 0.4296875f, 0, 0.47265625f, 0.4453125f, 0.3f},
        {"icons", 0.484375f, 0.49609375f, 0.48828125f, 0.45703125f, 0.5f},
        {"eastereggs", 0, 0, 0.5f, 0.5f, 0.4f},
        {"eastereggs", 0, 0.5f, 0.5f, 0.5f, 0.4f},
        {"eastereggs", 0.5f, 0, 0.5f, 0.5f, 0.4f},
        {"help", 0, 0, 0.265625f, 0.31640625f, 0.3f},
        {"help", 0.2890625f, 0, 0.22265625f, 0.265625f, 0.2f},
        {"help", 0.51171875f, 0, 0.2109375f, 0.265625f, 0.3f},
        {"help", 0.72265625f, 0, 0.26953125f, 0.33203125f, 0.3f},
        {"help", 0.0078125f, 0.3515625f, 0.81640625f, 0.58203125f, 0.95f},
    };
    for (const auto& a : areas) {
        EXPECT_GE(Covered(a.name, a.u, a.v, a.du, a.dv), a.least) << a.name << " at " << a.u << ", " << a.v;
    }
}

// Every lettering of the logos and end screens stays inside its plate or its part of the picture.
TEST_F(Pictures, LetteringsStayInsideTheirAreas) {
    std::string list;
    for (const std::string& misfit : misfits) list += misfit + "\n";
    EXPECT_TRUE(misfits.empty()) << list;
}

// A lettering is measured by its ink, outline included, and also past the canvas's edge.
TEST(Lettering, InkOutsideItsAreaIsReported) {
    std::string error;
    auto bold = art2d::FontFace::Open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
    ASSERT_TRUE(bold) << error;
    art2d::Canvas canvas(96, 32);
    const art2d::Paint white = art2d::Solid(art2d::Rgba::Bytes(255, 255, 255));
    const art2d::Rgba dark = art2d::Rgba::Bytes(0, 0, 0);
    std::vector<std::string> misfits;
    pictures::Letter(canvas, *bold, 16, 48, 22, "Hop", 2, white, dark, 2, {0, 0, 96, 32}, misfits);
    EXPECT_TRUE(misfits.empty());
    pictures::Letter(canvas, *bold, 16, 48, 22, "Hop", 2, white, dark, 2, {30, 0, 36, 32}, misfits);  // the rim
    pictures::Letter(canvas, *bold, 16, 48, 22, "Hop hop hop hop", 2, white, dark, 0, {0, 0, 96, 32}, misfits);
    ASSERT_EQ(misfits.size(), 2u);
    EXPECT_EQ(misfits[1].rfind("\"Hop hop hop hop\" inks -", 0), 0u) << misfits[1];
}

// The cursor quad is 40 x 40 with its corner 3 left of and 4 above the mouse: the pointer's tip
// lies at 3/40, 4/40 of the texture, with nothing above or left of it.
TEST_F(Pictures, PointerTipSitsAtTheHotSpot) {
    const art2d::Canvas& mouse = all.at("mouse");
    const int tipX = 3 * 64 / 40;
    const int tipY = 4 * 64 / 40;
    EXPECT_GT(mouse.At(tipX + 1, tipY + 2).a, 0.9f);
    for (int y = 0; y < tipY - 2; ++y) {
        for (int x = 0; x < 64; ++x) EXPECT_LT(mouse.At(x, y).a, 0.5f) << x << "," << y;
    }
}

}  // namespace
