#pragma once
// Shared set-up of the world tests: an engine on the recording null device, message boxes
// captured (fatal errors throw platform::sProgramExit), and small data files of our own in the
// test's scratch folder: box models, a hero model, two effects and elements.txt texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/level.h"
#include "game/world/world.h"
#include "graphics/engine/engine.h"
#include "platform/system/message_capture.h"

namespace world_test {

void WriteFile(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& name);
// A .x box of the given size in world units (file units x 100 at mesh scale 0.01), centred on the
// origin in x and z, its top at y = 0.
std::string BoxModel(float width, float height, float depth);
// The element text of one type: ELEMENT "name" FILE "file" SCALING 1 plus the given keyword lines.
std::string Element(const std::string& name, const std::string& file, const std::string& lines);

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes data\elements.txt.
    void WriteElements(const std::string& text);
    // A level with the elements file loaded.
    void LoadLevelTypes(cLEVEL& level, const std::string& text);
    // The engine's animation step for the next updates, seconds.
    void Step(float dt) { engine->animationStep = dt; }
    // Message texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;
};

// A whole world on the null device with a small element set (indices below). Levels are made by
// placing elements and saving them as levels\000.lvl.
class PlayTest : public WorldTest {
protected:
    enum { FIELD, MOVER, WALL, JUMPER, EXIT, COIN, SAVE, LIFE, SPIKY, TOWER, ODD_COIN, BLOCK };
    void SetUp() override;
    void TearDown() override;
    // Places an element in the level being built; the second position defaults to the start.
    int Place(int type, cLomar_VECTOR3 at);
    int Place(int type, cLomar_VECTOR3 at, cLomar_VECTOR3 second);
    // Saves the placed elements as level `number` and starts it with a time limit of 100 s.
    void StartLevel(int number = 0, float limit = 100.0f);
    // Frames of dt seconds with the control flags (INPUT_JUMP only in the first).
    void Tick(int frames, int flags = 0, float dt = 0.05f);
    cPLAYER& Player() { return *world->GetPlayer(); }
    cLEVEL& Level() { return *world->GetLevel(); }

    std::unique_ptr<cWORLD> world;
};

// Writes the input state of a code for the next reads (the input table of the poll).
void SetInput(int code, int value);
void ClearInput();

// Records every world sound while alive.
struct sSOUND_LOG {
    sSOUND_LOG();
    ~sSOUND_LOG();
    std::vector<int> slots;
};

}  // namespace world_test
