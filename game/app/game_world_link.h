/*
 * Adapts cWORLD to iGAME_WORLD: the link owns the world, forwards most calls unchanged, converts
 * integer time limits to float, and guards level calls with HasLevel so they do nothing or return
 * false without a level. It also acts as the level's editor listener and relays each picked
 * element type to the callback and context given through SetElementPicked, which stay null until
 * that call.
 */
#pragma once
// The game's world behind the interface the game uses.
#include <memory>

#include "game/app/game_world.h"
#include "game/world/world.h"
#include "graphics/engine/camera.h"

class cTavik_ENGINE;

// Private inheritance keeps the listener role out of the public interface; StartEditor hands this
// to the level as its listener.
class cWORLD_LINK final : public iGAME_WORLD, private cEDITOR_LISTENER {
public:
    cWORLD* GetWorld() const { return world.get(); }
    explicit cWORLD_LINK(cTavik_ENGINE* engine) : world(std::make_unique<cWORLD>(engine)) {}

    bool Init() override { return world->Init(); }
    void Release() override { world->Release(); }
    void ShowTitleLevel(int level) override { world->ShowTitleLevel(level); }
    void StartLevel(int level, int limit) override { world->StartLevel(level, static_cast<float>(limit)); }
    void StartLevelFile(const char* name, int limit) override {
        world->StartLevelFile(name, static_cast<float>(limit));
    }
    // The mode is set before the level is fetched; the listener is registered even if loading then
    // fails.
    bool StartEditor(const char* name) override {
        world->SetMode(WORLD_EDITOR);
        cLEVEL* level = world->GetLevel();
        if (level == nullptr) return false;
        level->SetEditorListener(this);
        return level->LoadLevelFile(name);
    }
    bool Update(float seconds, int flags, float turn) override { return world->Update(seconds, flags, turn); }
    bool IsPlayerDead() override { return world->IsPlayerDead(); }
    bool IsLevelComplete() override { return world->IsLevelComplete(); }
    int GetPlayerLives() override { return world->GetPlayerLives(); }
    void SetPlayerLives(int lives) override { world->SetPlayerLives(lives); }
    int GetBonusTotal(int kind) override { return world->GetBonusTotal(kind); }
    int GetBonusCollected(int kind) override { return world->GetBonusCollected(kind); }
    int GetTimeLeft() override { return world->GetTimeLeft(); }
    bool HasLevel() override { return world->GetLevel() != nullptr; }
    // With no level, && returns false before GetLevel's null result is used.
    bool LoadLevelFile(const char* name) override { return HasLevel() && world->GetLevel()->LoadLevelFile(name); }
    bool SaveLevelFile(const char* name) override { return HasLevel() && world->GetLevel()->SaveLevelFile(name); }
    // Recounts the level first, then copies the three totals; without a level, counts is left
    // unchanged.
    void CountBonuses(int counts[3]) override {
        if (!HasLevel()) return;
        world->GetLevel()->CountBonuses();
        for (int k = 0; k < 3; ++k) counts[k] = world->GetLevel()->GetBonusTotal(k);
    }
    void ResetRayTests() override {
        if (HasLevel()) world->GetLevel()->rayTests = 0;
    }
    void UpdateVisibility(cTavik_CAMERA* camera, float distance, bool editor) override {
        if (HasLevel()) world->GetLevel()->UpdateVisibility(camera, distance, editor);
    }
    void SetCurrentElementType(int type) override {
        // Types outside 0..GetTypeCount()-1 are ignored; the negative test comes first, so the
        // unsigned cast cannot wrap.
        if (HasLevel() && type >= 0 && static_cast<uint32_t>(type) < world->GetLevel()->GetTypeCount()) {
            world->GetLevel()->SetCurrentType(type);
        }
    }
    void HandleEditorMouse() override { world->HandleEditorMouse(); }
    void HandleEditorKeys() override { world->HandleEditorKeys(); }
    void SetElementPicked(void (*function)(void*, int), void* context) override {
        picked = function;
        pickedContext = context;
    }
    std::vector<std::string> GetElementTypeNames() override {
        std::vector<std::string> names;
        // HasLevel is tested on every pass, so having no level gives an empty list.
        for (uint32_t i = 0; HasLevel() && i < world->GetLevel()->GetTypeCount(); ++i) {
            names.emplace_back(world->GetLevel()->GetType(static_cast<int>(i)).GetName());
        }
        return names;
    }

private:
    // Called by the level's editor; a pick made before SetElementPicked is dropped.
    void SelectEditorElement(int typeIndex) override {
        if (picked != nullptr) picked(pickedContext, typeIndex);
    }

    // Made in the constructor; the forwarding methods use it with no null check.
    std::unique_ptr<cWORLD> world;
    // Plain callback and context, stored as given; the link does not own the context.
    void (*picked)(void*, int) = nullptr;
    void* pickedContext = nullptr;
};
