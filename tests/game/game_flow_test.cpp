// Scripted runs of the whole game on the null device with a scripted world: start-up, the
// configuration, the menus and options, every dialog, quitting.
#include <algorithm>
#include <filesystem>

#include "foundation/app/input_codes.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/registry_key.h"
#include "game/app/end_screen.h"
#include "game/app/game_widgets.h"
#include "game/app/highscore_table.h"
#include "graphics/engine/engine.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/list_box.h"
#include "tests/game/flow_helpers.h"
#include "tests/online/loopback_score_server.h"

namespace game_test {
namespace {

using GameFlow = GameHarness;

using GameFlow = GameHarness;

TEST_F(GameFlow, StartUpShowsTheMainMenuOverTheTitleLevel) {
    bool checked = false;
    Run([&](cHARNESS_GAME& game, int frame) {
        // Frames 0 and 1 pass without checks, and everything is checked once at frame 2.
        if (frame < 2) return true;
        // The harness sets this at frame 0 when the device presented a frame between the end of
        // Init and the first update.
        EXPECT_FALSE(game.presentedBeforeFirstUpdate) << "nothing half-built is shown";
        EXPECT_TRUE(game.IsState(STATE_MAIN_MENU));
        EXPECT_EQ(Gui(game).GetLayer(), LAYER_TITLE);
        EXPECT_TRUE(Gui(game).IsCursorShown());
        EXPECT_NE(DialogButton(game, CMD_START), nullptr) << "the menu lies in the root window";
        // The first call the scripted world records is the title level.
        EXPECT_EQ(world.calls.at(0), "title 100");
        // LinkDataSet leaves score files out, so this file is the one the game writes at start-up,
        // and it is expected to be 684 bytes.
        EXPECT_EQ(std::filesystem::file_size("score.dat"), 684u);
        cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance();
        // 60 is the default music volume, the same value that CMD_RESTORE_VOLUMES brings back in
        // the options test.
        EXPECT_TRUE(music != nullptr && music->IsPlaying() && music->GetVolume() == 60);
        EXPECT_EQ(BoxTexts(), "") << "every resource of the screens loads";
        checked = true;
        return false;
    });
    EXPECT_TRUE(checked);
}

TEST_F(GameFlow, StateRequestsSwitchAtTheNextPassAndForceEntersAgain) {
    // Counts how often the title level has been shown, so each entry into the main-menu state can
    // be seen.
    auto titleShows = [this] { return std::count(world.calls.begin(), world.calls.end(), "title 100"); };
    Run([&](cHARNESS_GAME& game, int frame) {
        if (frame == 1) {
            EXPECT_EQ(titleShows(), 1);
            // The request is made at frame 1 and its effect is checked at frame 2, after a full
            // pass.
            game.RequestState(STATE_MAIN_MENU, false);
        }
        if (frame == 2) {
            EXPECT_EQ(titleShows(), 1) << "the current state again without force does nothing";
            game.RequestState(STATE_MAIN_MENU, true);
            // The forced request has not switched anything yet, so the state still reads MAIN_MENU
            // in the same frame.
            EXPECT_TRUE(game.IsState(STATE_MAIN_MENU));
        }
        if (frame == 3) {
            EXPECT_EQ(titleShows(), 2) << "with force the state is left and entered once more";
            game.RequestState(STATE_HIGHSCORES, false);
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_NONE) << "the switch waits for the next pass";
        }
        if (frame == 4) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_HIGHSCORES);
            return false;
        }
        return true;
    });
}

TEST_F(GameFlow, ConfigIsClampedAndRewritten) {
    sRUN_OPTIONS options;
    // Controller 5 is out of range and MouseSpeed -1 is below the floor, so both are expected to
    // be clamped. The line starting with ShoeSize is an unknown key and is dropped whole: its
    // trailing "Music 99" is ignored, which is why the volume reads 30 and not 99.
    options.extraConfig = "Controller 5\r\nMusic 30\r\nSFX 90\r\nMouseSpeed -1\r\nShoeSize 12 Music 99\r\n";
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            if (frame == 1) {
                EXPECT_EQ(game.GetController(), 0);
                EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance()->GetVolume(), 30);
                EXPECT_EQ(cOrlen_SOUND_MANAGER::GetInstance()->GetVolume(), 90);
                EXPECT_FLOAT_EQ(game.GetSettings().mouseSpeed, 1.0f);
                Post(game, CMD_OPTIONS);
            } else if (frame == 2) {
                auto* slider = dynamic_cast<cGAME_SLIDER*>(Gui(game).GetLayerControl(CTL_MUSIC_SLIDER));
                // The slider shows volume / 5: 30 gives 6. Setting 9 gives 45, which is checked at
                // frame 3.
                EXPECT_EQ(slider->GetValue(), 6);
                slider->SetValue(9);
                Post(game, CMD_MUSIC_VOLUME);
            } else if (frame == 3) {
                EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance()->GetVolume(), 45);
                return false;
            }
            return true;
        },
        options);
    const std::string config = FileText("config.txt");
    // The rewritten file keeps the clamped values and the known keys, with the mouse speed written
    // to three decimals.
    EXPECT_NE(config.find("Controller 0\r\nMusic 45\r\nSFX 90\r\nMouseSpeed 1.000\r\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("ShoeSize"), std::string::npos);
}

TEST_F(GameFlow, WorldChoiceGreysLockedWorldsAndStartsPlay) {
    {
        cHIGHSCORE_TABLE table("score.dat");
        // Writing the table before Run makes the game read this flag when it starts.
        table.SetFlag(3, 7);  // any non-zero flag unlocks
        table.Save("score.dat");
    }
    Run([&](cHARNESS_GAME& game, int frame) {
        if (frame == 1) Post(game, CMD_START);
        if (frame == 2) {
            EXPECT_TRUE(game.IsState(STATE_LEVEL_SELECT));
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_LEVEL_SELECT);
            for (int w = 0; w < 7; ++w) {
                cTavik_CONTROL* button = DialogButton(game, CMD_WORLD_1 + w);
                if (button == nullptr) {
                    ADD_FAILURE() << "missing: button";
                    return false;
                }
                // Only the buttons for worlds 0, 3 and 6 are expected to be shown.
                EXPECT_EQ(button->IsShown(), w == 0 || w == 3 || w == 6) << "world " << w;
            }
            // The third world's button, which is expected to start level 7.
            Post(game, CMD_WORLD_1 + 2);
        }
        if (frame == 4) {
            EXPECT_TRUE(game.IsState(STATE_PLAY));
            EXPECT_EQ(game.GetLevelNumber(), 7);
            EXPECT_EQ(world.calls.back(), "start 7 450");
            EXPECT_EQ(Gui(game).GetLayer(), LAYER_HUD);
            EXPECT_EQ(SlotText(game, CTL_CAPTION), Text(game, 7)) << "the start level of world 2";
            return false;
        }
        return true;
    });
}

TEST_F(GameFlow, OptionsControllerVolumesAndLanguage) {
    std::u16string englishStart;
    Run([&](cHARNESS_GAME& game, int frame) {
        switch (frame) {
        case 1:
            englishStart = Text(game, 0);
            Post(game, CMD_OPTIONS_ALIAS_B);
            break;
        case 2: {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_OPTIONS);
            // The default volume of 60 shows as 12 on the slider (60 / 5). Setting 13 gives 65,
            // which is checked at frame 3.
            EXPECT_EQ(dynamic_cast<cGAME_SLIDER*>(Gui(game).GetLayerControl(CTL_MUSIC_SLIDER))->GetValue(), 12);
            dynamic_cast<cGAME_SLIDER*>(Gui(game).GetLayerControl(CTL_MUSIC_SLIDER))->SetValue(13);
            Post(game, CMD_MUSIC_VOLUME);
            // One controller post moves the controller from 0 to 1, and the slot then shows text
            // 34.
            Post(game, CMD_CONTROLLER);
            break;
        }
        case 3:
            EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance()->GetVolume(), 65);
            EXPECT_EQ(game.GetController(), 1);
            EXPECT_EQ(SlotText(game, CTL_CONTROLLER), Text(game, 34));
            Post(game, CMD_RESTORE_VOLUMES);
            break;
        case 4:
            EXPECT_EQ(cOrlen_MEDIA_PLAYER::GetInstance()->GetVolume(), 60);
            Post(game, CMD_LANGUAGE);
            break;
        case 5:
            EXPECT_EQ(game.GetLanguage(), 1);
            EXPECT_TRUE(Gui(game).IsLanguageChanged());
            EXPECT_FALSE(SlotText(game, CTL_LANGUAGE).empty()) << "the new language's name";
            // Back is posted at frame 5 and the title layer is checked at frame 7, so the re-entry
            // has two passes to finish.
            Post(game, CMD_BACK);
            break;
        case 7:
            EXPECT_EQ(Gui(game).GetLayer(), LAYER_TITLE) << "the main menu is entered again";
            // Text 0 differs from the text read at frame 1, which shows that the GUI texts were
            // reloaded in the new language.
            EXPECT_NE(Text(game, 0), englishStart);
            return false;
        default:
            break;
        }
        return true;
    });
}

TEST_F(GameFlow, QuitShowsTheEndScreenThenFadesTheMusic) {
    int quitFrame = -1;
    const int frames = Run([&](cHARNESS_GAME& game, int frame) {
        // Quit is posted at frame 1 and the QUIT state is checked at frame 3.
        if (frame == 1) Post(game, CMD_QUIT);
        if (frame == 3) {
            EXPECT_TRUE(game.IsState(STATE_QUIT));
            EXPECT_EQ(world.releases, 1);
            EXPECT_NE(game.GetEndScreen(), nullptr);
            quitFrame = frame;
        }
        // Space is held on every frame from the quit on, because the harness clears the keys after
        // each update.
        if (quitFrame > 0) game.keys = {{KEY_SPACE, 3}};
        // Frame 2000 only bounds the run if the game does not end by itself.
        return frame < 2000;
    });
    static_cast<void>(frames);
    ASSERT_FALSE(sleeps.empty());
    // The fade records one sleep per volume step.
    EXPECT_EQ(sleeps.size(), 61u) << "60 down to 0 in steps of 1";
    EXPECT_EQ(world.releases, 1);
}

TEST_F(GameFlow, ClosingTheWindowReleasesTheWorldWithoutFade) {
    // The script stops at frame 3, and the resulting quit ends the game without a music fade, so
    // no sleep is recorded.
    Run([&](cHARNESS_GAME&, int frame) { return frame < 3; });
    EXPECT_EQ(world.releases, 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(GameFlow, EveryDialogOpensAndClosesAtThreeSizes) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        sRUN_OPTIONS options;
        options.width = width;
        options.height = height;
        Run(
            [&](cHARNESS_GAME& game, int frame) {
                // Each dialog takes two frames: it is opened on the even frame and closed on the
                // odd one. For example, frames 0 and 1 handle dialog 1 and frames 2 and 3 handle
                // dialog 2, up to DIALOG_ONLINE_TRANSFER.
                const int dialog = frame / 2 + 1;
                if (dialog > DIALOG_ONLINE_TRANSFER) return false;
                if (frame % 2 == 0) {
                    Gui(game).OpenDialog(dialog);
                    EXPECT_EQ(Gui(game).GetOpenDialog(), dialog);
                } else {
                    // The online transfer has its upload cancelled before the dialog is closed.
                    if (dialog == DIALOG_ONLINE_TRANSFER) game.CancelOnlineUpload();
                    Gui(game).OpenDialog(DIALOG_NONE);
                    EXPECT_EQ(Gui(game).GetLayerControl(CTL_STATUS), nullptr) << "closed dialogs leave no slot";
                    EXPECT_EQ(Gui(game).GetLayerControl(CTL_SCORE_LINE), nullptr);
                }
                return true;
            },
            options);
    }
    EXPECT_EQ(BoxTexts().find("ERROR"), std::string::npos) << BoxTexts();
}

TEST_F(GameFlow, DormantCommandsAndSlotRanges) {
    Run([&](cHARNESS_GAME& game, int frame) {
        // Each alias opens the options dialog. Frames 1 to 3 close the current dialog and post the
        // next alias, and frames 2 to 4 check the result of the previous frame's post.
        const int aliases[] = {CMD_OPTIONS_ALIAS_A, CMD_OPTIONS_ALIAS_B, CMD_OPTIONS_ALIAS_C};
        if (frame >= 2 && frame <= 4) {
            EXPECT_EQ(Gui(game).GetOpenDialog(), DIALOG_OPTIONS);
        }
        if (frame >= 1 && frame <= 3) {
            Gui(game).OpenDialog(DIALOG_NONE);
            Post(game, aliases[frame - 1]);
        }
        if (frame == 5) {
            // Slot numbers below 0 and at CTL_SLOT_COUNT or above give no control.
            EXPECT_EQ(Gui(game).GetLayerControl(-1), nullptr);
            EXPECT_EQ(Gui(game).GetLayerControl(CTL_SLOT_COUNT), nullptr);
            Gui(game).OpenDialog(DIALOG_ONLINE_INFO);
            EXPECT_NE(Gui(game).GetLayerControl(CTL_INFO_CANCEL), nullptr);
            Post(game, CMD_ONLINE_CANCEL);
            Post(game, 123456);  // no such command: nothing happens
        }
        if (frame == 6) {
            // The cancel posted at frame 5 has stopped the online state by the next pass.
            EXPECT_EQ(game.GetOnlineState(), ONLINE_STOPPED);
            return false;
        }
        return true;
    });
}

}  // namespace
}  // namespace game_test
