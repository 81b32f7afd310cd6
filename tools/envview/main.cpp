// envview ENVIRONMENT_FOLDER [--shots OUT_FOLDER]: builds the outdoor demo world from the
// generated environment files, saves it and loads it again, then either flies a fixed path and
// writes PNGs into OUT_FOLDER (headless), or opens a window to fly around:
//   arrows / W A S D move, Q and E down and up, mouse with the right button looks around,
//   1 / 2 hour back and on, 3 / 4 LOD factor down and up, F wireframe, R render mode,
//   left button raises the ground under the cursor (with Shift: lowers it), Escape quits.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "environment/sky.h"
#include "environment/terrain.h"
#include "graphics/engine/engine.h"
#include "platform/render/null_device.h"
#include "tools/envview/demo_world.h"
#include "tools/envview/flight.h"

namespace {

// The GL driver keeps allocations past its unloading; resident to the end of the process, they
// stay reachable for the leak checker of sanitized builds.
void KeepGlDriverResident() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

int main(int argc, char** argv) {
    const bool shots = argc == 4 && std::string(argv[2]) == "--shots";
    if (argc != 2 && !shots) {
        std::fprintf(stderr, "usage: envview ENVIRONMENT_FOLDER [--shots OUT_FOLDER]\n");
        return 2;
    }
    std::string out = shots ? argv[3] : "";
    if (shots && out[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd))) out = std::string(cwd) + "/" + out;
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "envview: no folder %s\n", argv[1]);
        return 1;
    }
    KeepGlDriverResident();
    render::SetNullRendering(false);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const int width = 800, height = 600;
    SDL_Window* window = SDL_CreateWindow("Environment viewer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | (shots ? SDL_WINDOW_HIDDEN : 0));
    cTavik_ENGINE* engine = window ? cTavik_ENGINE::Create(window, nullptr, false, width, height, 0, false) : nullptr;
    int result = 1;
    if (engine) {
        cTavik_TERRAIN* terrain = envview::BuildDemoWorld(engine);
        cTavik_SKY* sky = terrain ? envview::CreateDemoSky(engine) : nullptr;
        if (!terrain || !sky)
            std::fprintf(stderr, "envview: the demo world could not be built\n");
        else
            result = shots ? envview::FlyAndShoot(engine, out) : envview::FlyInteractively(engine);
        delete engine;
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}
