/*
 * Builds the shared setting for the world tests. WorldTest::SetUp creates an engine with null
 * rendering and writes small textures, box models, a hero model and two effect files into the
 * working folder. PlayTest::SetUp adds field, wall and tower models, an elements.txt with twelve
 * element types, and a cWORLD. A test lays out a level with Place, saves and starts it with
 * StartLevel, and runs it frame by frame with Tick, which passes control flags to cWORLD::Update.
 * While an sSOUND_LOG is alive it gathers the slot of each world sound through a file-level
 * pointer, and TearDown undoes the setup in reverse: world, then engine, then null rendering.
 */
#include "tests/world/world_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/app/input_codes.h"
#include "foundation/app/input_state.h"
#include "game/world/world_sound.h"
#include "platform/render/adapter.h"

namespace world_test {

namespace {

// This points at the most recently constructed log. Destroying any log clears it, so sounds are
// recorded only while a log exists.
sSOUND_LOG* activeLog = nullptr;

// Only the slot number is kept, and the position is dropped. With no active log the sound is
// ignored.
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
    // This is the 18-byte TGA header: image type 2 (uncompressed true colour), width and height 2
    // in their low bytes, 32 bits per pixel, and a descriptor giving 8 alpha bits and a top-left
    // origin.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    bytes[17] = 0x28;
    // Each of the four pixels is written low byte first, so an ARGB value is stored as B, G, R, A,
    // which is the order a 32-bit TGA uses.
    for (int i = 0; i < 4; ++i) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
    }
    return bytes;
}

}  // namespace

// Constructing a log takes over the global observer. Two logs alive at once share one pointer, and
// the newer log wins.
sSOUND_LOG::sSOUND_LOG() {
    activeLog = this;
    SetWorldSoundObserver(&RecordSound);
}

sSOUND_LOG::~sSOUND_LOG() {
    SetWorldSoundObserver(nullptr);
    activeLog = nullptr;
}

// Missing parent folders are created first. The file is truncated, so each write replaces the old
// contents entirely.
void WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// If the file cannot be opened, the stream copies nothing and the result is an empty string.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each x and z coordinate is half the size times 100 in file units, and y runs from 0 down to
// -height times 100. At mesh scale 0.01, BoxModel(2, 1, 2) gives x from -100 to 100 and y from
// -100 to 0, which is 2 by 1 by 2 world units with its top at 0.
std::string BoxModel(float width, float height, float depth) {
    const float x = width * 50.0f, y = -height * 100.0f, z = depth * 50.0f;
    char text[1024];
    // The first four vertices form the top face at y = 0 and the last four form the bottom. The
    // six quads index them as the top, the bottom and four sides.
    std::snprintf(text, sizeof text,
                  "xof 0302txt 0032\nMesh {\n 8; %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, %g;%g;%g;, "
                  "%g;%g;%g;, %g;%g;%g;;\n 6; 4;0,1,2,3;, 4;7,6,5,4;, 4;0,4,5,1;, 4;1,5,6,2;, 4;2,6,7,3;, "
                  "4;3,7,4,0;;\n}\n",
                  -x, 0.0f, -z, -x, 0.0f, z, x, 0.0f, z, x, 0.0f, -z, -x, y, -z, -x, y, z, x, y, z, x, y, -z);
    return text;
}

std::string Element(const std::string& name, const std::string& file, const std::string& lines) {
    // Keyword lines are appended unchanged, so the text passed in must already follow the
    // elements.txt syntax.
    return "ELEMENT \"" + name + "\"\nFILE \"" + file + "\"\nSCALING 1\n" + lines + "\n";
}

void WorldTest::SetUp() {
    // Null rendering is switched on before the engine is created, so Create runs against the null
    // device. The mesh scale of 0.01 matches the file units BoxModel writes.
    render::SetNullRendering(true);
    engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
    ASSERT_NE(engine, nullptr);
    engine->SetMeshScale(0.01f);
    engine->SetTextureDirectory("maps");
    // Every texture the engine or world asks for is the same 2 by 2 white image with alpha 0x80.
    for (const char* texture : {"shadow", "editgrid", "star", "snow", "effects"}) {
        WriteFile(std::string("maps/") + texture + ".tga", SolidTga(0x80FFFFFF));
    }
    WriteFile("gfx/box.x", BoxModel(2.0f, 1.0f, 2.0f));
    WriteFile("gfx/wide.x", BoxModel(4.0f, 3.0f, 2.0f));
    WriteFile("gfx/himmel.x", BoxModel(2.0f, 2.0f, 2.0f));
    // The one hero model is written under several names so that each skin and the walking enemy
    // can load. The missing-file test shows that removing gfx/osterhase_000.x makes loading
    // gfx\osterhase_000.ani fail.
    WriteFile("gfx/walker.x", HERO_MODEL);
    WriteFile("gfx/hase_000.x", HERO_MODEL);
    WriteFile("gfx/osterhase_000.x", HERO_MODEL);
    WriteFile("effects/star_miracle_y.txt", "Name \"star\" Particle_Lifetime 1");
    WriteFile("effects/hurt.txt", "Name \"hurt\" Particle_Lifetime 1");
}

void WorldTest::TearDown() {
    // The engine is deleted before null rendering is switched back off, which is the reverse of
    // SetUp.
    delete engine;
    render::SetNullRendering(false);
}

void WorldTest::WriteElements(const std::string& text) { WriteFile("data/elements.txt", text); }

void WorldTest::LoadLevelTypes(cLEVEL& level, const std::string& text) {
    WriteElements(text);
    // The file is written with a forward-slash path but loaded with the backslash form the level
    // code is given. A failed ASSERT here returns only from this helper, not from the test that
    // called it.
    ASSERT_TRUE(level.LoadElementTypes("data\\elements.txt"));
}

std::vector<std::string> WorldTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.GetBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace world_test

namespace world_test {

// This writes straight into the global input table, so the value stays set until ClearInput or
// another write. PlayTest clears the table in both SetUp and TearDown.
void SetInput(int code, int value) { InputStateTable()[code] = value; }

void ClearInput() {
    for (int code = 0; code < INPUT_CODE_COUNT; ++code) InputStateTable()[code] = 0;
}

void PlayTest::SetUp() {
    WorldTest::SetUp();
    ClearInput();
    WriteFile("gfx/field.x", BoxModel(40.0f, 1.0f, 40.0f));
    WriteFile("gfx/wall.x", BoxModel(2.0f, 4.0f, 2.0f));
    WriteFile("gfx/tower.x", BoxModel(2.0f, 300.0f, 2.0f));
    // The order of these elements must match the enum from FIELD to BLOCK in the header, because
    // Place passes those enum values as type indices. The field is 40 by 1 by 40 with radius 20,
    // and the tower is 300 units tall.
    WriteElements(Element("Field", "gfx\\field.x", "TYPE RECTFORM RADIUS 20") +
                  Element("Mover", "gfx\\box.x", "TYPE MOVER RADIUS 1 SPEED 2") +
                  Element("Wall", "gfx\\wall.x", "TYPE WALL CALCWIDTH") +
                  Element("Jumper", "gfx\\box.x", "TYPE JUMPER RADIUS 1") +
                  Element("Exit", "gfx\\box.x", "TYPE EXIT RADIUS 1") +
                  Element("Coin", "gfx\\box.x", "TYPE BONUS RADIUS 0.5 MISC 0 1") +
                  Element("Save", "gfx\\box.x", "TYPE SAVEPOINT RADIUS 0.5") +
                  Element("Life", "gfx\\box.x", "TYPE EXTRALIFE RADIUS 0.5") +
                  Element("Spiky", "gfx\\walker.ani", "TYPE ENEMY RADIUS 1") +
                  Element("Tower", "gfx\\tower.x", "TYPE PILLAR RADIUS 1") +
                  Element("Odd coin", "gfx\\box.x", "TYPE BONUS RADIUS 0.5 MISC 0 7") +
                  Element("Block", "gfx\\box.x", "TYPE RECTFORM RADIUS 1"));
    world = std::make_unique<cWORLD>(engine);
    ASSERT_TRUE(world->Init());
}

void PlayTest::TearDown() {
    // The world is destroyed before WorldTest::TearDown deletes the engine it was built on.
    world.reset();
    ClearInput();
    WorldTest::TearDown();
}

int PlayTest::Place(int type, cLomar_VECTOR3 at) { return Place(type, at, at); }

// The type is chosen before AddInstance, and the second position is set on the new instance
// afterwards. The returned index is what tests pass to GetInstance.
int PlayTest::Place(int type, cLomar_VECTOR3 at, cLomar_VECTOR3 second) {
    Level().SetCurrentType(type);
    const int index = Level().AddInstance(at, 0);
    Level().GetInstance(index).secondPosition = second;
    return index;
}

void PlayTest::StartLevel(int number, float limit) {
    char name[32];
    // The number is padded to three digits, so 18 becomes levels\018.lvl. The same placed elements
    // can be saved and started under several numbers in one test.
    std::snprintf(name, sizeof name, "levels\\%03d.lvl", number);
    std::filesystem::create_directories("levels");
    ASSERT_TRUE(Level().SaveLevelFile(name));
    world->StartLevel(number, limit);
}

// Both animationStep and frameTime are set to dt before each update. INPUT_JUMP is removed after
// the first frame, so Tick(3, INPUT_FORWARD | INPUT_JUMP) sends forward and jump, then forward,
// then forward: one press rather than a held button.
void PlayTest::Tick(int frames, int flags, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine->animationStep = dt;
        engine->frameTime = dt;
        world->Update(dt, i == 0 ? flags : flags & ~INPUT_JUMP, 0.0f);
    }
}

}  // namespace world_test
