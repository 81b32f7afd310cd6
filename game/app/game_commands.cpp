// The commands the game GUI passes on: the world choice and the level editor's.
#include <cstring>

#include "game/app/game.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"

namespace {
constexpr int TWIN_EXTENSION_LENGTH = 3;
}  // namespace

bool cGAME::OnCommand(int id, void* data, int extra) {
    static_cast<void>(extra);
    if (id >= CMD_WORLD_1 && id < CMD_WORLD_1 + WORLD_COUNT) {
        chosenStartLevel = WorldStartLevel(id - CMD_WORLD_1);
        RequestState(STATE_PLAY, false);
        return true;
    }
    switch (id) {
    case CMD_EDITOR_ELEMENT:
        if (world != nullptr) world->SetCurrentElementType(static_cast<int>(reinterpret_cast<intptr_t>(data)));
        break;
    case CMD_EDITOR_MOUSE:
        if (world != nullptr) world->HandleEditorMouse();
        break;
    case CMD_EDITOR_SAVE:
        SaveLevelWithTwin();
        break;
    case CMD_EDITOR_LOAD_FILE:
        if (data != nullptr && world != nullptr) {
            SetLevelFileName(static_cast<const char*>(data));
            world->LoadLevelFile(levelFileName);
            ShowLevelFileName();
        }
        break;
    case CMD_EDITOR_SAVE_FILE:
        if (data != nullptr) {
            SetLevelFileName(static_cast<const char*>(data));
            SaveLevelWithTwin();
            ShowLevelFileName();
        }
        break;
    case CMD_EDITOR_PLAY:
        if (world != nullptr) world->SaveLevelFile(levelFileName);
        customLevel = true;
        chosenStartLevel = 0;
        if (gameGui != nullptr) gameGui->SetLayer(LAYER_NONE);
        RequestState(STATE_PLAY, false);
        break;
    default:
        break;
    }
    return true;
}

// Saves under the level file name and, when that ends in a three-letter extension, under the same
// name with the extension "lvl" (a ".dat" file gets its ".lvl" twin).
bool cGAME::SaveLevelWithTwin() {
    if (world == nullptr || !world->SaveLevelFile(levelFileName)) return false;
    const size_t length = std::strlen(levelFileName);
    if (length <= TWIN_EXTENSION_LENGTH + 1 || levelFileName[length - TWIN_EXTENSION_LENGTH - 1] != '.') return true;
    char twin[FILE_NAME_SIZE];
    std::memcpy(twin, levelFileName, length + 1);
    std::memcpy(twin + length - TWIN_EXTENSION_LENGTH, "lvl", TWIN_EXTENSION_LENGTH);
    return world->SaveLevelFile(twin);
}
