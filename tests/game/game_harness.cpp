/*
 * Runs the whole game in a folder of its own with a scripted clock, scripted input and recorded
 * sleeps, on the null device or on the GL device. SetUp builds that folder from the running test's
 * name, links the data set into it and makes it the current folder. Run writes config.txt, points
 * the file's globals at this test's world, sleep list and frame time, and then runs the game's
 * Execute. Each pass through cHARNESS_GAME::UpdateFrame calls the script once, then the game's own
 * update, then clears the keys and moves the clock on by one frame time. The script's false return
 * leads to a quit, and TearDown goes back to the start folder.
 */
#include "tests/game/game_harness.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/app/input.h"
#include "game/app/game_gui.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/engine_service.h"
#include "graphics/gui/label.h"
#include "platform/render/adapter.h"
#include "platform/render/gl_device.h"
#include "platform/render/null_device.h"

namespace fs = std::filesystem;

namespace game_test {
namespace {

// Starts at 1000 s and moves forward only at the end of each UpdateFrame.
double g_clock = 1000.0;  // seconds of the scripted engine clock
double g_frameSeconds = 1.0 / 60.0;
cHARNESS_GAME* g_game = nullptr;
sWORLD_SCRIPT* g_world = nullptr;
std::vector<uint32_t>* g_sleeps = nullptr;

double ScriptedClock() { return g_clock; }

// A key set by the script for this frame overrides the real input state, and any other code falls
// through to the input system.
int32_t ScriptedInput(int code) {
    if (g_game != nullptr) {
        auto it = g_game->keys.find(code);
        if (it != g_game->keys.end()) return it->second;
    }
    return cOrlen_INPUT::GetState(code);
}

// Records the requested delays instead of sleeping, so tests can count the steps of the quit fade.
void RecordSleep(uint32_t milliseconds) {
    if (g_sleeps != nullptr) g_sleeps->push_back(milliseconds);
}

// The default world factory, built on the sWORLD_SCRIPT that Run points g_world at.
std::unique_ptr<iGAME_WORLD> MakeScriptedWorld() { return std::make_unique<cSCRIPTED_WORLD>(*g_world); }

// The data set of this build, else that of the main build folder (a sanitized build has none of
// its own); empty when neither is built.
fs::path DataSetFolder() {
    for (const char* folder : {GAME_RUN_DIR, GAME_RUN_FALLBACK_DIR}) {
        if (fs::exists(fs::path(folder) / "vardle.vrd")) return folder;
    }
    return {};
}

// Links the data set's files into the test's folder; the editor's level files are copied, as the
// editor saves over them.
void LinkDataSet(const fs::path& folder) {
    const fs::path data = DataSetFolder();
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // The config and score files are left out so each test starts with its own. The prefix
        // check also skips any file whose name begins with score.dat, such as score.dat.bad.
        if (name == "config.txt" || name == "score.dat" || name.rfind("score.dat", 0) == 0) continue;
        if (name == "levels") {
            // The levels folder is copied recursively; every other entry is linked.
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
        } else {
            fs::create_symlink(entry.path(), folder / name);
        }
    }
}

}  // namespace

void cHARNESS_GAME::Init() {
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get()) {
        // Set before cGAME::Init, so times read during initialisation also come from the scripted
        // clock.
        engine->clock = &ScriptedClock;
        engine->SetClearColor(0xFF102030u);  // the game's world sets its own; the scripted one does not
    }
    cGAME::Init();
    // Taken after Init, so the check at frame 0 counts only frames presented after initialisation.
    presentsAtInit = PresentCount();
}

// Frames the null device presented so far (the device presents one cleared frame when made).
uint32_t cHARNESS_GAME::PresentCount() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    auto* device = engine != nullptr ? dynamic_cast<render::NullDevice*>(engine->GetDevice()) : nullptr;
    return device != nullptr ? device->presentCount() : 0;
}

bool cHARNESS_GAME::UpdateFrame(float interpolation, float frameTime) {
    if (frame == 0) presentedBeforeFirstUpdate = PresentCount() > presentsAtInit;
    // The script sees the frame number before it is incremented, so frame 0 is the first call. A
    // game with no script keeps running.
    const bool keepGoing = !script || script(*this, frame);
    ++frame;
    // The quit is only requested: the game's own update still runs for this frame.
    if (!keepGoing) RequestQuit();
    const bool result = cGAME::UpdateFrame(interpolation, frameTime);
    // Clearing after the update makes each key state apply to exactly one update.
    keys.clear();
    g_clock += g_frameSeconds;
    return result;
}

void GameHarness::SetUp() {
    // GTEST_SKIP returns from SetUp, so startFolder stays empty and TearDown leaves the current
    // folder alone.
    if (DataSetFolder().empty()) {
        GTEST_SKIP() << "the data set is not built (tools/build-data.sh)";
    }
    startFolder = fs::current_path().string();
    folder = (fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    // Leftovers from an earlier run of the same test are removed first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    LinkDataSet(folder);
    fs::current_path(folder);
    // Points the game's per-user config folder inside the test's folder.
    setenv("XDG_CONFIG_HOME", (fs::path(folder) / "config").c_str(), 1);
    boxes = std::make_unique<platform::cMessageCapture>();
}

void GameHarness::TearDown() {
    boxes.reset();
    if (!startFolder.empty()) fs::current_path(startFolder);
}

int GameHarness::Run(const tSCRIPT& script, const sRUN_OPTIONS& options) {
    {
        // Written into the test's folder before the game starts. extraConfig comes after the fixed
        // lines, so its entries are read later than them.
        std::ofstream config("config.txt", std::ios::binary | std::ios::trunc);
        config << "Resolution " << options.width << " " << options.height << "\r\nBitdepth 32\r\nFullscreen 0\r\n"
               << "Language 0\r\nUseFog 1\r\n"
               << options.extraConfig;
    }
    // The null device is used unless the GL device is asked for, and null rendering is restored
    // after the run.
    render::SetNullRendering(!options.glDevice);
    g_world = &world;
    g_sleeps = &sleeps;
    g_frameSeconds = options.frameSeconds;
    int result = 0;
    {
        auto game = std::make_unique<cHARNESS_GAME>();
        // Set before Execute so ScriptedInput reads this game's keys, and cleared before the game
        // is destroyed at the end of the block.
        g_game = game.get();
        game->script = script;
        game->SetInputReader(&ScriptedInput);
        game->SetSleep(&RecordSleep);
        game->SetWorldFactory(options.world != nullptr ? options.world : &MakeScriptedWorld);
        RegisterGraphicsEngine();
        if (options.configure) options.configure(*game);
        game->PreInit(nullptr);
        result = game->Execute(nullptr, nullptr, nullptr, 0);
        g_game = nullptr;
    }
    render::SetNullRendering(true);
    return result;
}

// Empty when there is no GUI, the slot holds no label, or the label has no text.
std::u16string GameHarness::SlotText(cGAME& game, int slot) {
    auto* label =
        game.GetGameGUI() != nullptr ? dynamic_cast<cTavik_LABEL*>(game.GetGameGUI()->GetLayerControl(slot)) : nullptr;
    return label != nullptr && label->GetText() != nullptr ? std::u16string(label->GetText()) : std::u16string();
}

void GameHarness::Post(cGAME& game, int command, intptr_t code) { game.GetGameGUI()->PostEvent(command, code, 0); }

std::string GameHarness::BoxTexts() const {
    std::string texts;
    for (const platform::sMessageBox& box : boxes->GetBoxes()) texts += box.text + "\n";
    return texts;
}

std::string GameHarness::FileText(const char* name) {
    std::ifstream file(name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void GameHarness::SaveScreenshot(const std::string& name) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    auto* device = engine != nullptr ? dynamic_cast<render::GlDevice*>(engine->GetDevice()) : nullptr;
    if (device == nullptr) return;
    const std::vector<uint32_t> pixels = device->ReadBackBuffer();
    const int width = engine->GetWidth(), height = engine->GetHeight();
    // The screenshot is skipped when the read-back size does not match the engine's width times
    // height.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    const fs::path folder = fs::path(GAME_SCREENSHOT_DIR);
    fs::create_directories(folder);
    FILE* file = std::fopen((folder / (name + ".png")).c_str(), "wb");
    if (file == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is ARGB. Red comes from bits 16 to 23, green from bits 8 to 15 and blue
            // from the low byte, and alpha is dropped for the RGB image.
            const uint32_t argb = pixels[static_cast<size_t>(y * width + x)];
            row[static_cast<size_t>(x * 3)] = static_cast<png_byte>(argb >> 16);
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<png_byte>(argb >> 8);
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<png_byte>(argb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace game_test
