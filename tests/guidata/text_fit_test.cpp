#include "tools/fontbake/font_source.h"
#include "tools/fontbake/glyph_page.h"
#include "tools/textlib/text_library_compiler.h"

#include "foundation/base/text_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace {

std::string ReadSource(const std::string& relative) {
    std::ifstream input(std::string(std::getenv("TEST_SOURCE_DIR")) + "/" + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

// The six libraries compiled from data/text and read back through the text manager, and the big
// font baked as the data step bakes it.
class GameTexts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(fontbake::ParseFontSource(ReadSource("data/gui/fonts.txt"), fontSource, error)) << error;
        const fontbake::FontSpec& big = fontSource.fonts.at(0);
        auto face = art2d::FontFace::Open("/usr/share/fonts/truetype/dejavu/" + big.file, error);
        ASSERT_TRUE(face) << error;
        ASSERT_TRUE(fontbake::BakeFont(*face, big, fontSource, bigFont, error)) << error;
        for (const fontbake::BakedGlyph& g : bigFont.glyphs) advances[g.character] = g.lead + g.width + g.trail;
    }

    void SetUp() override {
        for (int language = 0; language < 6; ++language) {
            const std::string name = "text0" + std::to_string(language);
            std::vector<uint8_t> library;
            std::string error;
            ASSERT_TRUE(textlib::CompileTextLibrary(ReadSource("data/text/" + name + ".txt"), library, error)) << error;
            std::ofstream(name + ".lib", std::ios::binary)
                .write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));
            libraries[language] = std::make_unique<cLomar_TEXT_MANAGER>((name + ".lib").c_str());
        }
    }

    std::u16string Text(int language, int number) const {
        const char16_t* text = libraries[language]->GetText(number);
        return text ? std::u16string(text) : std::u16string();
    }

    // Width in pixels of the widest line, measured as the GUI's font measures.
    static float Width(const std::u16string& text, float size) {
        float widest = 0, line = 0;
        for (char16_t c : text) {
            if (c == u'|') {
                line = 0;
                continue;
            }
            line += c == u' ' ? 0.3f * size : (advances.count(c) ? advances.at(c) * size : 0.0f);
            widest = std::max(widest, line);
        }
        return widest;
    }

    static fontbake::FontSource fontSource;
    static fontbake::BakedFont bigFont;
    static std::map<char32_t, float> advances;
    std::unique_ptr<cLomar_TEXT_MANAGER> libraries[6];
};

fontbake::FontSource GameTexts::fontSource;
fontbake::BakedFont GameTexts::bigFont;
std::map<char32_t, float> GameTexts::advances;

const std::set<int> UNUSED_NUMBERS = {18, 19, 55, 64, 65, 66};

TEST_F(GameTexts, EveryLanguageHasEveryNumberInCharactersTheFontHolds) {
    for (int language = 0; language < 6; ++language) {
        for (int number = 0; number <= 85; ++number) {
            const std::u16string text = Text(language, number);
            EXPECT_EQ(text.empty(), UNUSED_NUMBERS.count(number) == 1) << "language " << language << " text " << number;
            for (char16_t c : text) {
                EXPECT_TRUE(c == u' ' || c == u'|' || advances.count(c))
                    << "language " << language << " text " << number << " character " << static_cast<int>(c);
            }
        }
        EXPECT_EQ(libraries[language]->GetText(86), nullptr);
    }
}

// Every text fits the place the screens give it at 640 x 480.
TEST_F(GameTexts, TextsFitTheirPlacesOnTheSmallestScreen) {
    const struct {
        std::vector<int> numbers;
        float size;
        float width;
    } places[] = {
        {{0, 1, 2, 3, 13, 14}, 48, 400},                  // title buttons
        {{4, 30, 39, 52, 53, 54}, 52, 560},               // dialog titles
        {{5, 6, 7, 8, 9, 10, 11}, 48, 600},               // world buttons
        {{5, 6, 7, 8, 9, 10, 11}, 62, 640},               // level caption
        {{12}, 34, 640},                                  // bonus level caption
        {{20, 21}, 19, 360},                              // help lines beside the big picture
        {{22, 23}, 19, 600},                              // help lines
        {{24}, 19, 250},                                  // help line under the big picture
        {{25, 26, 28, 29, 50, 56, 57, 58, 59}, 48, 580},  // dialog buttons
        {{27}, 52, 260},                                  // pause notice
        {{36, 37}, 52, 250},                              // labels left of the volume sliders
        {{40}, 52, 550},                                  // tally title
        {{41, 42, 43, 44, 45, 47, 48, 49}, 40, 400},      // tally rows, count on the right
        {{46}, 52, 300},                                  // score line, score on the right
        {{51, 32}, 48, 300},                              // high-score buttons
        {{67, 68, 69, 5, 6, 7, 8, 9, 10, 11}, 36, 400},   // transfer rows, values on the right
        {{15, 16, 17}, 27, 300},                          // credit roles, names on the right
    };
    for (int language = 0; language < 6; ++language) {
        for (const auto& place : places) {
            for (int number : place.numbers) {
                EXPECT_LE(Width(Text(language, number), place.size), place.width)
                    << "language " << language << " text " << number << " at size " << place.size;
            }
        }
    }
}

// A label and the button value drawn in the same rectangle must not run into each other.
TEST_F(GameTexts, LabelsAndValuesSharingARowLeaveRoom) {
    const struct {
        int label;
        float labelSize;
        std::vector<int> values;
        float valueSize;
        float width;
    } rows[] = {
        {31, 52, {33, 34, 35}, 48, 540},                              // controller
        {70, 52, {71, 72, 73, 74, 75, 76, 77, 78, 79, 80}, 48, 540},  // language
        {61, 30, {60, 62, 63, 81, 82, 83, 84, 85}, 30, 580},          // transfer status and column head
        {38, 42, {}, 42, 230},                                        // level label, "18" after it
    };
    for (int language = 0; language < 6; ++language) {
        for (const auto& row : rows) {
            const float label = Width(Text(language, row.label), row.labelSize);
            EXPECT_LE(label, row.width) << "language " << language << " text " << row.label;
            for (int value : row.values) {
                EXPECT_LE(label + Width(Text(language, value), row.valueSize), row.width)
                    << "language " << language << " texts " << row.label << " and " << value;
            }
        }
    }
}

}  // namespace
