/*
 * Tests texture creation on a null device: loading PNG and DDS files from memory, and creating
 * empty textures of a given size and format. Create releases the previous texture before each
 * load, so one test can load several times. Each load asks for managed memory, a linear image
 * filter and a box mip filter. Texel reads one 32-bit texel from a level's bytes, and TearDown
 * releases whatever texture is left.
 */
#include "platform/d3dx/texture_load.h"

#include <gtest/gtest.h>

#include "platform/render/resources.h"
#include "tests/d3dx/fixtures.h"
#include "tests/d3dx/image_fixtures.h"

namespace {

using namespace d3dx;
using namespace d3dx_test;

class D3dxTextureLoad : public ::testing::Test {
protected:
    Result Create(const std::string& file, uint32_t mipLevels, Format format, uint32_t colorKey = 0,
                  uint32_t width = kDefault) {
        // Releases and clears the previous texture so a failed load leaves texture null.
        if (texture) texture->Release();
        texture = nullptr;
        return CreateTextureFromFileInMemoryEx(fixture.device, file.data(), file.size(), width, kDefault, mipLevels, 0,
                                               format, render::Pool::Managed, kFilterLinear, kFilterBox, colorKey,
                                               &texture, &why);
    }
    uint32_t Texel(uint32_t level, uint32_t x, uint32_t y) {
        const auto& l = texture->level(level);
        uint32_t v;
        // Row y starts at y * pitch, and each texel is 4 bytes, so this only reads 32-bit formats
        // correctly.
        std::memcpy(&v, l.bytes.data() + size_t(y) * l.pitch + 4 * x, 4);
        return v;
    }
    void TearDown() override {
        if (texture) texture->Release();
    }

    NullDeviceFixture fixture;
    render::Texture* texture = nullptr;
    std::string why;
};

// 4 x 2: left half white, right half black, all opaque.
std::string HalfWhitePng() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(),
                        {uint8_t(x < 2 ? 255 : 0), uint8_t(x < 2 ? 255 : 0), uint8_t(x < 2 ? 255 : 0), 255});
    return MakePng(4, 2, rgba);
}

TEST_F(D3dxTextureLoad, FullChainWithBoxFilterOrOneLevel) {
    ASSERT_EQ(Create(HalfWhitePng(), kDefault, Format::Unknown), Result::kOk) << why;
    EXPECT_EQ(texture->format(), Format::A8R8G8B8);
    EXPECT_EQ(texture->pool(), render::Pool::Managed);
    ASSERT_EQ(texture->GetLevelCount(), 3u);  // 4x2, 2x1, 1x1
    EXPECT_EQ(Texel(1, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(1, 1, 0), 0xFF000000u);
    EXPECT_EQ(Texel(2, 0, 0), 0xFF808080u);  // (255 + 0 + 2) / 2 rounded in two steps
    ASSERT_EQ(Create(HalfWhitePng(), 1, Format::Unknown), Result::kOk);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
}

TEST_F(D3dxTextureLoad, FixedFormatColourKeyAndResize) {
    ASSERT_EQ(Create(HalfWhitePng(), 1, Format::R5G6B5), Result::kOk) << why;
    EXPECT_EQ(texture->format(), Format::R5G6B5);
    ASSERT_EQ(Create(HalfWhitePng(), 1, Format::Unknown, 0xFF000000u), Result::kOk) << why;
    EXPECT_EQ(Texel(0, 3, 1), 0u);  // the black key became transparent black
    EXPECT_EQ(Texel(0, 0, 1), 0xFFFFFFFFu);
    // Width 2 halves the image; the left texel stays white because both source texels it covers
    // are white.
    ASSERT_EQ(Create(HalfWhitePng(), 1, Format::Unknown, 0, 2), Result::kOk) << why;
    EXPECT_EQ(texture->level(0).width, 2u);
    EXPECT_EQ(Texel(0, 0, 0), 0xFFFFFFFFu);
}

TEST_F(D3dxTextureLoad, DdsKeepsItsFormatAndLevels) {
    // Builds one 4 x 4 DXT1 level: a single block of two 16-bit colours and 32 bits of zero
    // indices. Every texel therefore takes the first colour, which level 2 shows as 0xFFFF0000.
    std::string dds = DdsHeader(4, 4, 1, kDdsDxt1);
    Put16(&dds, 0xF800);
    Put16(&dds, 0x001F);
    Put32(&dds, 0);
    ASSERT_EQ(Create(dds, 1, Format::Unknown), Result::kOk) << why;
    EXPECT_EQ(texture->format(), Format::Dxt1);
    // A full chain from a single compressed level is built from decoded texels.
    ASSERT_EQ(Create(dds, kDefault, Format::Unknown), Result::kOk) << why;
    // A 4 x 4 image with a full chain gives 4 x 4, 2 x 2 and 1 x 1, so three levels.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    EXPECT_EQ(Texel(2, 0, 0), 0xFFFF0000u);
}

TEST_F(D3dxTextureLoad, BadFilesGiveNoTexture) {
    // Both non-images and a truncated PNG must fail, leave the texture null and fill why.
    EXPECT_NE(Create("not an image at all", kDefault, Format::Unknown), Result::kOk);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(why.empty());
    std::string png = HalfWhitePng();
    EXPECT_NE(Create(png.substr(0, png.size() / 2), kDefault, Format::Unknown), Result::kOk);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(D3dxTextureLoad, EmptyTextureOfFormat) {
    // kDefault levels for 8 x 4 give 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so four levels.
    ASSERT_EQ(CreateTexture(fixture.device, 8, 4, kDefault, 0, Format::X8R8G8B8, render::Pool::SystemMem, &texture),
              Result::kOk);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    EXPECT_EQ(texture->pool(), render::Pool::SystemMem);
    texture->Release();
    texture = nullptr;
    // Format::Unknown resolves to A8R8G8B8.
    ASSERT_EQ(CreateTexture(fixture.device, 8, 4, 1, 0, Format::Unknown, render::Pool::Managed, &texture), Result::kOk);
    EXPECT_EQ(texture->format(), Format::A8R8G8B8);
}

}  // namespace
