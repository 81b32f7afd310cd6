// The texture table: loading by name through the file layer, reuse, failures, locks, release, bump maps.
#include <filesystem>
#include <string>

#include "graphics/engine/material.h"
#include "graphics/engine/render_pattern.h"
#include "platform/render/resources.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {

class EngineTextureTest : public NullEngineTest {
protected:
    void SetUp() override {
        NullEngineTest::SetUp();
        // The base SetUp runs first because it creates the engine that UseEmptyTextureDirectory
        // then configures; each test writes its own files under "maps/" and loads them by bare
        // name.
        UseEmptyTextureDirectory(engine);
    }
    // A material on "old", with "new" on disk beside it.
    int MaterialOfOldTexture() {
        WriteTga("maps/old.tga", 2, 2, 0xFFFF0000);
        WriteTga("maps/new.tga", 2, 2, 0xFF00FF00);
        // The material names only "old"; "new" is written beside it so a later LoadTexture("new")
        // succeeds and can take over the old entry's index.
        sNAMES names("old");
        return engine->CreateDefaultMaterial(0, names.names);
    }
    // Applying the material leaves texture stage 0 as it was (empty).
    void ExpectBindsNothing(int material) {
        // Stage 0 is emptied and currentMaterial set to -1 (the value RestoreTextures leaves), so
        // any texture read back afterwards can only have been bound by this ApplyMaterial call.
        engine->GetDevice()->SetTexture(0, nullptr);
        engine->currentMaterial = -1;
        engine->ApplyMaterial(material);
        render::Texture* bound = nullptr;
        engine->GetDevice()->GetTexture(0, &bound);
        EXPECT_EQ(bound, nullptr);
        // GetTexture hands back a reference, released here when non-null.
        if (bound != nullptr) bound->Release();
    }
    bool BoxSaid(size_t i, const std::string& text) const {
        // The index is checked against the captured boxes first, so asking about a box that never
        // appeared gives false instead of reading past the end; a substring match is enough.
        return i < messages.GetBoxes().size() && messages.GetBoxes()[i].text.find(text) != std::string::npos;
    }
};

TEST_F(EngineTextureTest, LoadedByNameAndReusedInAnyCaseAndExtension) {
    WriteTga("maps/stone.tga", 4, 4, 0xFF808080);
    int first = engine->LoadTexture("stone.tga", TEXFLAG_CLAMP);
    ASSERT_GE(first, 0);
    // The stored name is upper-cased with the extension dropped, which is why "STONE" and
    // "Stone.png" find the same entry.
    EXPECT_STREQ(engine->textures[first].name, "STONE");
    EXPECT_EQ(engine->LoadTexture("STONE", TEXFLAG_POINT), first);
    EXPECT_EQ(engine->LoadTexture("Stone.png", 0), first);
    EXPECT_EQ(engine->textures[first].flags, TEXFLAG_CLAMP);  // the later requests' flags are not applied
    EXPECT_EQ(engine->GetTextureCount(), 1u);
    // A successful load shows no message box.
    EXPECT_TRUE(messages.GetBoxes().empty());
}

TEST_F(EngineTextureTest, ExtensionsAreTriedInOrder) {
    struct Case {
        std::vector<std::string> files;  // written with their own colours, in this order
        uint32_t expected;
    };
    const uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // Each file gets colours[i] by its position in the list. Case 0: dds beats png (red). Case 1:
    // png beats tga (green). Case 2: a lone tga is still found (red).
    const Case cases[] = {{{"dds", "png"}, colors[0]}, {{"tga", "png"}, colors[1]}, {{"tga"}, colors[0]}};
    int n = 0;
    for (const Case& c : cases) {
        std::string base = "maps/pic" + std::to_string(n++);
        for (size_t i = 0; i < c.files.size(); ++i) {
            const std::string& ext = c.files[i];
            if (ext == "dds") WriteDds(base + ".dds", 2, 2, colors[i]);
            if (ext == "png") WritePng(base + ".png", 2, 2, std::vector<uint32_t>(4, colors[i]));
            if (ext == "tga") WriteTga(base + ".tga", 2, 2, colors[i]);
        }
        // substr(5) drops "maps/", so the load asks for the bare "picN" with no extension.
        int texture = engine->LoadTexture(base.substr(5).c_str(), 0);
        ASSERT_GE(texture, 0);
        EXPECT_EQ(TexelOf(engine, texture, 1, 1), c.expected) << base;
    }
}

TEST_F(EngineTextureTest, MissingFileReportsAndFreesTheEntry) {
    // grass is written only so the entry left by the failed load can be seen being reused at index
    // 0.
    WriteTga("maps/grass.tga", 2, 2, 0xFF00FF00);
    EXPECT_EQ(engine->LoadTexture("nothing.png", 0), -1);
    ASSERT_EQ(messages.GetBoxes().size(), 1u);
    EXPECT_TRUE(BoxSaid(0, "Failed to create texture: 'nothing.png'"));
    EXPECT_EQ(engine->GetTextureCount(), 1u);       // the appended entry keeps the length it added
    EXPECT_EQ(engine->LoadTexture("grass", 0), 0);  // and the next load reuses it
}

TEST_F(EngineTextureTest, UndecodableFileFails) {
    // The file has a known extension but unreadable content, so the decode step fails rather than
    // the file lookup; the message is the same as for a missing file.
    std::FILE* file = std::fopen("maps/broken.png", "wb");
    std::fputs("not an image", file);
    std::fclose(file);
    EXPECT_EQ(engine->LoadTexture("broken", 0), -1);
    ASSERT_EQ(messages.GetBoxes().size(), 1u);
    EXPECT_TRUE(BoxSaid(0, "Failed to create texture: 'broken'"));
}

TEST_F(EngineTextureTest, FullTableReportsOnLoad) {
    // CreateTexture hands out consecutive indices from 0 while the table fills. The refused call
    // at 97 adds no box, so the single box comes from LoadTexture.
    for (int i = 0; i < TEXTURE_TABLE_SIZE; ++i) ASSERT_EQ(engine->CreateTexture(1, 1, TEXFORMAT_X8R8G8B8, "t", 0), i);
    EXPECT_EQ(engine->CreateTexture(1, 1, TEXFORMAT_X8R8G8B8, "t", 0), -1);
    EXPECT_EQ(engine->LoadTexture("more", 0), -1);
    ASSERT_EQ(messages.GetBoxes().size(), 1u);
    EXPECT_TRUE(BoxSaid(0, "Too many textures - can't add 'more'"));
}

TEST_F(EngineTextureTest, ReleaseLowersTheUsedLengthOnlyAtTheEnd) {
    for (int i = 0; i < 3; ++i) engine->CreateTexture(2, 2, TEXFORMAT_R5G6B5, "t", 0);
    // Releasing a middle entry leaves the used length at 3. Releasing the last one lowers it by
    // one only, to 2, even though entry 1 below it is also free.
    engine->ReleaseTexture(1);
    EXPECT_EQ(engine->GetTextureCount(), 3u);
    engine->ReleaseTexture(2);
    EXPECT_EQ(engine->GetTextureCount(), 2u);
    EXPECT_EQ(engine->CreateTexture(2, 2, TEXFORMAT_R5G6B5, "t", 0), 1);  // the first free entry
}

TEST_F(EngineTextureTest, InvalidFormatIsFatal) {
    // The fatal path shows its box before throwing sProgramExit, and the box includes the format
    // value.
    EXPECT_THROW(engine->CreateTexture(4, 4, TEXFORMAT_NONE, "t", 0), platform::sProgramExit);
    ASSERT_EQ(messages.GetBoxes().size(), 1u);
    EXPECT_TRUE(BoxSaid(0, "Invalid texture format: 4"));
}

TEST_F(EngineTextureTest, LocksAreReleasedByUnlockAndForgottenByRelease) {
    int managed = engine->CreateTexture(8, 4, TEXFORMAT_X8R8G8B8, "m", 0);
    int system = engine->CreateTexture(8, 4, TEXFORMAT_X8R8G8B8, "s", TEXFLAG_SYSTEMMEM);
    sTavik_TEXTURE_LOCK lock{};
    ASSERT_TRUE(engine->LockTexture(managed, &lock));
    EXPECT_EQ(lock.width, 8u);
    EXPECT_EQ(lock.height, 4u);
    EXPECT_EQ(lock.formatIndex, TEXFORMAT_X8R8G8B8);
    // A pitch of at least 32 bytes is 8 texels of 4 bytes in X8R8G8B8.
    EXPECT_GE(lock.pitch, 32);
    // While one texture is locked, a second lock is refused whatever its memory flag.
    EXPECT_FALSE(engine->LockTexture(system, &lock));  // one lock at a time
    EXPECT_TRUE(engine->UnlockTexture());              // a managed texture unlocks as well
    EXPECT_FALSE(engine->textures[managed].texture->anyLocked());
    // Unlocking with nothing locked returns false.
    EXPECT_FALSE(engine->UnlockTexture());
    ASSERT_TRUE(engine->LockTexture(system, &lock));
    engine->ReleaseTexture(system);
    // Releasing the locked entry clears lockedTexture, which is why the lock at 134 succeeds
    // without an unlock.
    EXPECT_EQ(engine->lockedTexture, -1);
    EXPECT_TRUE(engine->LockTexture(managed, &lock));
    EXPECT_TRUE(engine->UnlockTexture());
}

TEST_F(EngineTextureTest, CopyFromSystemMemoryOnly) {
    int system = engine->CreateTexture(4, 4, TEXFORMAT_X8R8G8B8, "s", TEXFLAG_SYSTEMMEM);
    int managed = engine->CreateTexture(4, 4, TEXFORMAT_X8R8G8B8, "m", 0);
    sTavik_TEXTURE_LOCK lock{};
    ASSERT_TRUE(engine->LockTexture(system, &lock));
    static_cast<uint32_t*>(lock.bits)[5] = 0xFF123456;
    engine->UnlockTexture();
    // The first argument is the destination: copying into the system-memory texture is refused,
    // copying from it works.
    EXPECT_FALSE(engine->CopyTexture(system, managed));
    EXPECT_TRUE(engine->CopyTexture(managed, system));
    EXPECT_EQ(TexelOf(engine, managed, 1, 1), 0xFF123456u);
}

TEST_F(EngineTextureTest, RenderTargetAndBackBuffer) {
    int target = engine->CreateTexture(16, 16, TEXFORMAT_X8R8G8B8, "rt", TEXFLAG_RENDER_TARGET | TEXFLAG_SYSTEMMEM);
    ASSERT_GE(target, 0);
    // The render-target flag wins: TEXFLAG_SYSTEMMEM is dropped from the stored flags.
    EXPECT_EQ(engine->textures[target].flags & TEXFLAG_SYSTEMMEM, 0u);
    int plain = engine->CreateTexture(16, 16, TEXFORMAT_X8R8G8B8, "p", 0);
    // Only a texture created as a render target can be set as the target; -1 returns to the back
    // buffer.
    EXPECT_FALSE(engine->SetRenderTarget(plain));
    EXPECT_TRUE(engine->SetRenderTarget(target));
    EXPECT_FALSE(engine->GetDevice()->targetIsBackBuffer());
    EXPECT_TRUE(engine->SetRenderTarget(-1));
    EXPECT_TRUE(engine->GetDevice()->targetIsBackBuffer());
    EXPECT_NE(engine->GetDevice()->depthSurface(), nullptr);  // the back buffer's own depth buffer
}

TEST_F(EngineTextureTest, RestoreReloadsManagedTextures) {
    WriteTga("maps/wall.tga", 2, 2, 0xFF0000FF);
    int loaded = engine->LoadTexture("wall", 0);
    int created = engine->CreateTexture(4, 2, TEXFORMAT_R5G6B5, "c", 0);
    render::Texture* before = engine->textures[loaded].texture;
    // The extra reference keeps the old object alive, so the inequality at 171 compares against a
    // live texture rather than a freed address that could be reused.
    before->AddRef();
    engine->currentMaterial = 3;
    engine->RestoreTextures();
    EXPECT_NE(engine->textures[loaded].texture, before);
    // The loaded entry is read again from its file (blue). The created entry is remade at its
    // stored size, and the current material is reset.
    EXPECT_EQ(TexelOf(engine, loaded, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(engine->textures[created].width, 4);
    EXPECT_NE(engine->textures[created].texture, nullptr);
    EXPECT_EQ(engine->currentMaterial, -1);
    before->Release();
}

TEST_F(EngineTextureTest, ReusedEntryIsNotBoundByAnOldMaterial) {
    int material = MaterialOfOldTexture();
    ASSERT_GE(material, 0);
    int old = engine->materials[material].textures[0];
    engine->ReleaseTexture(old);
    // The freed index is handed to the next load, so the material still holds that index; applying
    // it must not bind the unrelated "new" texture.
    EXPECT_EQ(engine->LoadTexture("new", 0), old);  // the same entry
    ExpectBindsNothing(material);
}

TEST_F(EngineTextureTest, EntryLostOnRestoreIsNotBoundByAnOldMaterialOnceReused) {
    int material = MaterialOfOldTexture();
    ASSERT_GE(material, 0);
    int old = engine->materials[material].textures[0];
    std::filesystem::remove("maps/old.tga");
    // With the file removed, the reload fails and the entry keeps its slot with a null texture,
    // free for the next load at 195.
    engine->RestoreTextures();  // the file is gone: the entry stays without a texture
    EXPECT_EQ(engine->textures[old].texture, nullptr);
    EXPECT_EQ(engine->LoadTexture("new", 0), old);
    ExpectBindsNothing(material);
}

TEST_F(EngineTextureTest, BumpMapDifferencesSaturate) {
    ASSERT_EQ(cTavik_ENGINE::bumpMapFormat, render::Format::V8U8);
    // Heights across each row: 0, 0, 255, 255; the picture wraps, every row is the same.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (uint32_t h : {0u, 0u, 255u, 255u}) pixels.push_back(0xFF000000 | h << 16 | h << 8 | h);
    WritePng("maps/height.png", 4, 4, pixels);
    int bump = engine->LoadTexture("height", TEXFLAG_BUMPMAP | TEXFLAG_SYSTEMMEM);
    ASSERT_GE(bump, 0);
    ASSERT_EQ(engine->textures[bump].texture->format(), render::Format::V8U8);
    const render::Texture::Level& level = engine->textures[bump].texture->level(0);
    // du = H(x - 1) - H(x + 1): +255, -255, -255, +255, which saturate to 127 and -128.
    const int expected[4] = {127, -128, -128, 127};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // V8U8 keeps two signed bytes per texel: du at offset 0, then dv.
            EXPECT_EQ(int8_t(level.bytes[size_t(y) * level.pitch + size_t(x) * 2]), expected[x]) << x;
            // dv is 0 because every row is identical.
            EXPECT_EQ(int8_t(level.bytes[size_t(y) * level.pitch + size_t(x) * 2 + 1]), 0);
        }
}

TEST_F(EngineTextureTest, BumpMapWithoutAProbedFormatLoadsWithNothingWritten) {
    const render::Format probed = cTavik_ENGINE::bumpMapFormat;
    cTavik_ENGINE::bumpMapFormat = render::Format::Unknown;  // the device offered none
    WritePng("maps/height.png", 4, 4, std::vector<uint32_t>(16, 0xFF808080));
    const int bump = engine->LoadTexture("height", TEXFLAG_BUMPMAP | TEXFLAG_SYSTEMMEM);
    // The probed format is restored before any ASSERT can return early, so a failure here cannot
    // leave the static changed for later tests.
    cTavik_ENGINE::bumpMapFormat = probed;
    ASSERT_GE(bump, 0);
    ASSERT_NE(engine->textures[bump].texture, nullptr);
    const render::Texture::Level& level = engine->textures[bump].texture->level(0);
    EXPECT_EQ(level.width, 4u);
    // With no bump format the texture is still created at full size, but the height conversion
    // writes nothing, so every byte stays zero and no box is shown.
    for (uint8_t byte : level.bytes) ASSERT_EQ(byte, 0);
    EXPECT_TRUE(messages.GetBoxes().empty());
}

}  // namespace
