// The program `game`. "game --editor" starts in the level editor.
#include <cstring>

#include "foundation/app/application.h"
#include "game/app/game.h"
#include "game/app/game_icon.h"
#include "game/app/game_world.h"
#include "graphics/engine/engine_service.h"

// "--editor" may appear at any position after the program name. The game object, world factory,
// icon and graphics engine are all set up before ApplicationMain takes over.
int main(int argc, char** argv) {
    static cGAME game;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--editor") == 0) game.RequestEditorAtStart();
    }
    game.SetWorldFactory(&MakeGameWorld);
    RegisterGameIcon(cGAME::ICON_ID);
    RegisterGraphicsEngine();
    return ApplicationMain(nullptr, nullptr, nullptr, 0);
}
