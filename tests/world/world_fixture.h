#pragma once
// Shared set-up of the world tests: an engine on the recording null device, message boxes
// captured (fatal errors throw platform::sProgramExit), and small data files of our own in the
// test's scratch folder: box models, a hero model, two effects and elements.txt texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/level.h"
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

// Records every world sound while alive.
struct sSOUND_LOG {
    sSOUND_LOG();
    ~sSOUND_LOG();
    std::vector<int> slots;
};

}  // namespace world_test
