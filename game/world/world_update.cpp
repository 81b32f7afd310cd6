// The world's frame: the player against the elements, movers, landings, the clock and the camera.
#include <cmath>

#include "foundation/base/scalar.h"
#include "game/world/world.h"
#include "game/world/world_sound.h"
#include "graphics/engine/mesh_instance.h"

namespace {

constexpr float PLAYER_REACH = 0.2f;  // units the player's tests widen the elements by
constexpr int MAX_LIFTS = 1000;       // 0.1-unit lifts out of elements per frame (100 units)
constexpr float LIFT_STEP = 0.1f;
constexpr float JUMPER_SPEED = 14.0f;  // units per second
constexpr float MOVER_RETURN_SECONDS = 3.0f;
constexpr int SOUND_JUMPER = 2;

}  // namespace

bool cWORLD::Update(float dt, int flags, float analogTurn) {
    if (flags != 0) camera->ResetIdleTimer();
    const bool running = mode == WORLD_PLAY || mode == WORLD_TITLE;
    if (running) {
        UpdateGameplay(dt, flags, analogTurn);
        if (timeLeft >= 0.0f) timeLeft -= dt;
    }
    if (mode == WORLD_TITLE) player->SetHeading(90.0f);
    if (running) starsAndSnow->Update();
    if (mode == WORLD_EDITOR) level->UpdateEditorDisplay(dt);
    camera->Update(*player, editorCursor, *level);
    if (skyInstance != nullptr) {
        const cLomar_VECTOR3 at = player->GetPosition();
        skyInstance->SetPositionXYZ(at.x, -100.0f, at.z);
    }
    return true;
}

void cWORLD::UpdateGameplay(float dt, int flags, float analogTurn) {
    const cLomar_VECTOR3 before = player->GetPosition();
    sELEMENT_INSTANCE* ground = level->FindGround(before, PLAYER_REACH);
    bool onTop = false;
    if (ground != nullptr) {
        player->SetGround(ground->position.y, ground->type->friction);
        onTop = ground->position.y == before.y;
    } else {
        player->SetGround(-100000.0f, 10.0f);
    }
    level->Update(dt, mode, before);
    if (ground != nullptr) {
        if (onTop) player->Translate(ground->displacement);
        player->SetGround(ground->position.y, ground->type->friction);
    }
    player->Update(dt, mode, *level, flags, analogTurn, levelNumber);
    PushOut(before);
    CountDownMovers(dt);
    ReactToLanding(ground);
}

// Keeps the player out of solid elements: the horizontal move is undone, or the player bounces
// back when the old column is blocked as well; then it is lifted out of what still holds it.
void cWORLD::PushOut(const cLomar_VECTOR3& before) {
    const cLomar_VECTOR3 moved = player->GetPosition();
    if (level->FindContaining(moved, PLAYER_REACH) == nullptr) return;
    const cLomar_VECTOR3 upright(before.x, moved.y, before.z);
    if (level->FindContaining(upright, PLAYER_REACH) != nullptr) {
        player->SetPosition(before);
        player->Bounce(before);
    } else {
        player->SetPosition(upright);
    }
    for (int lift = 0; lift < MAX_LIFTS && level->FindContaining(player->GetPosition(), PLAYER_REACH) != nullptr;
         ++lift) {
        player->Translate(cLomar_VECTOR3(0.0f, LIFT_STEP, 0.0f));
    }
}

void cWORLD::CountDownMovers(float dt) {
    for (sELEMENT_INSTANCE* e = level->GetSector(SECTOR_MOVING).head; e != nullptr; e = e->next) {
        if (e->type->kind != ELEMENT_MOVER) continue;
        Approach(e->moverTimer, 0.0f, dt);
        if (e->moverTimer == 0.0f) e->direction = 1;
    }
}

void cWORLD::ReactToLanding(sELEMENT_INSTANCE* ground) {
    if (ground == nullptr || !player->IsGrounded()) return;
    if (std::fabs(ground->position.y - player->GetPosition().y) >= 0.1f) return;
    switch (ground->type->kind) {
    case ELEMENT_JUMPER:
        player->StopVertical();
        player->AddVelocity(cLomar_VECTOR3(0.0f, JUMPER_SPEED, 0.0f));
        PlayWorldSound(SOUND_JUMPER, player->GetPosition());
        break;
    case ELEMENT_EXIT:
        levelComplete = true;
        break;
    case ELEMENT_MOVER:
        ground->direction = 0;
        ground->moverTimer = MOVER_RETURN_SECONDS;
        break;
    default:
        break;
    }
}
