// Any bytes as a level file through the level reader, both forms (the first byte chooses), with
// a few frames of the element update and queries; what is read is saved in the same form and
// must read back to the same instances.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/world/level.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/world/fuzz/fuzz_world_files.h"

namespace {

cTavik_ENGINE* engine = nullptr;
// One level serves every input: it is built and given its element types once, and each input's
// read replaces its instances.
cLEVEL* level = nullptr;

// One element of each listed kind, so read instances reach the update code for blocks, lifts,
// shots, shooters, walkers, path followers, hedgehogs, bonuses and movers; the shooter's CHILD
// names the Shot type it fires.
const char ELEMENTS[] =
    "ELEMENT \"Block\" FILE \"box.x\" SCALING 1 TYPE RECTFORM RADIUS 1\n"
    "ELEMENT \"Lift\" FILE \"box.x\" SCALING 1 TYPE ELEVATOR RADIUS 1 SPEED 2 SOUND 0 3 1\n"
    "ELEMENT \"Shot\" FILE \"box.x\" SCALING 0.2 TYPE BULLET RADIUS 0.2 SPEED 8 RANGE 2 RANGEISLIFETIME\n"
    "ELEMENT \"Shooter\" FILE \"walker.ani\" SCALING 0.01 TYPE ENEMY_SHOOT RADIUS 1 RANGE 20 MISC 0 0.5 MISC 1 0.1 "
    "CHILD \"Shot\"\n"
    "ELEMENT \"Walker\" FILE \"walker.ani\" SCALING 0.01 TYPE ENEMY RADIUS 1 SPEED 2 JUMPHEIGHT 1\n"
    "ELEMENT \"Path\" FILE \"walker.ani\" SCALING 0.01 TYPE ENEMY_WL RADIUS 1 SPEED 2\n"
    "ELEMENT \"Hedgehog\" FILE \"walker.ani\" SCALING 0.01 TYPE ENEMY_HEDGEHOG RADIUS 1 SPEED 1 RANGE 9 MISC 0 5 "
    "MISC 1 9\n"
    "ELEMENT \"Coin\" FILE \"box.x\" SCALING 0.3 TYPE BONUS RADIUS 0.5 MISC 0 2 EFFECT \"puff.txt\"\n"
    "ELEMENT \"Mover\" FILE \"box.x\" SCALING 1 TYPE MOVER RADIUS 1 SPEED 2 DYNAMICSHADOWS\n";

// Reads the whole file byte by byte; a file that cannot be opened gives an empty vector, which the
// re-read below then receives.
std::vector<uint8_t> ReadBack(const char* name) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// Reset first so each input starts from the instances' start positions, then three 0.3 s frames
// with ground and containment queries near the origin.
void Exercise() {
    level->ResetInstances();
    for (int frame = 0; frame < 3; ++frame) {
        level->Update(0.3f, LEVEL_MODE_PLAY, cLomar_VECTOR3(0.5f, 1.0f, 0.5f));
        level->FindGround(cLomar_VECTOR3(0.5f, 2.0f, 0.5f), 0.2f);
        level->FindContaining(cLomar_VECTOR3(0.5f, -0.5f, 0.5f), 0.2f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = world_fuzz::CreateEngineWithModels();
    world_fuzz::WriteText("elements.txt", ELEMENTS);
    fuzz::RunCaptured([] {
        level = new cLEVEL();
        level->LoadElementTypes("elements.txt");
    });
    // Without a level or any loaded type every type index in the inputs would fall outside the
    // table, so set-up stops here.
    if (level == nullptr || level->GetTypeCount() == 0) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte only chooses the form, so an empty input has nothing to read.
    if (size < 1) return 0;
    // Odd first byte gives the name form (".dat"), even the index form (".lvl"); for example 0x03
    // reads as fuzz.dat and 0x02 as fuzz.lvl.
    const char* name = (data[0] & 1) != 0 ? "fuzz.dat" : "fuzz.lvl";
    fuzz::RunCaptured([&] {
        level->ReadLevelImage(data + 1, size - 1, name);
        // Counted right after the first read, before the update can add shots to the table.
        const uint32_t count = level->GetInstanceCount();
        Exercise();
        level->ReadLevelImage(data + 1, size - 1, name);  // the update may have spawned and removed shots
        // The name chosen above makes the save use the same form the input was read in.
        if (!level->SaveLevelFile(name)) __builtin_trap();
        const std::vector<uint8_t> saved = ReadBack(name);
        // The saved bytes must read back completely and give exactly as many instances as the
        // input did.
        if (!level->ReadLevelImage(saved.data(), saved.size(), name) || level->GetInstanceCount() != count) {
            __builtin_trap();
        }
    });
    return 0;
}
