// Scripted runs of play on the null device with a scripted world: the in-game display, pause and
// menu keys, game over, the tally, unlocks, the end of the game, high scores, the editor's custom
// level and the online dialogs.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/app/input.h"
#include "foundation/app/input_codes.h"
#include "foundation/app/input_state.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/registry_key.h"
#include "game/app/end_screen.h"
#include "game/app/game_widgets.h"
#include "game/app/highscore_table.h"
#include "graphics/engine/engine.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/file_selector.h"
#include "graphics/gui/label.h"
#include "graphics/gui/list_box.h"
#include "tests/game/flow_helpers.h"
#include "tests/online/loopback_score_server.h"

namespace game_test {
namespace {

using GamePlay = GameHarness;

// The text of a window's caption label ("" for none).
std::u16string CaptionText(const cTavik_WINDOW& window) {
    // Control id 2 is taken as the caption. A window without it, or a label whose text is null,
    // gives an empty string so callers can compare directly.
    auto* caption = dynamic_cast<const cTavik_LABEL*>(window.FindControl(2));
    return caption != nullptr && caption->GetText() != nullptr ? caption->GetText() : u"";
}

// The caption of the file selector the GUI shows ("" for none).
std::u16string FileSelectorCaption(cGAME& game) {
    // Only direct children of the root window are searched. The first file selector found decides
    // the result.
    for (cTavik_WINDOW* window : Gui(game).GetRootWindow()->GetChildren()) {
        if (dynamic_cast<cTavik_FILE_SELECTOR*>(window) != nullptr) return CaptionText(*window);
    }
    return u"";
}

// Edges count as inside. An outer rectangle at x 0 with width 10 holds an inner one at x 2 with
// width 8, since 2 + 8 = 10 is not greater than 10.
bool Holds(const cLomar_RECT& outer, const cLomar_RECT& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Puts the mouse in the middle of the rectangle with button 0 in this state (1 pressed, -1
// released, 0 up). Written after the input poll, it is what this frame's GUI update reads.
void PutMouse(const cLomar_RECT& rect, int32_t button) {
    // It writes straight into the shared input state table rather than queuing an event. The
    // centre is half the width and half the height from the corner, converted to int32_t.
    int32_t* states = InputStateTable();
    states[MOUSE_X] = static_cast<int32_t>(rect.x + rect.width / 2);
    states[MOUSE_Y] = static_cast<int32_t>(rect.y + rect.height / 2);
    states[MOUSE_BUTTON0] = button;
}

TEST_F(GamePlay, HudStringsAndCaptionFade) {
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        // Frame 4 reads every display slot once play is under way; the caption check expects
        // library text 5.
        if (frame == 4) {
            EXPECT_EQ(SlotText(game, CTL_TIME), u"1:35");
            EXPECT_EQ(SlotText(game, CTL_LIVES), u"5");
            EXPECT_EQ(SlotText(game, CTL_BONUS_COUNT + 1), u"3");
            EXPECT_EQ(SlotText(game, CTL_LEVEL), TextNumber(game, 38, 1));
            EXPECT_EQ(SlotText(game, CTL_SCORE), u"0");
            EXPECT_EQ(SlotText(game, CTL_CAPTION), Text(game, 5));
        }
        // At 60 frames a second, 180 frames is 3 s. The alpha is the top 8 bits of the colour and
        // must sit within 3 of 127, about half of 255.
        if (frame == 2 + 180) {  // 3 s in: 1 s of caption left
            auto* caption = dynamic_cast<cTavik_LABEL*>(Gui(game).GetLayerControl(CTL_CAPTION));
            if (caption == nullptr) {
                ADD_FAILURE() << "missing: caption";
                return false;
            }
            EXPECT_NEAR(static_cast<int>(caption->GetColor() >> 24), 127, 3);
        }
        // 250 frames is more than 4 s after frame 2, past the whole life of the caption. The label
        // must be gone and the timer set to CAPTION_REMOVED. Returning false ends the run.
        if (frame == 2 + 250) {
            EXPECT_EQ(Gui(game).GetLayerControl(CTL_CAPTION), nullptr);
            EXPECT_EQ(game.GetCaptionTimer(), cGAME::CAPTION_REMOVED);
            return false;
        }
        return true;
    });
}

// Keys set in one frame are read in the next. So each case checks what the previous frame's keys
// did, then sets new ones.
TEST_F(GamePlay, PauseAndMenuKeysAndControls) {
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        switch (frame) {
        case 5:
            game.keys = {{KEY_SPACE, 1}, {KEY_W, 4}};
            break;
        case 6:
            EXPECT_EQ(world.lastFlags, 3) << "jump and forward";
            // A release of P, not a press, is what the test sends to open the pause dialog.
            game.keys = {{KEY_P, -1}};
            break;
        case 7:
            EXPECT_EQ(game.GetDialogId(), DIALOG_PAUSE);
            EXPECT_TRUE(cTavik_ENGINE::Get()->paused);
            EXPECT_EQ(world.lastSeconds, 0.0f) << "no game time behind a dialog";
            // A second release of P closes the pause while W is held in the same frame.
            game.keys = {{KEY_P, -1}, {KEY_W, 5}};
            break;
        case 8:
            EXPECT_FALSE(game.IsDialogOpen());
            EXPECT_FALSE(cTavik_ENGINE::Get()->paused);
            game.keys = {{KEY_ESCAPE, -1}};
            break;
        case 9:
            EXPECT_EQ(game.GetDialogId(), DIALOG_GAME_MENU);
            // With the game menu open, the world receives no control flags.
            EXPECT_EQ(world.lastFlags, 0);
            game.keys = {{KEY_ESCAPE, -1}};
            break;
        case 10:
            EXPECT_FALSE(game.IsDialogOpen());
            return false;
        default:
            break;
        }
        return true;
    });
}

bool PointerHeld() { return cOrlen_INPUT::GetInstance()->IsMouseExclusive(); }

// With the mouse controller the window holds the pointer exactly while the hero is steered: not on
// the title screen, nor behind the in-game menu, the pause or the game-over dialog.
TEST_F(GamePlay, MouseControllerHoldsThePointerOnlyWhilePlaying) {
    // Row n is checked at frame n + 1. Its held value is what the previous row's keys and death
    // produced; its own keys and death flag then apply to the next frame.
    const struct {
        std::map<int, int32_t> keys;  // of this frame, handled before the next one looks
        bool dies;
        bool held;  // what the previous frame decided
        const char* what;
    } steps[] = {
        {{}, false, false, "title screen"},
        {{}, false, false, "world chosen"},
        {{{KEY_ESCAPE, -1}}, false, true, "playing"},
        {{{KEY_ESCAPE, -1}}, false, false, "in-game menu"},
        {{{KEY_P, -1}}, false, true, "menu closed"},
        {{{KEY_P, -1}}, false, false, "pause"},
        {{}, true, true, "pause ended"},
        {{}, false, false, "game over"},
    };
    sRUN_OPTIONS options;
    // Controller 2 is the mouse controller this test is about.
    options.extraConfig = "Controller 2\r\n";
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            PlayWorld0(game, frame);
            // Frame 0 has no row. Frame n checks row n - 1, and the run stops on the frame of the
            // last row, 8.
            if (frame < 1) return true;
            const auto& step = steps[frame - 1];
            EXPECT_EQ(PointerHeld(), step.held) << step.what;
            game.keys = step.keys;
            world.dead = step.dies;
            return frame < static_cast<int>(std::size(steps));
        },
        options);
}

// The keyboard and the joystick leave the pointer free in play; the editor frees it until its
// level is played with the mouse.
TEST_F(GamePlay, OtherControllersAndTheEditorLeaveThePointerFree) {
    // Controllers 0 and 1 each get a full run. One frame with the pointer held fails that
    // controller.
    for (const char* controller : {"Controller 0\r\n", "Controller 1\r\n"}) {
        sRUN_OPTIONS options;
        options.extraConfig = controller;
        bool everHeld = false;
        Run(
            [&](cHARNESS_GAME& game, int frame) {
                PlayWorld0(game, frame);
                everHeld = everHeld || PointerHeld();
                // The run lasts at least six frames and then until play has begun, so at least one
                // frame of play is sampled.
                return frame < 6 || !game.IsState(STATE_PLAY);
            },
            options);
        EXPECT_FALSE(everHeld) << controller;
    }
    sRUN_OPTIONS options;
    options.extraConfig = "Controller 2\r\n";
    // The editor is requested before the game starts, so frame 3 already finds the editor state.
    options.configure = [](cHARNESS_GAME& game) { game.RequestEditorAtStart(); };
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            if (frame == 3) {
                EXPECT_TRUE(game.IsState(STATE_EDITOR));
                EXPECT_FALSE(PointerHeld()) << "editor";
                // Playing the edited level from the editor must take the pointer by frame 6.
                Post(game, CMD_EDITOR_PLAY);
            }
            if (frame == 6) {
                EXPECT_TRUE(game.IsState(STATE_PLAY));
                EXPECT_TRUE(PointerHeld()) << "the edited level played with the mouse";
                return false;
            }
            return true;
        },
        options);
}

TEST_F(GamePlay, GameOverWithoutScoreIsNotClosedByEscape) {
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        // The world reports death at frame 4. By the next frame the game-over dialog is open, with
        // a score line of text 46 formatted with 0.
        if (frame == 4) world.dead = true;
        if (frame == 5) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_GAME_OVER);
            EXPECT_EQ(SlotText(game, CTL_SCORE_LINE), TextNumber(game, 46, 0));
            // Escape is released while W and Space are sent. This shows the dialog neither closes
            // on Escape nor lets controls through to the world.
            game.keys = {{KEY_ESCAPE, -1}, {KEY_W, 3}, {KEY_SPACE, 1}};
        }
        if (frame == 6) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_GAME_OVER);
            EXPECT_EQ(world.lastFlags, 0) << "no controls behind a dialog";
            EXPECT_EQ(world.lastSeconds, 0.0f);
            // Retry takes two frames. By frame 8 level 0 restarts with 240 seconds, the value
            // TimeLimitSeconds(0) gives in the rules tests.
            Post(game, CMD_RETRY);
        }
        if (frame == 8) {
            EXPECT_FALSE(game.IsDialogOpen());
            EXPECT_EQ(world.calls.back(), "start 0 240");
            return false;
        }
        return true;
    });
}

TEST_F(GamePlay, TallyNextLevelAndFinalScore) {
    // Stays -1 until the frame the tally reaches STEP_DONE. It then holds that frame, so later
    // checks count from it.
    int tallyEnd = -1;
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        if (frame == 4) world.complete = true;
        if (frame == 5) {
            EXPECT_EQ(game.GetDialogId(), DIALOG_LEVEL_COMPLETE);
            EXPECT_EQ(game.GetScore(), 510);
            game.keys = {{KEY_ESCAPE, -1}};
        }
        // The end of the tally depends on its timing, so it is found by polling rather than at a
        // fixed frame. Escape was sent at frame 5, and the dialog must still be open.
        if (frame > 5 && tallyEnd < 0 && game.GetTally().GetStep() == cLEVEL_TALLY::STEP_DONE) {
            tallyEnd = frame;
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_LEVEL_COMPLETE) << "Escape does not close the tally";
            EXPECT_EQ(SlotText(game, CTL_TALLY_COUNT), u"20/20");
            // 95 seconds left at 2 points a second gives 190, matching PointsPerSecond(0) in the
            // rules tests.
            EXPECT_EQ(SlotText(game, CTL_TALLY_TIME_POINTS), u"95 sec x 2 = 190");
            EXPECT_EQ(SlotText(game, CTL_SCORE_LINE), u"510");
            Post(game, CMD_NEXT_LEVEL);
        }
        // Two frames after the post, level 1 has started with 300 seconds and the first stat
        // record holds the 510 points of level 0. The world is then killed to reach the final
        // score.
        if (tallyEnd > 0 && frame == tallyEnd + 2) {
            EXPECT_EQ(game.GetLevelNumber(), 1);
            EXPECT_EQ(world.calls.back(), "start 1 300");
            EXPECT_EQ(world.lives, 7) << "two complete kinds";
            EXPECT_EQ(game.GetStatRecords()[0].values[sSTAT_RECORD::LEVEL_POINTS], 510);
            world.dead = true;
        }
        if (tallyEnd > 0 && frame == tallyEnd + 3) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_FINAL_SCORE);
            EXPECT_EQ(SlotText(game, CTL_SCORE_LINE), TextNumber(game, 46, 510));
            cTavik_CONTROL* nameEntry = DialogButton(game, CMD_ENTER_NAME);
            if (nameEntry == nullptr) {
                ADD_FAILURE() << "missing: nameEntry";
                return false;
            }
            EXPECT_FALSE(nameEntry->IsShown()) << "510 does not enter the table";
            return false;
        }
        // The frame cap stops a tally that never ends.
        return frame < 2000;
    });
    EXPECT_GT(tallyEnd, 0);
    // 5 + 60 × 14 = 845 frames, which is 14 s at 60 frames a second and leaves a margin over the
    // tally's 12 s.
    EXPECT_LT(tallyEnd, 5 + 60 * 14) << "the tally ends in about 12 s";
}

TEST_F(GamePlay, FinishingLevel2UnlocksWorld1) {
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        // One next-level post in each of frames 3, 4 and 5 takes the game from level 0 to level 3.
        if (frame >= 3 && frame <= 5) Post(game, CMD_NEXT_LEVEL);
        if (frame == 6) {
            EXPECT_EQ(game.GetLevelNumber(), 3);
            EXPECT_EQ(game.GetHighScoreTable()->GetFlag(1), 1);
            return false;
        }
        return true;
    });
    // A table read afresh from score.dat after the run shows the unlock was saved, not only held
    // in memory.
    EXPECT_EQ(cHIGHSCORE_TABLE("score.dat").GetFlag(1), 1);
}

TEST_F(GamePlay, EndOfTheGameAddsTheLivesBonus) {
    // Each of the first three bonus kinds totals 10, with 1 collected.
    world.totals[0] = world.totals[1] = world.totals[2] = 10;
    world.collected[0] = world.collected[1] = world.collected[2] = 1;
    int newScore = 0;
    Run([&](cHARNESS_GAME& game, int frame) {
        // The sixth world command, offset 5 from CMD_WORLD_1, is chosen from the title screen. Two
        // next-level posts later the game stands on level 17.
        if (frame == 1) Post(game, CMD_WORLD_1 + 5);
        if (frame == 3 || frame == 4) Post(game, CMD_NEXT_LEVEL);
        if (frame == 5) {
            EXPECT_EQ(game.GetLevelNumber(), 17);
            world.lives = 3;
            world.complete = true;
        }
        if (frame == 6) {
            newScore = game.GetScore();
            Post(game, CMD_NEXT_LEVEL);
        }
        if (frame == 7) {
            EXPECT_EQ(Gui(game).GetLayer(), LAYER_END);
            EXPECT_EQ(game.GetDialogId(), DIALOG_GAME_END);
            EXPECT_FALSE(game.IsDialogOpen());
            // Three lives at 1000 each add 3000. With a level score of 700, the slot would read
            // 700+3x1000=3700 and the score would become 3700.
            const int total = newScore + 3000;
            EXPECT_EQ(SlotText(game, CTL_SCORE), U(std::to_string(newScore) + "+3x1000=" + std::to_string(total)));
            EXPECT_EQ(game.GetScore(), total);
            Post(game, CMD_TO_FINAL_SCORE);
        }
        if (frame == 8) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_FINAL_SCORE);
            // The final score dialog after the end of the game offers no retry button.
            EXPECT_EQ(DialogButton(game, CMD_RETRY), nullptr) << "no retry on level 18";
            return false;
        }
        return true;
    });
}

TEST_F(GamePlay, HighScoreEntryKeepsTwelveCharacters) {
    // A large amount of time left gives enough time points to enter the high score table after one
    // level.
    world.timeLeft = 5000;
    Run([&](cHARNESS_GAME& game, int frame) {
        PlayWorld0(game, frame);
        if (frame == 4) world.complete = true;
        if (frame == 5) Post(game, CMD_NEXT_LEVEL);
        if (frame == 6) world.dead = true;
        if (frame == 7) {
            EXPECT_TRUE(game.IsHighScore());
            EXPECT_TRUE(DialogButton(game, CMD_ENTER_NAME)->IsShown());
            Post(game, CMD_ENTER_NAME);
        }
        if (frame == 8) {
            auto* box = dynamic_cast<cTavik_EDIT_BOX*>(Gui(game).GetLayerControl(CTL_EDIT));
            if (box == nullptr) {
                ADD_FAILURE() << "missing: box";
                return false;
            }
            // Twelve characters fill the name buffer read back below, which keeps a 13th slot for
            // the terminator.
            box->SetText(u"RUNNINGHARE1");
            Post(game, CMD_NAME_OK);
        }
        if (frame == 10) {
            EXPECT_TRUE(game.IsState(STATE_HIGHSCORES));
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_HIGHSCORES);
            EXPECT_EQ(game.GetScore(), 0) << "the menu resets the score";
            return false;
        }
        return true;
    });
    // The saved table is read fresh after the run. The new entry sits at place 9 with 10320
    // points.
    const cHIGHSCORE_TABLE table("score.dat");
    char16_t name[13];
    table.GetName(9, name);
    EXPECT_EQ(std::u16string(name), u"RUNNINGHARE1");
    EXPECT_EQ(table.GetScore(9), 10320);
}

TEST_F(GamePlay, EditorSavesTwinsAndPlaysACustomLevelWithoutUnlocks) {
    // A name without an extension, and one of over 600 characters, test how the editor passes file
    // names on.
    static const char* const SHORT_NAME = "levels\\ab";
    static const char* const OTHER_LEVEL = "levels\\001.dat";
    static const std::string longName = "levels\\" + std::string(600, 'x') + ".dat";
    std::string tableBefore;
    sRUN_OPTIONS options;
    options.configure = [](cHARNESS_GAME& game) { game.RequestEditorAtStart(); };
    int stage = 0, stageFrame = 0;
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            if (frame == 2) {
                EXPECT_TRUE(game.IsState(STATE_EDITOR));
                EXPECT_EQ(world.calls.back(), "editor levels\\000.dat");
                auto* list = dynamic_cast<cTavik_LIST_BOX*>(Gui(game).GetListControl(0));
                EXPECT_TRUE(list != nullptr && list->GetItemCount() == 3);
                EXPECT_EQ(Gui(game).GetListControl(2), nullptr);
                EXPECT_EQ(SlotText(game, CTL_FILE_NAME), u"levels\\000.dat");
                tableBefore = FileText("score.dat");
                // Saving the loaded level writes both the .dat file and its .lvl twin, as the
                // first two expected calls below show.
                Post(game, CMD_EDITOR_SAVE);
                // File names travel as pointers in the command code. SHORT_NAME and longName
                // outlive the frame in which these commands are handled.
                Post(game, CMD_EDITOR_SAVE_FILE, reinterpret_cast<intptr_t>(SHORT_NAME));
                Post(game, CMD_EDITOR_SAVE_FILE, reinterpret_cast<intptr_t>(longName.c_str()));
                Post(game, CMD_EDITOR_LOAD_FILE, reinterpret_cast<intptr_t>(OTHER_LEVEL));
                Post(game, CMD_EDITOR_ELEMENT, 2);
            }
            if (frame == 3) {
                // The save call receives only the first 511 characters of longName. The short name
                // is saved as given.
                const std::vector<std::string> expected = {"save levels\\000.dat", "save levels\\000.lvl",
                                                           "save levels\\ab", "save " + longName.substr(0, 511),
                                                           "load levels\\001.dat"};
                EXPECT_EQ(std::vector<std::string>(world.calls.end() - 5, world.calls.end()), expected);
                // Code 2 of CMD_EDITOR_ELEMENT became the current element type.
                EXPECT_EQ(world.currentType, 2);
                Post(game, CMD_EDITOR_PLAY);
            }
            // stage stops each step from running again, since later checks wait on dialogs rather
            // than on fixed frames.
            if (frame == 5 && stage == 0) {
                EXPECT_TRUE(game.IsState(STATE_PLAY));
                EXPECT_TRUE(game.IsCustomLevel());
                // Play from the editor runs the loaded file levels\001.dat with 3000 seconds
                // rather than a numbered level.
                EXPECT_EQ(world.calls.back(), "file levels\\001.dat 3000");
                world.dead = true;
                stage = 1;
            }
            if (frame == 6 && stage == 1) {
                EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_GAME_OVER);
                Post(game, CMD_RETRY);
            }
            if (frame == 8 && stage == 1) {
                EXPECT_EQ(world.calls.back(), "file levels\\001.dat 3000") << "a custom level retries its file";
                world.complete = true;
                stage = 2;
            }
            // The level-complete dialog may appear on any later frame, so it is polled. stageFrame
            // records when next level was posted.
            if (stage == 2 && game.GetDialogId() == DIALOG_LEVEL_COMPLETE) {
                Post(game, CMD_NEXT_LEVEL);
                stage = 3;
                stageFrame = frame;
            }
            if (stage == 3 && frame == stageFrame + 3) {
                EXPECT_TRUE(game.IsState(STATE_EDITOR)) << "back to the editor";
                // The score file's text must equal the copy taken at frame 2.
                EXPECT_EQ(FileText("score.dat"), tableBefore) << "no unlock, no save";
                return false;
            }
            // The 100-frame cap ends a run whose stages stall. The stage check after the run then
            // fails.
            return frame < 100;
        },
        options);
    EXPECT_EQ(stage, 3);
}

// The editor's options panel keeps its caption bar free: it shows "Options", and a click in the
// middle of each button below it raises the button's command.
TEST_F(GamePlay, EditorPanelButtonsAnswerClicks) {
    // Each entry pairs a command with a test of whether that command took effect.
    struct sBUTTON {
        int command;
        std::function<bool(cHARNESS_GAME&)> answered;
    };
    const std::string saves = "save levels\\000.dat";
    const sBUTTON buttons[] = {
        {CMD_EDITOR_LOAD, [](cHARNESS_GAME& game) { return FileSelectorCaption(game) == u"Load map"; }},
        {CMD_EDITOR_SAVE_AS, [](cHARNESS_GAME& game) { return FileSelectorCaption(game) == u"Save map"; }},
        {CMD_EDITOR_SAVE,
         [&](cHARNESS_GAME&) { return std::find(world.calls.begin(), world.calls.end(), saves) != world.calls.end(); }},
        {CMD_EDITOR_PLAY, [](cHARNESS_GAME& game) { return game.IsState(STATE_PLAY); }},
    };
    sRUN_OPTIONS options;
    options.configure = [](cHARNESS_GAME& game) { game.RequestEditorAtStart(); };
    size_t next = 0;
    // Each button takes five frames: rest, press and release from pressFrame to pressFrame + 2,
    // one spare frame, then the check. With four buttons the checks fall on frames 6, 11, 16 and
    // 21.
    int pressFrame = 2;  // the mouse reaches the next button
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            const cTavik_WINDOW* panel = Gui(game).GetListControl(1);
            // At frame 2 every button must lie inside the panel's client area, so none covers the
            // caption bar.
            if (frame == 2 && panel != nullptr) {
                EXPECT_EQ(CaptionText(*panel), u"Options");
                const cLomar_RECT client = panel->GetClientRect();
                for (const sBUTTON& button : buttons) {
                    const cTavik_CONTROL* control = panel->FindControl(button.command);
                    EXPECT_TRUE(control != nullptr && Holds(client, control->GetRect()))
                        << "command " << button.command << " lies outside the client area";
                }
            }
            if (next == std::size(buttons)) return false;
            const sBUTTON& button = buttons[next];
            const cTavik_CONTROL* control = panel != nullptr ? panel->FindControl(button.command) : nullptr;
            // As a hand clicks: the mouse comes to rest on the button, then the button goes down and up.
            if (frame >= pressFrame && frame <= pressFrame + 2) {
                if (control == nullptr) {
                    ADD_FAILURE() << "command " << button.command << ": no button";
                    return false;
                }
                // One state per frame: 0 rests the mouse, 1 presses button 0, -1 releases it.
                const int32_t states[] = {0, 1, -1};
                PutMouse(control->GetScreenRect(), states[frame - pressFrame]);
            } else if (frame == pressFrame + 4) {
                EXPECT_TRUE(button.answered(game)) << "command " << button.command << " did not arrive";
                // A file selector opened by Load or Save As is removed before the next button is
                // clicked.
                for (cTavik_WINDOW* window : Gui(game).GetRootWindow()->GetChildren()) {
                    if (dynamic_cast<cTavik_FILE_SELECTOR*>(window) != nullptr) {
                        Gui(game).RemoveWindow(window);
                        break;
                    }
                }
                ++next;
                // The next button's rest frame follows straight after this check.
                pressFrame = frame + 1;
            }
            return frame < 100;
        },
        options);
    // A run stopped by the frame cap leaves next short of the four buttons.
    EXPECT_EQ(next, std::size(buttons));
}

TEST_F(GamePlay, OnlineDialogsKeepNamesShortAndPasswordsAscii) {
    cScriptedScoreServer script;
    script.AddUser("alice", "secret");
    // The loopback server answers from the scripted users. 60000 is the port requested, and the
    // game is pointed at GetPort().
    cLoopbackScoreServer server(script, 60000);
    sRUN_OPTIONS options;
    options.configure = [&](cHARNESS_GAME& game) {
        // A stored user name of 20 letters is written before the game starts.
        cLomar_REGISTRY_KEY("SOFTWARE\\Fenwarde\\KWEP\\").WriteString("User", "abcdefghijklmnopqrst");
        game.SetScoreServer("127.0.0.1", server.GetPort());
    };
    auto typeInto = [](cGAME& game, const char16_t* text) {
        dynamic_cast<cTavik_EDIT_BOX*>(Gui(game).GetLayerControl(CTL_EDIT))->SetText(text);
    };
    // -1 before the transfer dialog, the transfer frame while it runs, and -2 once the transfer
    // has been closed.
    int transferFrame = -1;
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            PlayWorld0(game, frame);
            switch (frame) {
            case 3:
                world.complete = true;
                break;
            case 4:
                Post(game, CMD_NEXT_LEVEL);
                break;
            case 5:
                world.dead = true;
                break;
            case 6:
                Post(game, CMD_ONLINE);
                break;
            case 7:
                // The 20-letter stored name is cut to its first 12 letters, both in the game and
                // in the edit box.
                EXPECT_STREQ(game.GetOnlineUserName(), "abcdefghijkl");
                EXPECT_EQ(dynamic_cast<cTavik_EDIT_BOX*>(Gui(game).GetLayerControl(CTL_EDIT))->GetText(),
                          std::u16string(u"abcdefghijkl"));
                typeInto(game, u"");
                Post(game, CMD_USER_OK);
                break;
            case 8:
                EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_ONLINE_USER) << "an empty name is not taken";
                typeInto(game, u"alice");
                Post(game, CMD_USER_OK);
                break;
            case 9:
                EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_ONLINE_PASSWORD);
                // é lies outside ASCII, so the password is refused and its dialog stays open.
                typeInto(game, u"s\u00E9cret");
                Post(game, CMD_PASSWORD_OK);
                break;
            case 10:
                EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_ONLINE_PASSWORD) << "only ASCII passwords";
                typeInto(game, u"secret");
                Post(game, CMD_PASSWORD_OK);
                break;
            case 11:
                EXPECT_EQ(game.GetDialogId(), DIALOG_ONLINE_TRANSFER);
                transferFrame = frame;
                break;
            default:
                break;
            }
            // The transfer has ended when the online state is idle with its dialog still open. The
            // status shows the user, and no password is kept.
            if (transferFrame > 0 && game.GetOnlineState() == ONLINE_IDLE && game.IsDialogOpen()) {
                EXPECT_EQ(SlotText(game, CTL_STATUS), u"alice");
                EXPECT_FALSE(game.GetOnline().HasPassword());
                Post(game, CMD_TRANSFER_DONE);
                transferFrame = -2;
            }
            // The run ends once the game is back at the main menu after the transfer. 200 frames
            // caps a stalled run.
            if (transferFrame == -2 && game.IsState(STATE_MAIN_MENU)) return false;
            return frame < 200;
        },
        options);
    EXPECT_EQ(transferFrame, -2);
    EXPECT_EQ(sleeps, std::vector<uint32_t>{400}) << "the client goes 400 ms after its connection closed";
    // The server is stopped before its count is read; exactly one score must have reached it.
    server.Stop();
    EXPECT_EQ(script.scoresHandled, 1);
}

}  // namespace
}  // namespace game_test
