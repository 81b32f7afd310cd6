// Screenshots of the game's screens on llvmpipe at 800 x 600, written as PNGs to the build
// folder's "screenshots" for a person to look at; each also checks that the screen drew something.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/app/input_codes.h"
#include "game/app/end_screen.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/gui/edit_box.h"
#include "tests/game/game_harness.h"
#include "tests/online/loopback_score_server.h"

namespace game_test {
namespace {

// One step of a scripted tour: acts on the game and says when it is done.
using tSTEP = std::function<bool(cHARNESS_GAME&)>;

class cTOUR {
public:
    explicit cTOUR(std::vector<tSTEP> steps) : steps(std::move(steps)) {}
    bool operator()(cHARNESS_GAME& game, int) {
        if (index >= steps.size()) return false;
        if (steps[index](game)) ++index;
        return true;
    }
    bool Finished() const { return index == steps.size(); }
    size_t Done() const { return index; }

private:
    std::vector<tSTEP> steps;
    size_t index = 0;
};

tSTEP Send(int command) {
    return [command](cHARNESS_GAME& game) {
        GameHarness::Post(game, command);
        return true;
    };
}
// Waits this many frames, so the screen settles and the last frame shows it.
tSTEP Wait(int frames) {
    auto left = std::make_shared<int>(frames);
    return [left](cHARNESS_GAME&) { return --*left <= 0; };
}
tSTEP Shot(std::string name) {
    return [name = std::move(name)](cHARNESS_GAME&) {
        GameHarness::SaveScreenshot(name);
        return true;
    };
}
tSTEP Until(std::function<bool(cHARNESS_GAME&)> condition) { return condition; }
tSTEP Do(std::function<void(cHARNESS_GAME&)> action) {
    return [action](cHARNESS_GAME& game) {
        action(game);
        return true;
    };
}
tSTEP Type(const char16_t* text) {
    return Do([text](cHARNESS_GAME& game) {
        if (auto* box = dynamic_cast<cTavik_EDIT_BOX*>(game.GetGameGUI()->GetLayerControl(CTL_EDIT)))
            box->SetText(text);
    });
}

// True once the end screen's picture has come in and stood for a frame.
tSTEP EndPictureIn(int picture) {
    return [picture](cHARNESS_GAME& game) {
        const cEND_SCREEN* screen = game.GetEndScreen();
        return screen != nullptr && screen->GetPicture() == picture && screen->GetTime() >= 0.4f;
    };
}

using GameScreens = GameHarness;

TEST_F(GameScreens, TourOfTheScreens) {
    cScriptedScoreServer script;
    script.AddUser("hopper", "carrot7");
    cLoopbackScoreServer server(script, 120000);  // outlives a slow tour on a loaded machine
    world.timeLeft = 5000;
    sRUN_OPTIONS options;
    options.glDevice = true;
    options.frameSeconds = 1.0 / 20.0;  // the tally counts in game time: a third of the frames to draw
    options.configure = [&](cHARNESS_GAME& game) { game.SetScoreServer("127.0.0.1", server.GetPort()); };
    cTOUR tour({
        Wait(3),
        Send(CMD_START),
        Wait(2),
        Send(CMD_WORLD_1),
        Wait(3),
        Do([this](cHARNESS_GAME&) { world.complete = true; }),
        Until([](cHARNESS_GAME& game) { return game.GetTally().GetStep() == cLEVEL_TALLY::STEP_DONE; }),
        Wait(3),
        Shot("05_tally_end"),
        Send(CMD_NEXT_LEVEL),
        Wait(2),
        Do([this](cHARNESS_GAME&) { world.dead = true; }),
        Wait(3),
        Shot("06_final_score"),
        Send(CMD_ONLINE),
        Wait(2),
        Type(u"hopper"),
        Send(CMD_USER_OK),
        Wait(2),
        Type(u"carrot7"),
        Send(CMD_PASSWORD_OK),
        Until([](cHARNESS_GAME& game) { return game.GetOnlineState() <= ONLINE_STOPPED; }),
        Wait(3),
        Shot("07_online_transfer"),
        Send(CMD_TRANSFER_CANCEL),
        Wait(2),
        Send(CMD_ENTER_NAME),
        Wait(2),
        Type(u"HOPPER"),
        Wait(2),
        Shot("08_name_entry"),
        Send(CMD_NAME_OK),
        Wait(4),
        Shot("09_high_scores"),
        Send(CMD_BACK),
        Send(CMD_OPTIONS),
        Wait(3),
        Shot("10_options"),
        Send(CMD_BACK),
        Send(CMD_HELP),
        Wait(3),
        Shot("11_help"),
        Send(CMD_BACK),
        Send(CMD_CREDITS),
        Wait(3),
        Shot("12_credits"),
        Send(CMD_BACK),
        Send(CMD_QUIT),
        Until([](cHARNESS_GAME& game) {
            return game.GetEndScreen() != nullptr && game.GetEndScreen()->GetTime() >= 0.15f;
        }),
        Shot("13_end_screen_half_in"),
        Until(EndPictureIn(0)),
        Shot("13_end_screen_1"),
        Do([](cHARNESS_GAME& game) {
            game.keys = {{KEY_SPACE, 1}};
        }),
        Until(EndPictureIn(1)),
        Shot("13_end_screen_2"),
    });
    Run([&](cHARNESS_GAME& game, int frame) { return frame < 5000 && tour(game, frame); }, options);
    EXPECT_TRUE(tour.Finished()) << "stopped after step " << tour.Done();
    server.Stop();
    EXPECT_EQ(script.scoresHandled, 1);
}

// The screens over the game's own world: the title level behind the menu, a level start.
TEST_F(GameScreens, TitleAndLevelStartOverTheWorld) {
    sRUN_OPTIONS options;
    options.glDevice = true;
    options.world = &MakeGameWorld;
    cTOUR tour({
        Wait(30),
        Shot("01_title"),
        Send(CMD_START),
        Wait(3),
        Shot("02_world_choice"),
        Send(CMD_WORLD_1),
        Wait(30),
        Shot("03_hud_level_start"),
        Do([](cHARNESS_GAME& game) {
            game.keys = {{KEY_P, -1}};
        }),
        Wait(3),
        Shot("04_pause"),
    });
    Run([&](cHARNESS_GAME& game, int frame) { return frame < 1000 && tour(game, frame); }, options);
    EXPECT_TRUE(tour.Finished()) << "stopped after step " << tour.Done();
    EXPECT_EQ(BoxTexts(), "");
}

// The title, the help and the options at each screen width, in English, German and French.
TEST_F(GameScreens, MenuScreensAtEveryWidthInThreeLanguages) {
    for (const int width : {640, 800, 1024}) {
        sRUN_OPTIONS options;
        options.glDevice = true;
        options.width = width;
        options.height = width * 3 / 4;
        std::vector<tSTEP> steps;
        for (const auto& [language, name] : {std::pair{0, "english"}, std::pair{1, "german"}, std::pair{2, "french"}}) {
            const std::string suffix = std::string("_") + name + "_" + std::to_string(width);
            steps.push_back(Do([language = language](cHARNESS_GAME& game) {
                game.SetLanguage(language);
                game.GetGameGUI()->LoadTextLibrary();
                game.GetGameGUI()->SetLayer(LAYER_NONE);
                game.GetGameGUI()->SetLayer(LAYER_TITLE);
            }));
            steps.insert(steps.end(), {Wait(3), Shot("15_title" + suffix), Send(CMD_HELP), Wait(3),
                                       Shot("16_help" + suffix), Send(CMD_BACK), Send(CMD_OPTIONS), Wait(3),
                                       Shot("17_options" + suffix), Send(CMD_BACK), Wait(2)});
        }
        cTOUR tour(std::move(steps));
        Run([&](cHARNESS_GAME& game, int frame) { return frame < 300 && tour(game, frame); }, options);
        EXPECT_TRUE(tour.Finished()) << width << ": stopped after step " << tour.Done();
    }
    EXPECT_EQ(BoxTexts(), "");
}

// The level editor's first view looks at the level it edits, at the hero's start.
TEST_F(GameScreens, EditorOpensOnTheLevel) {
    sRUN_OPTIONS options;
    options.glDevice = true;
    options.world = &MakeGameWorld;
    float start[4] = {};
    cTOUR tour({
        Wait(3),
        Send(CMD_EDITOR),
        Wait(10),
        Do([&start](cHARNESS_GAME&) {
            const cLomar_VECTOR3 heroStart(0.0f, 15.0f, 0.0f);
            cTavik_ENGINE::Get()->GetCamera()->Project(&heroStart, start);
        }),
        Shot("14_editor_first_view"),
    });
    Run([&](cHARNESS_GAME& game, int frame) { return frame < 200 && tour(game, frame); }, options);
    EXPECT_TRUE(tour.Finished()) << "stopped after step " << tour.Done();
    EXPECT_GT(start[3], 0.0f);  // in front of the camera
    EXPECT_NEAR(start[0], 400.0f, 1.0f);
    EXPECT_NEAR(start[1], 300.0f, 1.0f);
    EXPECT_EQ(BoxTexts(), "");
}

}  // namespace
}  // namespace game_test
