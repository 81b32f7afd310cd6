// Every element type of the world drawn over bright snow, near and far, from the follow camera.
// Around an element only its own model and the round blob of its shadow may change the ground:
// the rest of the shadow quad's square stays ground at every distance (the shadow texture's small
// mip levels must not spread the blob over the square). The enemies and pickups, seen from four
// sides, have rounded outlines: none fills its bounding box like a rectangle (a flat part that
// stands out of a body, as the beetle's wing seam once did, shows as a dark box from low views).
// Contact sheets of what was drawn, for a person to look at: elements_near.png and
// elements_far.png in the scratch folder.
#include "tests/levels/world_on_screen.h"

#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "tools/worldart/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = WorldOnScreen::WIDTH, HEIGHT = WorldOnScreen::HEIGHT;  // pixels
constexpr float SHADOW_HALF = 1.2f;                      // the element shadow quad's half side, units
constexpr int CELL_W = 200, CELL_H = 150, COLUMNS = 10;  // contact sheet cells, pixels

using Pixels = std::vector<uint32_t>;

struct Point {
    float x, y;
};

// Inside a convex polygon given in order (either winding).
bool Inside(const std::vector<Point>& polygon, float x, float y) {
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) return false;
        if (s != 0) sign = s;
    }
    return true;
}

// The follow camera behind a hero at the origin: 6.5 back and 4.625 up, looking at a point 1.625
// above the hero's feet. An element stands `at` units ahead of the hero.
struct View {
    const char* name;
    float at;
    int zoom;  // of its contact sheet
};
// The enemies and pickups: round things, looked at from four sides.
bool IsCreatureOrPickup(int kind) {
    switch (kind) {
    case ELEMENT_BONUS:
    case ELEMENT_ENEMY:
    case ELEMENT_SAVEPOINT:
    case ELEMENT_EXTRALIFE:
    case ELEMENT_ELEVATORENEMY:
    case ELEMENT_ENEMY_WL:
    case ELEMENT_ENEMY_SHOOT:
    case ELEMENT_BULLET:
    case ELEMENT_ENEMY_HEDGEHOG:
        return true;
    default:
        return false;
    }
}

constexpr View VIEWS[] = {{"near", 6.0f, 2}, {"far", 30.0f, 4}};

// The pixels where `drawn` differs from `ground`, and their bounding box.
class Mask {
public:
    Mask(const Pixels& ground, const Pixels& drawn) : set(ground.size()) {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const size_t i = static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x);
                if (!WorldOnScreen::Differs(drawn[i], ground[i])) continue;
                set[i] = true;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT &&
               set[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)];
    }
    // How much the outline looks like a box: for each corner of the bounding box, the smaller of
    // the shares of its two edges (a row and a column of the box) that the outline covers; the
    // largest over the corners. A rectangle covers two edges meeting at a corner wholly (1); a
    // rounded outline touches each edge of its box over a short stretch only.
    // Outlines under 6 pixels either way are too coarse to tell and give 0.
    float BoxCorner() const {
        if (right - left < 5 || bottom - top < 5) return 0.0f;
        auto row = [&](int y) {
            int n = 0;
            for (int x = left; x <= right; ++x) n += At(x, y) ? 1 : 0;
            return static_cast<float>(n) / static_cast<float>(right - left + 1);
        };
        auto column = [&](int x) {
            int n = 0;
            for (int y = top; y <= bottom; ++y) n += At(x, y) ? 1 : 0;
            return static_cast<float>(n) / static_cast<float>(bottom - top + 1);
        };
        float most = 0.0f;
        for (int y : {top, bottom})
            for (int x : {left, right}) most = std::max(most, std::min(row(y), column(x)));
        return most;
    }

private:
    std::vector<bool> set;
    int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
};

class ElementSilhouette : public WorldOnScreen {
protected:
    void SetUp() override {
        WorldOnScreen::SetUp();
        if (HasFatalFailure()) return;
        // Only the ground and the element under test are drawn.
        if (world->GetPlayer()->GetModel() != nullptr) world->GetPlayer()->GetModel()->SetVisible(false);
        if (world->GetPlayer()->GetShadow() != nullptr) world->GetPlayer()->GetShadow()->SetVisible(false);
        if (world->GetEditorGrid() != nullptr) world->GetEditorGrid()->SetVisible(false);
        LaySnow();
    }

    // Bright snow with its top at y = 0 under every place an element stands.
    void LaySnow() {
        snow = engine->LoadMesh("gfx\\block_snow_6x6", 0);
        ASSERT_NE(snow, nullptr);
        bool baked = false;
        for (int i = -1; i < 10; ++i)
            for (int j = -2; j <= 2; ++j) {
                cTavik_MESH_INSTANCE* block = snow->CreateInstance();
                block->SetPositionXYZ(6.0f * static_cast<float>(i), 0.0f, 6.0f * static_cast<float>(j));
                if (!baked) baked = block->BakeLighting(false);
            }
    }

    Point Project(float x, float y, float z) {
        const cLomar_VECTOR3 p(x, y, z);
        float out[4];
        engine->GetCamera()->Project(&p, out);
        return {out[0], out[1]};
    }

    // Counts the pixels of the shadow quad's square that the element changed although they lie
    // neither on its model nor in the round blob of its shadow. The element stands at x = at.
    int BoxPixels(const Pixels& ground, const Mask& model, const Pixels& all, float at, float shadowY) {
        std::vector<Point> square, blob;
        for (const auto& c : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            square.push_back(Project(at + c.first * SHADOW_HALF, shadowY, c.second * SHADOW_HALF));
        // The blob fades out at the quad's inscribed circle; a little more for filtering.
        for (int i = 0; i < 48; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
            blob.push_back(Project(at + 1.08f * SHADOW_HALF * std::cos(a), shadowY, 1.08f * SHADOW_HALF * std::sin(a)));
        }
        auto nearModel = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (model.At(x + dx, y + dy)) return true;
            return false;
        };
        int boxed = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                if (!Inside(square, cx, cy) || Inside(blob, cx, cy)) continue;
                const size_t i = static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x);
                if (WorldOnScreen::Differs(all[i], ground[i]) && !nearModel(x, y)) ++boxed;
            }
        return boxed;
    }

    // Copies the picture around a point into a contact sheet cell, enlarged by `zoom`.
    static void Paste(const Pixels& pixels, Point centre, int zoom, int cell, worldart::Image* sheet) {
        const int x0 = static_cast<int>(centre.x) - CELL_W / (2 * zoom);
        const int y0 = static_cast<int>(centre.y) - CELL_H / (2 * zoom);
        for (int y = 0; y < CELL_H; ++y)
            for (int x = 0; x < CELL_W; ++x) {
                const int sx = std::clamp(x0 + x / zoom, 0, WIDTH - 1), sy = std::clamp(y0 + y / zoom, 0, HEIGHT - 1);
                const uint32_t p = pixels[static_cast<size_t>(sy) * WIDTH + static_cast<size_t>(sx)];
                sheet->At((cell % COLUMNS) * CELL_W + x, (cell / COLUMNS) * CELL_H + y) = {
                    float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255, 1};
            }
    }

    cTavik_MESH* snow = nullptr;
};

TEST_F(ElementSilhouette, NoElementShowsABoxNearOrFar) {
    cLEVEL* level = world->GetLevel();
    const int types = static_cast<int>(level->GetTypeCount());
    const int rows = (types + COLUMNS - 1) / COLUMNS;
    for (const View& view : VIEWS) {
        const float at = view.at;
        cTavik_CAMERA* camera = engine->GetCamera();
        camera->SetNear(1.0f);
        camera->SetFar(3500.0f);
        camera->SetDepthFactor(0.4f);
        camera->SetPositionXYZ(-6.5f, 4.625f, 0.0f);
        camera->LookAtXYZ(0.0f, 1.625f, 0.0f);
        camera->Update();
        const Pixels ground = Draw();
        worldart::Image sheet(COLUMNS * CELL_W, rows * CELL_H);
        for (int t = 0; t < types; ++t) {
            sELEMENT_TYPE& type = level->GetType(t);
            const int sides = IsCreatureOrPickup(type.GetKind()) ? 4 : 1;
            for (int side = 0; side < sides; ++side) {
                cTavik_SCENE_OBJECT* model = type.CreateMeshInstance(0);
                cTavik_SCENE_OBJECT* shadow = type.CreateShadowInstance();
                if (model == nullptr) break;
                // Placed as the level places it: the model raised by its offset, the shadow just
                // above the ground; an animated model shows the first frame of its first clip.
                model->SetLighting(type.UsesDynamicLight());
                model->Scale(type.GetScaling());
                model->SetRotationY(1.5707964f * static_cast<float>(side) + (sides == 1 ? 0.4f : 0.0f));
                model->SetPositionXYZ(at, type.GetVerticalOffset(), 0.0f);
                if (model->GetType() == SCENE_OBJECT_ANIMATED_INSTANCE)
                    static_cast<cTavik_ANIMATED_MESH_INSTANCE*>(model)->PlayAnimation(0, 0.0f, -1);
                if (shadow != nullptr) shadow->SetPositionXYZ(at, 0.01f, 0.0f);
                if (shadow != nullptr) shadow->SetVisible(false);
                const Mask alone(ground, Draw());
                if (shadow != nullptr) shadow->SetVisible(true);
                const Pixels all = Draw();
                const std::string what =
                    std::string(type.GetName()) + " " + view.name + " side " + std::to_string(side);
                EXPECT_EQ(BoxPixels(ground, alone, all, at, 0.01f), 0) << what;
                if (sides == 4) {
                    EXPECT_LT(alone.BoxCorner(), 0.75f) << what;
                }
                if (side == 0) Paste(all, Project(at, 0.5f, 0.0f), view.zoom, t, &sheet);
                delete shadow;
                delete model;
            }
        }
        const std::string file = std::string("elements_") + view.name + ".png";
        EXPECT_TRUE(worldart::WritePng(file, sheet));
        std::printf("element pictures written to %s\n", std::filesystem::absolute(file).c_str());
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

}  // namespace
