// One whole game on the game's world and the built levels: start, choose the first world, play
// level 0 to its exit along the level's route with the joystick's controls, watch the tally, go
// on to the next level, pause, leave to the main menu and look at the high scores.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/app/input_codes.h"
#include "game/app/game_gui.h"
#include "game/app/game_world_link.h"
#include "graphics/gui/list_box.h"
#include "tests/game/game_harness.h"
#include "tests/levels/route_pilot.h"

namespace game_test {
namespace {

// The harness's frame time for this run, and the divisor that StickFor uses to turn a per-frame
// turn into a stick position, so both must stay equal.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// The y-axis value used for a pushed stick: positive for forward and negated for back.
constexpr int32_t STICK_PUSHED = 20000;

std::vector<route::sCOMMAND> RouteOfLevel0() {
    // The route file is read from the source tree through TEST_SOURCE_DIR, not from the test's
    // linked data folder.
    std::ifstream input(std::filesystem::path(std::getenv("TEST_SOURCE_DIR")) / "data" / "levels" / "000.route");
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<route::sCOMMAND> commands;
    std::string error;
    // A parse failure is reported with the parser's error text. The commands are still returned,
    // so the run goes on and fails later.
    EXPECT_TRUE(route::ParseRoute(text, commands, error)) << error;
    return commands;
}

// The pilot's controls as the joystick's input states: stick forward or back, the button for a
// jump, and the stick's x for the analog turn (turn = -frame time x PAD0_X / 350).
std::map<int, int32_t> StickFor(int flags, float turn) {
    std::map<int, int32_t> keys;
    keys[PAD0_BUTTON0] = (flags & INPUT_JUMP) != 0 ? 1 : 0;
    keys[PAD0_Y] = (flags & INPUT_FORWARD) != 0 ? STICK_PUSHED : ((flags & INPUT_BACK) != 0 ? -STICK_PUSHED : 0);
    // This inverts turn = -frameTime * PAD0_X / 350, giving PAD0_X = -turn * 350 / frameTime. For
    // example, a turn of 0.01 per frame at 1/60 s gives -0.01 * 350 * 60 = -210.
    keys[PAD0_X] = static_cast<int32_t>(std::lround(-turn * 350.0 / FRAME_SECONDS));
    return keys;
}

using GameEndToEnd = GameHarness;

TEST_F(GameEndToEnd, FirstLevelToTheNextAndBackToTheHighScores) {
    sRUN_OPTIONS options;
    options.world = &MakeGameWorld;
    // Controller 1 makes the game read the joystick, so the PAD0 codes set in game.keys drive the
    // pilot.
    options.extraConfig = "Controller 1\r\n";
    options.frameSeconds = FRAME_SECONDS;
    const std::vector<route::sCOMMAND> route = RouteOfLevel0();
    std::unique_ptr<cROUTE_PILOT> pilot;
    // The stages only ever move forward. stageFrame holds the frame on which the current stage
    // began, and the later checks count from it.
    enum { MENU, PLAYING, TALLY, NEXT_LEVEL, PAUSED, DONE } stage = MENU;
    int stageFrame = 0, levelPoints = 0, playFrames = 0;
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            cGAME_GUI& gui = *game.GetGameGUI();
            switch (stage) {
            case MENU:
                if (frame == 5) Post(game, CMD_START);
                if (frame == 7) Post(game, CMD_WORLD_1);
                // The pilot is built only once PLAY is reached, because it needs the real world
                // behind the game's world link.
                if (frame > 7 && game.IsState(STATE_PLAY)) {
                    pilot =
                        std::make_unique<cROUTE_PILOT>(*static_cast<cWORLD_LINK*>(game.GetWorld())->GetWorld(), route);
                    stage = PLAYING;
                    stageFrame = frame;
                }
                break;
            case PLAYING:
                // The level-complete dialog ends the drive. playFrames is the number of frames
                // from entering PLAY to that dialog.
                if (game.GetDialogId() == DIALOG_LEVEL_COMPLETE) {
                    playFrames = frame - stageFrame;
                    stage = TALLY;
                    break;
                }
                // 240 seconds of game time at 60 frames per second.
                if (frame - stageFrame > 60 * 240) {
                    ADD_FAILURE() << "level 0 not finished within its time";
                    return false;
                } else {
                    int flags = 0;
                    float turn = 0.0f;
                    pilot->Steer(static_cast<float>(FRAME_SECONDS), flags, turn);
                    // The harness clears game.keys after every update, so the stick state has to
                    // be written again on each frame.
                    game.keys = StickFor(flags, turn);
                }
                break;
            case TALLY:
                if (game.GetTally().GetStep() == cLEVEL_TALLY::STEP_DONE) {
                    levelPoints = game.GetTally().GetLevelPoints();
                    // Once the tally is done, the score line must read the same text as the
                    // tally's level-points slot.
                    EXPECT_EQ(SlotText(game, CTL_SCORE_LINE),
                              std::u16string(u"") + SlotText(game, CTL_TALLY_LEVEL_POINTS));
                    Post(game, CMD_NEXT_LEVEL);
                    stage = NEXT_LEVEL;
                    stageFrame = frame;
                }
                break;
            case NEXT_LEVEL:
                if (frame == stageFrame + 30) {
                    EXPECT_EQ(game.GetLevelNumber(), 1);
                    EXPECT_EQ(gui.GetLayer(), LAYER_HUD);
                    EXPECT_EQ(game.GetScore(), levelPoints);
                    // A value of -1 marks a key released in this poll. P opens the pause dialog,
                    // which is checked one frame later and closed by P again. Escape at +3 then
                    // opens the game menu.
                    game.keys = {{KEY_P, -1}};
                    stage = PAUSED;
                    stageFrame = frame;
                }
                break;
            case PAUSED:
                if (frame == stageFrame + 1) {
                    EXPECT_EQ(gui.GetOpenDialog(), DIALOG_PAUSE);
                    game.keys = {{KEY_P, -1}};
                }
                if (frame == stageFrame + 3) game.keys = {{KEY_ESCAPE, -1}};
                if (frame == stageFrame + 4) {
                    EXPECT_EQ(gui.GetOpenDialog(), DIALOG_GAME_MENU);
                    Post(game, CMD_MAIN_MENU);
                }
                if (frame == stageFrame + 6) {
                    EXPECT_TRUE(game.IsState(STATE_MAIN_MENU));
                    Post(game, CMD_HIGHSCORES);
                }
                if (frame == stageFrame + 8) {
                    EXPECT_EQ(gui.GetOpenDialog(), DIALOG_HIGHSCORES);
                    stage = DONE;
                }
                break;
            case DONE:
                return false;
            }
            return true;
        },
        options);
    EXPECT_EQ(stage, DONE);
    EXPECT_GT(levelPoints, 0);
    // More than 10 s of game time at 60 frames per second.
    EXPECT_GT(playFrames, 60 * 10) << "the route takes its time";
    std::printf("level 0 played in %.1f s of game time for %d points\n", playFrames * FRAME_SECONDS, levelPoints);
    // No message box may have been shown during the whole run.
    EXPECT_EQ(BoxTexts(), "");
}

// "game --editor" on the game's world: the editor opens the first level's editor file from disk
// with no message box, its panel lists the element types and the level file's name, and "Play!"
// plays the edited level.
TEST_F(GameEndToEnd, EditorSwitchOpensTheEditorOnTheFirstLevelFile) {
    sRUN_OPTIONS options;
    options.world = &MakeGameWorld;
    // The configure hook runs after the factories are set and before PreInit, so the editor
    // request is in place when the game starts.
    options.configure = [](cHARNESS_GAME& game) { game.RequestEditorAtStart(); };
    bool played = false;
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            if (frame == 3) {
                EXPECT_TRUE(game.IsState(STATE_EDITOR));
                auto* list = dynamic_cast<cTavik_LIST_BOX*>(game.GetGameGUI()->GetListControl(0));
                EXPECT_TRUE(list != nullptr && list->GetItemCount() > 10) << "one item per element type";
                EXPECT_EQ(SlotText(game, CTL_FILE_NAME), u"levels\\000.dat");
                // CountBonuses fills the three counters, and the first must be non-zero for the
                // first level.
                int bonuses[3] = {};
                game.GetWorld()->CountBonuses(bonuses);
                EXPECT_GT(bonuses[0], 0) << "the first level's carrots, read from its editor file";
            }
            if (frame == 20) {
                // The check runs before the script's false return, because that return makes the
                // harness request a quit.
                played = game.IsState(STATE_PLAY) && game.IsCustomLevel();
                return false;
            }
            // Play is posted at frame 5, which leaves the game 15 frames before the check at frame
            // 20.
            if (frame == 5) Post(game, CMD_EDITOR_PLAY);
            return true;
        },
        options);
    EXPECT_TRUE(played);
    EXPECT_EQ(BoxTexts(), "");
}

}  // namespace
}  // namespace game_test
