// The game as a player runs it, on llvmpipe in an 800 x 600 window over the built data set: the
// time from the start to the first title frame (goal under 2 s), the load of the heaviest level
// (goal under 300 ms), and frames of that level while the hero runs: the frame time's
// distribution (goal p99 at most 16.7 ms) and the CPU time of the game's update and the GUI's
// (goal at most 4 ms per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "foundation/app/input_codes.h"
#include "foundation/base/timer.h"
#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "graphics/engine/engine_service.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

namespace fs = std::filesystem;

namespace {

constexpr int HEAVIEST_LEVEL = 10;  // the most elements of the built-in levels
constexpr int MEASURED_FRAMES = 300;

// A game whose per-frame update also runs a script and times itself.
class cBENCH_GAME : public cGAME {
public:
    std::function<bool(cBENCH_GAME&, int frame)> script;
    std::vector<double> frameSeconds, updateSeconds;
    double levelLoadSeconds = 0.0;
    bool measuring = false;

    bool UpdateFrame(float interpolation, float frameTime) override {
        const double now = cLomar_TIMER::GetTime();
        if (measuring && lastFrame > 0.0) frameSeconds.push_back(now - lastFrame);
        lastFrame = now;
        if (!script(*this, frame++)) RequestQuit();
        const double start = cLomar_TIMER::GetTime();
        const bool result = cGAME::UpdateFrame(interpolation, frameTime);
        if (measuring) updateSeconds.push_back(cLomar_TIMER::GetTime() - start);
        return result;
    }

private:
    int frame = 0;
    double lastFrame = 0.0;
};

// A scratch folder with the data set linked in and an 800 x 600 windowed configuration.
void PrepareFolder() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const fs::path folder = fs::current_path() / "bench_game";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(GAME_RUN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name != "config.txt" && name.rfind("score.dat", 0) != 0) fs::create_symlink(entry.path(), folder / name);
    }
    fs::current_path(folder);
    std::ofstream("config.txt", std::ios::binary | std::ios::trunc)
        << "Resolution 800 600\r\nBitdepth 32\r\nFullscreen 0\r\nLanguage 0\r\nUseFog 1\r\n";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

void RunGame(cBENCH_GAME& game) {
    render::SetNullRendering(false);
    game.SetWorldFactory(&MakeGameWorld);
    RegisterGraphicsEngine();
    game.PreInit(nullptr);
    game.Execute(nullptr, nullptr, nullptr, 0);
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_StartToTitle(benchmark::State& state) {
    platform::cMessageCapture boxes;
    PrepareFolder();
    for (auto _ : state) {
        const double start = cLomar_TIMER::GetTime();
        double shown = 0.0;
        cBENCH_GAME game;
        game.script = [&](cBENCH_GAME& running, int) {
            if (running.IsState(STATE_MAIN_MENU)) shown = cLomar_TIMER::GetTime() - start;
            return shown == 0.0;
        };
        RunGame(game);
        state.SetIterationTime(shown);
    }
}
BENCHMARK(BM_StartToTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Reaches the heaviest level through the world choice and the next-level command, lets it run
// for a second, then measures frames while the hero runs forward and turns.
void BM_HeaviestLevel(benchmark::State& state) {
    platform::cMessageCapture boxes;
    PrepareFolder();
    for (auto _ : state) {
        cBENCH_GAME game;
        int played = 0;
        game.script = [&](cBENCH_GAME& running, int frame) {
            if (frame == 3) running.GetGameGUI()->PostEvent(CMD_WORLD_1 + 2, 0, 0);  // level 7
            if (running.IsState(STATE_PLAY) && running.GetLevelNumber() < HEAVIEST_LEVEL && frame > 5) {
                running.GetGameGUI()->PostEvent(CMD_NEXT_LEVEL, 0, 0);
            }
            if (running.IsState(STATE_PLAY) && running.GetLevelNumber() == HEAVIEST_LEVEL) {
                if (played == 0) {
                    const double start = cLomar_TIMER::GetTime();
                    running.GetWorld()->StartLevel(HEAVIEST_LEVEL, TimeLimitSeconds(HEAVIEST_LEVEL));
                    running.levelLoadSeconds = cLomar_TIMER::GetTime() - start;
                }
                running.measuring = ++played > 60;
                running.SetInputReader([](int code) -> int32_t { return code == KEY_W || code == KEY_RIGHT ? 5 : 0; });
            }
            return played < 60 + MEASURED_FRAMES && frame < 5000;
        };
        RunGame(game);
        state.SetIterationTime(Percentile(game.frameSeconds, 0.5));
        state.counters["frame_p50_ms"] = Percentile(game.frameSeconds, 0.5) * 1000.0;
        state.counters["frame_p99_ms"] = Percentile(game.frameSeconds, 0.99) * 1000.0;
        state.counters["update_p50_ms"] = Percentile(game.updateSeconds, 0.5) * 1000.0;
        state.counters["update_p99_ms"] = Percentile(game.updateSeconds, 0.99) * 1000.0;
        state.counters["level_load_ms"] = game.levelLoadSeconds * 1000.0;
    }
}
BENCHMARK(BM_HeaviestLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
