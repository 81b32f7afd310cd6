#include "tests/world/world_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/world/world_sound.h"
#include "platform/render/adapter.h"

namespace world_test {

namespace {

sSOUND_LOG* activeLog = nullptr;

void RecordSound(int slot, const cLomar_VECTOR3&) {
    if (activeLog != nullptr) activeLog->slots.push_back(slot);
}

// A skinless hero: one frame holding a small box.
const char HERO_MODEL[] = R"(xof 0302txt 0032
Frame Root {
  Mesh Body { 4; -50;0;0;, 50;0;0;, 50;150;0;, -50;150;0;; 1; 4;0,1,2,3;; }
}
)";

// A 2 x 2 uncompressed 32-bit TGA of one colour.
std::string SolidTga(uint32_t argb) {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < 4; ++i) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
    }
    return bytes;
}

}  // namespace

sSOUND_LOG::sSOUND_LOG() {
    activeLog = this;
    SetWorldSoundObserver(&RecordSound);
}

sSOUND_LOG::~sSOUND_LOG() {
    SetWorldSoundObserver(nullptr);
    activeLog = nullptr;
}

void WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BoxModel(float width, float height, float depth) {
    const float x = width * 50.0f, y = -height * 100.0f, z = depth * 50.0f;
    char text[1024];
    std::snprintf(text, sizeof text,
                  "xof 0302txt 0032\nMesh {\n 8; %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, "
                  "%g;%g;%g;, %g;%g;%g;;\n 6; 4;0,1,2,3;, 4;7,6,5,4;, 4;0,4,5,1;, 4;1,5,6,2;, 4;2,6,7,3;, "
                  "4;3,7,4,0;;\n}\n",
                  -x, 0.0f, -z, -x, 0.0f, z, x, 0.0f, z, x, 0.0f, -z, -x, y, -z, -x, y, z, x, y, z, x, y, -z);
    return text;
}

std::string Element(const std::string& name, const std::string& file, const std::string& lines) {
    return "ELEMENT \"" + name + "\"\nFILE \"" + file + "\"\nSCALING 1\n" + lines + "\n";
}

void WorldTest::SetUp() {
    render::SetNullRendering(true);
    engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
    ASSERT_NE(engine, nullptr);
    engine->SetMeshScale(0.01f);
    engine->SetTextureDirectory("maps");
    for (const char* texture : {"shadow", "editgrid", "star", "snow"}) {
        WriteFile(std::string("maps/") + texture + ".tga", SolidTga(0x80FFFFFF));
    }
    WriteFile("gfx/box.x", BoxModel(2.0f, 1.0f, 2.0f));
    WriteFile("gfx/wide.x", BoxModel(4.0f, 3.0f, 2.0f));
    WriteFile("gfx/himmel.x", BoxModel(2.0f, 2.0f, 2.0f));
    WriteFile("gfx/walker.x", HERO_MODEL);
    WriteFile("gfx/hase_000.x", HERO_MODEL);
    WriteFile("gfx/osterhase_000.x", HERO_MODEL);
    WriteFile("effects/star_miracle_y.txt", "Name \"star\" Particle_Lifetime 1");
    WriteFile("effects/hurt.txt", "Name \"hurt\" Particle_Lifetime 1");
}

void WorldTest::TearDown() {
    delete engine;
    render::SetNullRendering(false);
}

void WorldTest::WriteElements(const std::string& text) { WriteFile("data/elements.txt", text); }

void WorldTest::LoadLevelTypes(cLEVEL& level, const std::string& text) {
    WriteElements(text);
    ASSERT_TRUE(level.LoadElementTypes("data\\elements.txt"));
}

std::vector<std::string> WorldTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.GetBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace world_test
