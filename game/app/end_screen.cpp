/*
 * Plays the end sequence one frame per Update call. The constructor loads both pictures as
 * materials. Update runs the lead-in through UpdateFade, then queues the current picture with a
 * slide and blend taken from its own timer, reads the skip and abort keys, and moves on to the
 * next picture when the timer reaches GO_END. Release deletes the materials.
 */
#include "game/app/end_screen.h"

#include <cfloat>

#include "foundation/app/input_codes.h"
#include "foundation/base/color.h"
#include "foundation/base/scalar.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

namespace {

constexpr char PICTURE_NAMES[2][32] = {"endscreen1", "endscreen2"};
constexpr int DEFAULT_PATTERN_SOLID = 0;
constexpr uint32_t TRANSPARENT_BLACK = 0x00000000u;
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;

uint32_t BlendWhite(float t) {
    cLomar_COLOR color;
    color.Blend(TRANSPARENT_BLACK, OPAQUE_WHITE, t);
    return color.argb;
}

}  // namespace

cEND_SCREEN::cEND_SCREEN(tINPUT_READER input) : input(input) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    for (int i = 0; i < 2; ++i) {
        // Without an engine, or when a texture fails to load, the slot keeps -1, and Release skips
        // it.
        const int texture =
            engine != nullptr ? engine->LoadTexture(PICTURE_NAMES[i], TEXFLAG_SINGLE_LEVEL | TEXFLAG_CLAMP) : -1;
        materials[i] = texture >= 0 ? engine->CreateMaterialFromTexture(DEFAULT_PATTERN_SOLID, texture) : -1;
    }
}

bool cEND_SCREEN::UpdateFade() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    // On the first lead-in frame each material is queued once, then leadIn is made non-zero so
    // this branch never runs again.
    if (leadIn == 0.0f) {
        for (int material : materials) {
            engine->QueueScreenQuad(material, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        }
        leadIn = FLT_EPSILON;
        return true;
    }
    if (leadIn < LEAD_IN) {
        // leadIn is moved toward LEAD_IN by the frame time; until it gets there, Update returns
        // before drawing anything.
        Approach(leadIn, LEAD_IN, engine->GetFrameTime());
        return true;
    }
    return false;
}

bool cEND_SCREEN::Update() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine == nullptr || picture >= 2) {
        return false;
    }
    const float width = static_cast<float>(engine->GetWidth());
    const float height = static_cast<float>(engine->GetHeight());
    if (UpdateFade()) {
        return true;
    }
    // A skip during the hold jumps straight to the exit slide. A skip during the slide-in stays
    // set and takes effect once COME_IN is reached. A skip during the exit changes nothing.
    if (skip && time >= COME_IN && time <= STAY_END) {
        time = STAY_END;
    }
    lastColor = OPAQUE_WHITE;
    lastY = 0.0f;
    if (time < COME_IN) {
        lastColor = BlendWhite(time / COME_IN);
        // Slide-in example: at time 0.15 with height 600, lastY = 600 - 600 * 0.15 / 0.3 = 300,
        // and the blend factor is 0.5.
        lastY = height - height * time / COME_IN;
    } else if (time > STAY_END) {
        lastColor = BlendWhite((GO_END - time) / 0.5f);
        // During the exit, (GO_END - time) / 0.5 falls from 1 to 0. At time 160.55 with height
        // 600, lastY = 0.5 * 600 - 600 = -300.
        lastY = (GO_END - time) * height / 0.5f - height;
    }
    engine->QueueScreenQuad(materials[picture], 0.0f, lastY, width, height, lastColor);
    Approach(time, GO_END, engine->GetFrameTime());
    ReadInput();
    // abort is checked only when a picture finishes, so Escape first lets the current picture
    // complete its exit. Once picture reaches 2, every later call returns false at the top.
    if (time >= GO_END) {
        ++picture;
        if (picture == 2 || abort) {
            return false;
        }
        time = 0.0f;
        skip = false;
    }
    return true;
}

void cEND_SCREEN::ReadInput() {
    for (int code : {KEY_SPACE, KEY_RETURN, MOUSE_BUTTON0, MOUSE_BUTTON1, MOUSE_BUTTON2}) {
        if (input(code) != 0) {
            skip = true;
        }
    }
    if (input(KEY_ESCAPE) != 0) {
        skip = true;
        abort = true;
    }
}

void cEND_SCREEN::Release() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    // Each slot is reset to -1 whether or not it was deleted, so a second Release deletes nothing.
    for (int& material : materials) {
        if (engine != nullptr && material >= 0) {
            engine->DeleteMaterial(material);
        }
        material = -1;
    }
}
