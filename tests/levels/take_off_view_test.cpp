// What the follow camera shows from the take-off of every jump of the first world's routes: across a
// gap, background (the sky, or ground far below) between the edge of the top the hero stands on and
// the edge of the next top ahead; at a step up with no gap, only the higher top's side. The routes are
// played through the world; at each jump the camera is placed where the follow camera settles behind
// a hero facing the jump. Pictures for a person to look at, in the scratch folder: take_off_LLL_N.png
// as the player sees it, and take_off_LLL_N_checked.png with the pixels checked across gaps
// (background green, anything else red) and at steps (background magenta, anything else blue).
#include "tests/levels/route_pilot.h"
#include "tests/levels/world_on_screen.h"

#include "game/app/level_rules.h"
#include "game/world/camera_controller.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/mesh_instance.h"
#include "tools/worldart/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint32_t>;

constexpr int WIDTH = WorldOnScreen::WIDTH, HEIGHT = WorldOnScreen::HEIGHT;  // pixels
constexpr float DT = 0.05f;                                                  // seconds per update
constexpr float MIN_GAP = 0.5f;     // units: a narrower gap the hero's reach of 0.2 at both edges spans
constexpr float MIN_STEP = 0.25f;   // units: a higher top ahead with no gap is a step from this rise
constexpr float ADJACENT = 0.02f;   // units: tops this close along a line meet
constexpr float FAR_BELOW = 1.0f;   // units: ground this far below the take-off is background
constexpr float MARCH = 0.005f;     // units: the walk along a line on the ground
constexpr float SIDE_REACH = 1.0f;  // units: lines are taken this far to either side of the hero
constexpr float SIDE_STEP = 0.25f;  // units between two lines
constexpr int FAR_MARGIN = 2;       // pixels under the far edge left out (its rim)
constexpr int NEAR_SEARCH = 40;     // pixels past the near edge's line that its bevel may reach down
constexpr int MIN_BACKGROUND = 3;   // background pixels that a line across a gap shows at least
constexpr float DEGREES_PER_RADIAN = 57.29578f;

std::string ReadRoute(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.route", level);
    std::ifstream input(fs::path(std::getenv("TEST_SOURCE_DIR")) / "data" / "levels" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// One line on the ground parallel to the jump, from beside the hero: where the top it starts on
// ends, and the next top ahead (higher than FAR_BELOW under the start).
struct GroundLine {
    float side = 0.0f;                     // units to the right of the hero (negative: left)
    sELEMENT_INSTANCE* nearTop = nullptr;  // the top the line starts on
    bool ahead = false;                    // a next top was found
    cLomar_VECTOR3 nearEdge, farEdge;      // on the tops' planes, at their edges
    float gap = 0.0f;                      // units between the two edges
    float rise = 0.0f;                     // next top - starting top
};

struct Point {
    float x, y;  // pixels
};

enum class eAhead { GAP, STEP, OTHER };

eAhead Classify(const GroundLine& line) {
    if (!line.ahead) return eAhead::OTHER;
    if (line.gap >= MIN_GAP) return eAhead::GAP;
    if (line.gap < ADJACENT && line.rise >= MIN_STEP) return eAhead::STEP;
    return eAhead::OTHER;
}

// Four pictures of one moment from the same camera: as the player sees it; only the ground; only
// the ground without the tops the lines start on; and without any ground at the way's height, so
// that what is left is background.
struct Views {
    Pixels seen, ground, withoutNear, bare;
};

class TakeOffView : public WorldOnScreen {
protected:
    void SetUp() override {
        WorldOnScreen::SetUp();
        if (HasFatalFailure()) return;
        if (world->GetEditorGrid() != nullptr) world->GetEditorGrid()->SetVisible(false);
    }

    // Plays the level's route; every `jump` is looked at from its take-off.
    void PlayLevel(int level) {
        SCOPED_TRACE("route of level " + std::to_string(level));
        std::vector<route::sCOMMAND> commands;
        std::string error;
        ASSERT_TRUE(route::ParseRoute(ReadRoute(level), commands, error)) << error;
        const float limit = static_cast<float>(TimeLimitSeconds(level));
        world->StartLevel(level, limit);
        cROUTE_PILOT pilot(*world, commands);
        int jump = 0;
        for (float seconds = 0.0f; !world->IsLevelComplete() && seconds < limit; seconds += DT) {
            int flags = 0;
            float analogTurn = 0.0f;
            pilot.Steer(DT, flags, analogTurn);
            const route::sCOMMAND* command = pilot.Current();
            if ((flags & INPUT_JUMP) != 0 && command != nullptr && command->verb == route::eVerb::JUMP) {
                LookAtTakeOff(level, ++jump, *command);
            }
            engine->animationStep = DT;
            engine->ClearBillboards();
            world->Update(DT, flags, analogTurn);
        }
        EXPECT_TRUE(world->IsLevelComplete());
    }

    // The follow camera settled behind the hero facing the point: a step of a whole second closes
    // the camera's lag and its tilt at once.
    void SettleCamera(float x, float z) {
        cPLAYER& player = *world->GetPlayer();
        const cLomar_VECTOR3 p = player.GetPosition();
        player.SetHeading(std::atan2(x - p.x, z - p.z) * DEGREES_PER_RADIAN);
        engine->animationStep = 1.0f;
        cCAMERA_CONTROLLER& camera = *world->GetCameraController();
        camera.ResetIdleTimer();
        camera.Update(player, world->GetEditorCursor(), *world->GetLevel());
        camera.ResetIdleTimer();
        engine->animationStep = 0.0f;
        engine->GetCamera()->Update();
        world->GetLevel()->UpdateVisibility(engine->GetCamera(), 60.0f, false);
    }

    // The line `side` units to the right of the hero along the unit direction (dx, dz), up to
    // `length` along.
    GroundLine Walk(const cLomar_VECTOR3& from, float dx, float dz, float side, float length) {
        cLEVEL& level = *world->GetLevel();
        const float y = world->GetPlayer()->GetGroundHeight();
        auto pointAt = [&](float s, float height) {
            return cLomar_VECTOR3(from.x + dx * s + dz * side, height, from.z + dz * s - dx * side);
        };
        // The highest top under the point (no top ahead is 3 units above the take-off).
        auto topAt = [&](float s) { return level.FindGround(pointAt(s, y + 3.0f), 0.0f); };
        auto onStart = [&](const sELEMENT_INSTANCE* top) {
            return top != nullptr && std::fabs(top->position.y - y) <= 0.01f;
        };
        GroundLine line;
        line.side = side;
        if (!onStart(topAt(0.0f))) return line;
        line.nearTop = topAt(0.0f);
        float s = 0.0f;
        while (onStart(topAt(s + MARCH))) {
            s += MARCH;
            if (s > length) return line;
        }
        line.nearEdge = pointAt(s, y);
        for (float ahead = s + MARCH; ahead <= length; ahead += MARCH) {
            const sELEMENT_INSTANCE* top = topAt(ahead);
            if (top == nullptr || top->position.y < y - FAR_BELOW) continue;
            line.ahead = true;
            line.farEdge = pointAt(ahead, top->position.y);
            line.gap = ahead - s - MARCH;
            line.rise = top->position.y - y;
            break;
        }
        return line;
    }

    // Hides a scene object until `ShowHidden`.
    void Hide(cTavik_SCENE_OBJECT* object) {
        if (object == nullptr || (object->GetFlags() & SOFLAG_VISIBLE) == 0) return;
        object->SetVisible(false);
        hidden.push_back(object);
    }
    void ShowHidden() {
        for (cTavik_SCENE_OBJECT* object : hidden) object->SetVisible(true);
        hidden.clear();
    }
    // Hides the models of the elements for which `hide` is true.
    template <typename Predicate>
    void HideModels(Predicate hide) {
        cLEVEL& level = *world->GetLevel();
        for (uint32_t i = 0; i < level.GetInstanceCount(); ++i) {
            sELEMENT_INSTANCE& element = level.GetInstance(static_cast<int>(i));
            if (!element.disabled && hide(element)) Hide(element.model);
        }
    }
    // Hides the hero, and every element's shadow and effect.
    void HideHeroShadowsAndEffects() {
        Hide(world->GetPlayer()->GetModel());
        Hide(world->GetPlayer()->GetShadow());
        cLEVEL& level = *world->GetLevel();
        for (uint32_t i = 0; i < level.GetInstanceCount(); ++i) {
            sELEMENT_INSTANCE& element = level.GetInstance(static_cast<int>(i));
            Hide(element.shadow);
            Hide(element.effect);
        }
    }

    Views DrawViews(const std::vector<GroundLine>& lines, float y) {
        Views views;
        views.seen = Draw();
        engine->DeleteParticleEffects();  // a pickup's stars, say: no ground
        HideHeroShadowsAndEffects();
        HideModels([](const sELEMENT_INSTANCE& element) { return !element.type->HasGround(); });
        views.ground = Draw();
        for (const GroundLine& line : lines) Hide(line.nearTop->model);
        views.withoutNear = Draw();
        HideModels([y](const sELEMENT_INSTANCE& element) { return element.position.y >= y - FAR_BELOW; });
        views.bare = Draw();
        ShowHidden();
        return views;
    }

    Point Screen(const cLomar_VECTOR3& p) {
        float out[4];
        engine->GetCamera()->Project(&p, out);
        return {out[0], out[1]};
    }

    // Walks the pixels on the line through the two edges on screen, from just under the far edge
    // down to the first pixel of the top the line starts on (its edge may be bevelled below its
    // plane); counts those that show background and marks every pixel looked at.
    int CountBackground(const GroundLine& line, const Views& views, eAhead ahead, worldart::Image* checked) {
        const Point a = Screen(line.nearEdge), b = Screen(line.farEdge);
        const int last = static_cast<int>(std::floor(a.y)) + NEAR_SEARCH;
        int background = 0;
        for (int y = static_cast<int>(std::ceil(b.y)) + FAR_MARGIN; y <= last; ++y) {
            const float t = (static_cast<float>(y) - a.y) / (b.y - a.y);
            const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t));
            if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) break;
            const size_t i = static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x);
            if (Differs(views.ground[i], views.withoutNear[i])) break;
            const bool open = !Differs(views.ground[i], views.bare[i]);
            background += open ? 1 : 0;
            const bool gap = ahead == eAhead::GAP;
            checked->At(x, y) = open ? (gap ? worldart::Color{0, 1, 0, 1} : worldart::Color{1, 0, 1, 1})
                                     : (gap ? worldart::Color{1, 0, 0, 1} : worldart::Color{0, 0.3f, 1, 1});
        }
        return background;
    }

    void LookAtTakeOff(int level, int jump, const route::sCOMMAND& command) {
        char name[48];
        std::snprintf(name, sizeof name, "take_off_%03d_%d", level, jump);
        SCOPED_TRACE(name);
        cPLAYER& player = *world->GetPlayer();
        const float heading = player.GetHeading();
        SettleCamera(command.x, command.z);
        const cLomar_VECTOR3 from = player.GetPosition();
        const float dx = command.x - from.x, dz = command.z - from.z, length = std::hypot(dx, dz);
        std::vector<GroundLine> lines;
        for (float side = -SIDE_REACH; side <= SIDE_REACH + 0.001f; side += SIDE_STEP) {
            GroundLine line = Walk(from, dx / length, dz / length, side, length + 2.0f);
            // A lower top ahead that the near edge hides leaves nothing between the edges to look at.
            const bool apart = line.ahead && Screen(line.farEdge).y < Screen(line.nearEdge).y - 1.0f;
            if (apart && Classify(line) != eAhead::OTHER) lines.push_back(line);
        }
        const Views views = DrawViews(lines, from.y);
        player.SetHeading(heading);

        worldart::Image picture(WIDTH, HEIGHT);
        for (size_t i = 0; i < views.seen.size(); ++i) {
            const uint32_t p = views.seen[i];
            picture.pixels[i] = {float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255, 1};
        }
        EXPECT_TRUE(worldart::WritePng(std::string(name) + ".png", picture));
        int gapLines = 0, stepLines = 0, fewest = 0;
        for (const GroundLine& line : lines) {
            const eAhead ahead = Classify(line);
            const int background = CountBackground(line, views, ahead, &picture);
            if (ahead == eAhead::GAP) {
                fewest = gapLines++ == 0 ? background : std::min(fewest, background);
                EXPECT_GE(background, MIN_BACKGROUND) << "across the gap " << line.side << " to the side";
            } else {
                ++stepLines;
                EXPECT_EQ(background, 0) << "under the step " << line.side << " to the side";
            }
        }
        EXPECT_TRUE(worldart::WritePng(std::string(name) + "_checked.png", picture));
        std::printf(
            "%s from (%.2f, %.2f, %.2f): %d lines across a gap (background pixels at least %d), %d at a step;"
            " pictures in %s\n",
            name, static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(from.z), gapLines,
            fewest, stepLines, fs::absolute(name).parent_path().c_str());
        gapJumps += gapLines > 0 ? 1 : 0;
        stepJumps += stepLines > 0 ? 1 : 0;
    }

    std::vector<cTavik_SCENE_OBJECT*> hidden;
    int gapJumps = 0, stepJumps = 0;
};

TEST_F(TakeOffView, GapsShowTheVoidAndStepsTheirSide) {
    for (int level : {0, 1, 2}) PlayLevel(level);
    EXPECT_GT(gapJumps, 0);
    EXPECT_GT(stepJumps, 0);
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

}  // namespace
