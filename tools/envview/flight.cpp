/*
 * Points the engine's camera at the demo world, then either renders a fixed list of named views
 * into PNG files or lets the user fly with SDL input. FlyAndShoot walks VIEWS, setting wireframe,
 * LOD factor, sky hour and a camera placed relative to the ground. It then renders and copies the
 * GL back buffer into a worldart image for WritePng. FlyInteractively runs an SDL loop: a
 * right-button drag steers, keys move the eye at a frame-rate-independent speed and change hour,
 * LOD, wireframe and render mode, and a left click raises the terrain under the cursor. Both read
 * engine->terrain and engine->sky.
 */
#include "tools/envview/flight.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "environment/sky.h"
#include "environment/terrain.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/gl_device.h"
#include "tools/worldart/image.h"

namespace envview {

namespace {

// One screenshot: a camera placed relative to the ground below eye and target, a sky hour, and
// whether the terrain is drawn in wireframe.
struct sVIEW {
    const char* name;
    float eyeX, eyeAbove, eyeZ;           // eye height above the ground
    float targetX, targetAbove, targetZ;  // target height above the ground
    float hour;
    bool wireframe;
};

// Each view's name becomes envview_<name>.png. terrain_lod and terrain share a camera and differ
// only in wireframe; sky_noon and sky_dusk differ only in hour (12 and 20.6).
const sVIEW VIEWS[] = {
    {"terrain_lod", 1000.0f, 300.0f, 60.0f, 1080.0f, 0.0f, 1100.0f, 12.0f, true},
    {"terrain", 1000.0f, 300.0f, 60.0f, 1080.0f, 0.0f, 1100.0f, 12.0f, false},
    {"sky_noon", 1150.0f, 30.0f, 1500.0f, 1550.0f, 250.0f, 450.0f, 12.0f, false},
    {"sky_dusk", 1150.0f, 30.0f, 1500.0f, 1550.0f, 250.0f, 450.0f, 20.6f, false},
    {"water", 560.0f, 60.0f, 1500.0f, 780.0f, 0.0f, 1130.0f, 10.5f, false},
    {"vegetation", 1260.0f, 5.0f, 1180.0f, 1300.0f, 1.0f, 1230.0f, 9.0f, false},
    {"flight_0", 200.0f, 160.0f, 1900.0f, 900.0f, 0.0f, 1000.0f, 15.5f, false},
    {"flight_1", 1800.0f, 260.0f, 1800.0f, 1400.0f, 0.0f, 700.0f, 17.0f, false},
};

float GroundAt(cTavik_TERRAIN* terrain, float x, float z) {
    const cLomar_VECTOR3 p(x, 0.0f, z);
    float height = 0.0f;
    // Clamps to 0, so over the lake basin and off the terrain the ground counts as height 0, the
    // demo world's water level.
    return terrain->GetHeight(&p, &height) ? std::max(height, 0.0f) : 0.0f;
}

void RenderFrames(cTavik_ENGINE* engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
    }
}

bool WriteBackBuffer(cTavik_ENGINE* engine, const std::string& path) {
    // Requires the engine's device to be a render::GlDevice, which the static_cast does not check.
    const std::vector<uint32_t> pixels = static_cast<render::GlDevice*>(engine->GetDevice())->ReadBackBuffer();
    worldart::Image image(engine->GetWidth(), engine->GetHeight());
    // Copies only as many pixels as both buffers hold.
    for (size_t i = 0; i < pixels.size() && i < image.pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        // Red, green and blue come from bits 16..23, 8..15 and 0..7; alpha is forced to 1, so the
        // top byte is ignored.
        image.pixels[i] = {float(p >> 16 & 255) / 255.0f, float(p >> 8 & 255) / 255.0f, float(p & 255) / 255.0f, 1.0f};
    }
    return worldart::WritePng(path, image);
}

}  // namespace

// engine->terrain and engine->sky must be set. The result is 1 when any screenshot failed to
// write, reported only after all views have been tried.
int FlyAndShoot(cTavik_ENGINE* engine, const std::string& out) {
    cTavik_TERRAIN* terrain = engine->terrain;
    cTavik_SKY* sky = engine->sky;
    cTavik_CAMERA* camera = engine->GetCamera();
    sky->SetTimeSpeed(0.0f);  // every view at its own hour
    int failures = 0;
    for (const sVIEW& view : VIEWS) {
        // The first call flips the mode; when what it returns differs from the wanted state, a
        // second call flips it again.
        if (terrain->ToggleWireframe() != view.wireframe) terrain->ToggleWireframe();
        // Wireframe views use LOD factor 2.0, the others 1.15.
        terrain->SetLodFactor(view.wireframe ? 2.0f : 1.15f);
        sky->SetHour(view.hour);
        // Eye and target heights are the ground plus their offsets: the terrain view puts the eye
        // 300 above the ground at 1000, 60.
        camera->SetPositionXYZ(view.eyeX, GroundAt(terrain, view.eyeX, view.eyeZ) + view.eyeAbove, view.eyeZ);
        camera->LookAtXYZ(view.targetX, GroundAt(terrain, view.targetX, view.targetZ) + view.targetAbove, view.targetZ);
        RenderFrames(engine, 3);
        const std::string path = out + "/envview_" + view.name + ".png";
        if (!WriteBackBuffer(engine, path)) {
            std::fprintf(stderr, "envview: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// Runs until the window closes or Escape is pressed, and always returns 0.
int FlyInteractively(cTavik_ENGINE* engine) {
    cTavik_TERRAIN* terrain = engine->terrain;
    cTavik_SKY* sky = engine->sky;
    cTavik_CAMERA* camera = engine->GetCamera();
    // Starts 120 above the ground at x 1000, z 300, looking along yaw 0 with a slight downward
    // pitch.
    cLomar_VECTOR3 eye(1000.0f, GroundAt(terrain, 1000.0f, 300.0f) + 120.0f, 300.0f);
    float yaw = 0.0f, pitch = -0.2f;
    sky->SetTimeSpeed(60.0f);
    bool running = true;
    Uint32 last = SDL_GetTicks();
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            // Only drags with the right button held steer, at 0.005 radians a pixel.
            if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_RMASK)) {
                yaw += float(event.motion.xrel) * 0.005f;
                // Pitch stays within ±1.5 radians, short of straight up or down, so forward keeps
                // a horizontal part.
                pitch = std::clamp(pitch - float(event.motion.yrel) * 0.005f, -1.5f, 1.5f);
            }
            if (event.type != SDL_KEYDOWN) continue;
            switch (event.key.keysym.sym) {
            case SDLK_ESCAPE:
                running = false;
                break;
            case SDLK_1:
                // Keys 1 and 2 move the sky by half an hour.
                sky->SetHour(sky->GetHour() - 0.5f);
                break;
            case SDLK_2:
                sky->SetHour(sky->GetHour() + 0.5f);
                break;
            case SDLK_3:
                // The LOD factor moves in steps of 0.25 and never drops below 0.
                terrain->SetLodFactor(std::max(terrain->GetLodFactor() - 0.25f, 0.0f));
                break;
            case SDLK_4:
                terrain->SetLodFactor(terrain->GetLodFactor() + 0.25f);
                break;
            case SDLK_f:
                terrain->ToggleWireframe();
                break;
            case SDLK_r:
                // Cycles through render modes 0 to 3.
                terrain->SetRenderMode((terrain->GetRenderMode() + 1) % 4);
                break;
            default:
                break;
            }
        }
        const Uint32 now = SDL_GetTicks();
        // 200 world units a second: a 16 ms frame moves 3.2 units.
        const float step = float(now - last) / 1000.0f * 200.0f;
        last = now;
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        // At yaw 0 and pitch 0, forward is +z and right is +x; right always stays horizontal.
        const cLomar_VECTOR3 forward(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        const cLomar_VECTOR3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
        if (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) eye += forward * step;
        if (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) eye -= forward * step;
        if (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) eye += right * step;
        if (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) eye -= right * step;
        if (keys[SDL_SCANCODE_E]) eye.y += step;
        if (keys[SDL_SCANCODE_Q]) eye.y -= step;
        // Keeps the eye at least 2 above the ground, or above 0 over water and off the terrain.
        eye.y = std::max(eye.y, GroundAt(terrain, eye.x, eye.z) + 2.0f);
        camera->SetPosition(eye);
        // Looks one unit along forward.
        camera->LookAtXYZ(eye.x + forward.x, eye.y + forward.y, eye.z + forward.z);
        int mouseX, mouseY;
        if (SDL_GetMouseState(&mouseX, &mouseY) & SDL_BUTTON_LMASK) {
            // Updates first so that the unprojection uses the camera just placed.
            camera->Update();
            const cLomar_VECTOR3 screen(float(mouseX), float(mouseY), 1.0f);
            cLomar_VECTOR3 world, hit;
            camera->Unproject(&screen, &world);
            // Stretches the eye-to-cursor direction 10000 times into a segment long enough to
            // reach the terrain.
            const cLomar_VECTOR3 delta = (world - eye) * 10000.0f;
            // Holding Shift lowers the ground instead of raising it.
            const float sign = (SDL_GetModState() & KMOD_SHIFT) ? -1.0f : 1.0f;
            // Raises by 40 units a second within radius 60: a 16 ms frame adds 0.64.
            if (terrain->IntersectSegment(&eye, &delta, &hit, nullptr))
                terrain->BrushRaise(&hit, sign * 40.0f * step / 200.0f, 60.0f);
        }
        RenderFrames(engine, 1);
    }
    return 0;
}

}  // namespace envview
