// Every text of ours fits where the screens draw it. For each of the six languages and each screen
// width the game offers, every layer and dialog is built and each control drawn, together with the
// texts the game writes into the named controls later. The ink of the glyphs, read back from the
// quads the font wrote and the font page they sample, must lie inside the text's rectangle (all
// lines of a multi-line text; one line's height is the font's and the layout's), inside its window
// and the screen, and clear of every other text and picture of its window.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/game_gui.h"
#include "game/app/level_rules.h"
#include "game/app/utf16_text.h"
#include "graphics/gui/font.h"
#include "graphics/gui/image.h"
#include "graphics/gui/label.h"
#include "graphics/gui/window.h"
#include "tests/game/drawn_ink.h"
#include "tests/game/game_harness.h"

namespace game_test {
namespace {

constexpr int LANGUAGE_COUNT = 6;
const char* const LANGUAGE_NAMES[LANGUAGE_COUNT] = {"English", "German", "French", "Spanish", "Dutch", "Italian"};
constexpr float SLACK = 1.0f;  // pixels: the writer's half-pixel shift and the ink's edges rounded to texels
constexpr int FIRST_BONUS_LEVEL_TEXT = 11, BONUS_SUBCAPTION_TEXT = 12, LEVEL_TEXT = 38, SCORE_TEXT = 46;

struct sSCREEN {
    const char* name;
    int layer;
    int dialog;
};

// The screens as the game shows them: the title's dialogs over the title, the game's over the HUD.
const sSCREEN TITLE_SCREENS[] = {
    {"title", LAYER_TITLE, DIALOG_NONE},
    {"world choice", LAYER_TITLE, DIALOG_LEVEL_SELECT},
    {"credits", LAYER_TITLE, DIALOG_CREDITS},
    {"help", LAYER_TITLE, DIALOG_HELP},
    {"options", LAYER_TITLE, DIALOG_OPTIONS},
    {"high scores", LAYER_TITLE, DIALOG_HIGHSCORES},
    {"name entry", LAYER_TITLE, DIALOG_NAME_ENTRY},
    {"online information", LAYER_TITLE, DIALOG_ONLINE_INFO},
    {"online user", LAYER_TITLE, DIALOG_ONLINE_USER},
    {"online password", LAYER_TITLE, DIALOG_ONLINE_PASSWORD},
    {"online transfer", LAYER_TITLE, DIALOG_ONLINE_TRANSFER},
};
const sSCREEN GAME_SCREENS[] = {
    {"in-game display", LAYER_HUD, DIALOG_NONE},    {"pause", LAYER_HUD, DIALOG_PAUSE},
    {"game menu", LAYER_HUD, DIALOG_GAME_MENU},     {"game over", LAYER_HUD, DIALOG_GAME_OVER},
    {"final score", LAYER_HUD, DIALOG_FINAL_SCORE}, {"level complete", LAYER_HUD, DIALOG_LEVEL_COMPLETE},
    {"level editor", LAYER_HUD, DIALOG_EDITOR},     {"end of the game", LAYER_END, DIALOG_GAME_END},
};

// A text as drawn: its control, its rectangle and window on the screen, and the ink of each glyph
// and of each line.
struct sDRAWN_TEXT {
    cTavik_LABEL* label;
    cLomar_RECT rect, window;
    std::vector<cLomar_RECT> glyphs, lines;
};
struct sDRAWN_PICTURE {
    std::vector<sDRAWN_QUAD> quads;
};
// The texts and pictures of one window's batch: they are drawn together, so they must not meet.
struct sBATCH {
    std::vector<sDRAWN_TEXT> texts;
    std::vector<sDRAWN_PICTURE> pictures;
};

// Texts with letters are ours; numbers (ranks, scores, counts) follow the game's rules.
bool HasLetters(const cTavik_LABEL* label) {
    for (const char16_t* c = label->GetText(); c != nullptr && *c != 0; ++c) {
        if ((*c >= u'A' && *c <= u'Z') || (*c >= u'a' && *c <= u'z') || *c >= 0xC0) return true;
    }
    return false;
}

bool Overlap(const cLomar_RECT& a, const cLomar_RECT& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > SLACK &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > SLACK;
}
cLomar_RECT Union(const cLomar_RECT& a, const cLomar_RECT& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}
bool Inside(const cLomar_RECT& ink, const cLomar_RECT& area, bool vertically) {
    const bool across = ink.x >= area.x - SLACK && ink.x + ink.width <= area.x + area.width + SLACK;
    return across && (!vertically || (ink.y >= area.y - SLACK && ink.y + ink.height <= area.y + area.height + SLACK));
}
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
std::string Describe(const cLomar_RECT& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

class cTEXT_FIT {
public:
    cTEXT_FIT(cGAME& game, std::set<std::string>& offenders)
        : game(game), gui(*game.GetGameGUI()), offenders(offenders) {
        for (int style = 0; style <= 1; ++style) {
            const cTavik_FONT* font = gui.GetStyle(style)->font;
            const std::string name = style == 0 ? "font_big" : "font_small";
            for (int page = 0; page < font->GetPageCount(); ++page) {
                const std::string texture = name + (page < 10 ? "0" : "") + std::to_string(page);
                EXPECT_TRUE(ink.AddTexture(font->GetPageMaterial(page), texture, true)) << texture;
            }
        }
        const char* const imageSets[] = {"fenwarde", "sc", "icons", "help", "eastereggs"};
        for (int style = 2; style <= 6; ++style) {
            EXPECT_TRUE(ink.AddTexture(gui.GetStyle(style)->material, imageSets[style - 2], false))
                << imageSets[style - 2];
        }
    }

    // Every screen in every language.
    void CheckScreens(const sSCREEN* screens, size_t count) {
        for (int language = 0; language < LANGUAGE_COUNT; ++language) {
            game.SetLanguage(language);
            gui.LoadTextLibrary();
            for (size_t i = 0; i < count; ++i) {
                context = std::string(LANGUAGE_NAMES[language]) + ", " +
                          std::to_string(static_cast<int>(gui.GetScreenRect().width)) + " wide, " + screens[i].name +
                          (game.GetLevelNumber() > 19 ? " (bonus level)" : "");
                gui.SetLayer(LAYER_NONE);
                gui.SetLayer(screens[i].layer);
                gui.OpenDialog(screens[i].dialog);
                Check();
                WriteLaterTexts();
            }
        }
        gui.SetLayer(LAYER_NONE);
    }

private:
    // Sets each text the game may write into a named control of the screen, checking each.
    void WriteLaterTexts() {
        for (const auto& [slot, texts] : LaterTexts()) {
            auto* label = dynamic_cast<cTavik_LABEL*>(gui.GetLayerControl(slot));
            if (label == nullptr || !IsOnScreen(label)) continue;
            for (const std::u16string& text : texts) {
                label->SetText(text.c_str());
                Check();
            }
        }
    }

    // The texts the game writes later, by named slot, at their longest.
    std::vector<std::pair<int, std::vector<std::u16string>>> LaterTexts() {
        auto text = [this](int number) { return std::u16string(gui.GetText(number) ? gui.GetText(number) : u""); };
        auto withNumber = [&](int number, int value) {
            tTEXT<128> line;
            FormatText(line.units, 128, "%s %d", text(number).c_str(), value);
            return std::u16string(line.c_str());
        };
        std::vector<std::u16string> captions;
        for (int world = 0; world < WORLD_COUNT; ++world) captions.push_back(text(5 + world));
        captions.push_back(withNumber(LEVEL_TEXT, 19));
        captions.push_back(withNumber(FIRST_BONUS_LEVEL_TEXT, 9));
        std::vector<std::u16string> statuses = {u"WWWWWWWWWWWW"};  // the user's name, 12 characters
        for (int number : {60, 62, 63, 81, 82, 83, 84, 85}) statuses.push_back(text(number));
        std::vector<std::u16string> languages;
        for (int number = 71; number <= 80; ++number) languages.push_back(text(number));
        std::vector<std::pair<int, std::vector<std::u16string>>> later = {
            {CTL_CAPTION, captions},
            {CTL_SUBCAPTION, {text(BONUS_SUBCAPTION_TEXT)}},
            {CTL_LEVEL, {withNumber(LEVEL_TEXT, 19)}},
            {CTL_SCORE, {gui.GetOpenDialog() == DIALOG_GAME_END ? u"99999+5x1000=104999" : u"9999999"}},
            {CTL_SCORE_LINE,
             {gui.GetOpenDialog() == DIALOG_LEVEL_COMPLETE ? u"9999999" : withNumber(SCORE_TEXT, 9999999)}},
            {CTL_TALLY_TIME, {u"9:59"}},
            {CTL_TALLY_TIME_POINTS, {u"599 sec x 10 = 5990"}},
            {CTL_TALLY_LEVEL_POINTS, {u"99999"}},
            {CTL_STATUS, statuses},
            {CTL_TRANSFER_BUTTON, {text(28), text(57)}},
            {CTL_CONTROLLER, {text(33), text(34), text(35)}},
            {CTL_LANGUAGE, languages},
            {CTL_EDIT, {u"WWWWWWWWWWWW"}},
        };
        for (int k = 0; k < 3; ++k) {
            later.push_back({CTL_TALLY_COUNT + k, {u"99/99"}});
            later.push_back({CTL_TALLY_POINTS + k, {u"99 x 50 = 4950"}});
            later.push_back({CTL_INFO_VALUE + k, {u"9999999"}});
        }
        for (int row = 0; row < 10; ++row) later.push_back({CTL_RESULT_ROW + row, {u"9999999 (99999)"}});
        return later;
    }

    // The slot may still point at a control of a closed dialog: only controls in the tree count.
    bool IsOnScreen(const cTavik_CONTROL* control) const { return Contains(gui.GetRootWindow(), control); }
    static bool Contains(const cTavik_WINDOW* window, const cTavik_CONTROL* control) {
        const auto& controls = window->GetControls();
        if (std::find(controls.begin(), controls.end(), control) != controls.end()) return true;
        for (const auto* list : {&window->GetChildren(), &window->GetPopups()}) {
            for (const cTavik_WINDOW* child : *list) {
                if (Contains(child, control)) return true;
            }
        }
        return false;
    }

    void Check() {
        std::vector<std::pair<cTavik_WINDOW*, sBATCH>> batches;
        Gather(gui.GetRootWindow(), batches);
        const cLomar_RECT screen = gui.GetScreenRect();
        for (const auto& [window, batch] : batches) {
            for (size_t i = 0; i < batch.texts.size(); ++i) {
                const sDRAWN_TEXT& text = batch.texts[i];
                const bool ours = HasLetters(text.label);
                if (ours) CheckPlace(text, screen);
                for (size_t j = i + 1; j < batch.texts.size(); ++j) {
                    if (ours || HasLetters(batch.texts[j].label)) {
                        CheckApart(text, batch.texts[j]);
                    }
                }
                if (ours) {
                    for (const sDRAWN_PICTURE& picture : batch.pictures) CheckClear(text, picture);
                }
            }
        }
    }

    // Draws every text and picture of the window and its children, grouped by the batch they share.
    void Gather(cTavik_WINDOW* window, std::vector<std::pair<cTavik_WINDOW*, sBATCH>>& batches) {
        cTavik_WINDOW* owner = window->GetBatchOwner();
        auto found = std::find_if(batches.begin(), batches.end(), [&](const auto& b) { return b.first == owner; });
        if (found == batches.end()) found = batches.insert(batches.end(), {owner, sBATCH{}});
        const size_t index = static_cast<size_t>(found - batches.begin());
        for (cTavik_CONTROL* control : window->GetControls()) {
            if (auto* label = dynamic_cast<cTavik_LABEL*>(control)) {
                label->Draw();
                sDRAWN_TEXT text{label, control->GetScreenRect(), window->GetScreenRect(), {}, {}};
                Ink(*label, text);
                if (!text.lines.empty()) batches[index].second.texts.push_back(text);
            } else if (dynamic_cast<cTavik_IMAGE*>(control) != nullptr) {
                control->Draw();
                batches[index].second.pictures.push_back({DrawnQuads(*control)});
            }
        }
        for (const auto* list : {&window->GetChildren(), &window->GetPopups()}) {
            for (cTavik_WINDOW* child : *list) Gather(child, batches);
        }
    }

    // The ink of each of the label's glyphs, and of each line: glyphs of one line share their quads' top.
    void Ink(cTavik_CONTROL& label, sDRAWN_TEXT& text) {
        std::vector<float> tops;
        for (const sDRAWN_QUAD& quad : DrawnQuads(label)) {
            cLomar_RECT box;
            if (!ink.InkBox(quad, box)) continue;
            text.glyphs.push_back(box);
            const auto top = std::find(tops.begin(), tops.end(), quad.y0);
            if (top == tops.end()) {
                tops.push_back(quad.y0);
                text.lines.push_back(box);
            } else {
                cLomar_RECT& line = text.lines[static_cast<size_t>(top - tops.begin())];
                line = Union(line, box);
            }
        }
    }

    void CheckPlace(const sDRAWN_TEXT& text, const cLomar_RECT& screen) {
        const bool severalLines = text.lines.size() > 1;
        for (const cLomar_RECT& line : text.lines) {
            if (!Inside(line, text.rect, severalLines)) {
                Report(text, "runs outside its rectangle " + Describe(text.rect) + ": ink " + Describe(line));
            }
            if (!Inside(line, text.window, false)) {
                Report(text, "runs outside its window " + Describe(text.window) + ": ink " + Describe(line));
            }
            if (!Inside(line, screen, false)) Report(text, "runs off the screen: ink " + Describe(line));
        }
    }

    void CheckApart(const sDRAWN_TEXT& a, const sDRAWN_TEXT& b) {
        for (const cLomar_RECT& glyphA : a.glyphs) {
            for (const cLomar_RECT& glyphB : b.glyphs) {
                if (Overlap(glyphA, glyphB)) {
                    Report(a, "touches \"" + Utf8(b.label->GetText()) + "\": ink " + Describe(glyphA) + " and " +
                                  Describe(glyphB));
                    return;
                }
            }
        }
    }

    void CheckClear(const sDRAWN_TEXT& text, const sDRAWN_PICTURE& picture) {
        for (const cLomar_RECT& glyph : text.glyphs) {
            for (const sDRAWN_QUAD& quad : picture.quads) {
                if (ink.Covers(quad, glyph)) {
                    Report(text, "runs into a picture at " +
                                     Describe({quad.x0, quad.y0, quad.x1 - quad.x0, quad.y1 - quad.y0}) + ": ink " +
                                     Describe(glyph));
                    return;
                }
            }
        }
    }

    void Report(const sDRAWN_TEXT& text, const std::string& problem) {
        offenders.insert(context + ": \"" + Utf8(text.label->GetText()) + "\" " + problem);
    }

    cGAME& game;
    cGAME_GUI& gui;
    std::set<std::string>& offenders;
    cDRAWN_INK ink;
    std::string context;
};

class TextFit : public GameHarness, public ::testing::WithParamInterface<int> {};

// At each width: the title's screens and the game's on a level, then the game's on a bonus level.
TEST_P(TextFit, EveryTextFitsItsPlaceInEveryLanguage) {
    sRUN_OPTIONS options;
    options.width = GetParam();
    options.height = GetParam() * 3 / 4;
    std::set<std::string> offenders;
    bool checkedBonusLevel = false;
    Run(
        [&](cHARNESS_GAME& game, int frame) {
            if (frame == 2) {
                cTEXT_FIT fit(game, offenders);
                fit.CheckScreens(TITLE_SCREENS, std::size(TITLE_SCREENS));
                fit.CheckScreens(GAME_SCREENS, std::size(GAME_SCREENS));
                Post(game, CMD_WORLD_1 + WORLD_COUNT - 1);  // the bonus world
            } else if (frame > 2 && game.GetLevelNumber() >= FIRST_BONUS_LEVEL) {
                cTEXT_FIT fit(game, offenders);
                fit.CheckScreens(GAME_SCREENS, std::size(GAME_SCREENS));
                checkedBonusLevel = true;
                return false;
            }
            return frame < 30;
        },
        options);
    EXPECT_TRUE(checkedBonusLevel);
    std::string list;
    for (const std::string& offender : offenders) list += offender + "\n";
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " texts do not fit:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, TextFit, ::testing::Values(640, 800, 1024));

}  // namespace
}  // namespace game_test
