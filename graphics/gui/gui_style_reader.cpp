// Reading a style file into one of the GUI manager's styles.
#include <cstring>

#include "foundation/base/define_table.h"
#include "foundation/base/errors.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/gui/gui_lexing.h"
#include "graphics/gui/gui_manager.h"

namespace {

// Reads a style file, line by line, into one GUI style. LoadStyle skips blank lines and //
// comments, reads a keyword and passes control to sStyleReading, which reads that keyword's
// arguments and hands them to the manager's setters. Colour and frame names are resolved through a
// define table loaded from a header file. Most errors show a box with the line number and skip the
// rest of that line, but some malformed argument lists are dropped without a box.
// SetForegroundMaterial sets a flag that applies to every later Material line in the same file.
const sLomar_KEYWORD kStyleKeywords[] = {
    {KeywordCode("mats"), "Material"},     {KeywordCode("mafo"), "SetForegroundMaterial"},
    {KeywordCode("font"), "Font"},         {KeywordCode("colr"), "Color"},
    {KeywordCode("fram"), "Frame"},        {KeywordCode("casz"), "Caption"},
    {KeywordCode("bord"), "ClientBorder"}, {KEYWORD_END, "end"},
};

// Buffer size for keywords and define names.
constexpr int kNameLength = 200;

// State of one style file being read.
struct sStyleReading {
    cTavik_GUI_MANAGER* manager;
    int style;
    cLomar_PARSER& lexer;
    const cLomar_DEFINE_TABLE& defines;
    // Set by SetForegroundMaterial and never reset, so it holds until the end of the file.
    bool foreground;

    void Error(const char* message) {
        ErrorBox(__FILE__, __LINE__, "%s [Line:%d]", message, lexer.GetLine());
        // Skipping the line keeps the main loop from reading the bad arguments as keywords.
        lexer.SkipLine();
    }
    bool ReadFloats(float* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!lexer.ReadFloat(values[i])) return false;
        return true;
    }
    // A colour or frame name resolved through the define table; false (with its box) when unknown.
    bool ReadName(const char* missingMessage, int& value) {
        char name[kNameLength];
        if (!lexer.ReadWord(name, sizeof(name))) {
            Error(missingMessage);
            return false;
        }
        if (!defines.Find(name, value)) {
            ErrorBox(__FILE__, __LINE__, "Error solving define value string: '%s' [Line:%d]", name, lexer.GetLine());
            lexer.SkipLine();
            return false;
        }
        return true;
    }

    void Material() {
        // Only names[0] is read; the other three stay zeroed.
        char names[4][128] = {};
        float size = 0.0f;
        if (!lexer.ReadString(names[0], sizeof(names[0])) || !lexer.ReadFloat(size))
            return Error("Error reading material filename");
        int material = -1;
        // Without an engine the style still gets its size and foreground setting with material -1,
        // which SetStyleMaterial keeps out of the draw order.
        if (cTavik_ENGINE* engine = cTavik_ENGINE::Get()) {
            engine->LoadTexture(names[0], TEXFLAG_SINGLE_LEVEL | TEXFLAG_CLAMP);
            material = engine->CreateDefaultMaterial(DEFAULT_PATTERN_ALPHA, names);
        }
        manager->SetStyleMaterial(style, material, size, foreground);
    }
    void Font() {
        char name[512];
        float size = 0.0f;
        if (!lexer.ReadString(name, sizeof(name)) || !lexer.ReadFloat(size))
            return Error("Error reading font filename");
        int slot = manager->LoadFont(name);
        // If no font slot is free, the style's font is left unchanged.
        if (slot != -1) manager->SetStyleFont(style, slot, size);
    }
    void Color() {
        int id = 0, rgba[4];
        if (!ReadName("Error reading color name", id)) return;
        for (int& channel : rgba)
            if (!lexer.ReadInt(channel)) return;  // dropped silently
        manager->SetStyleColor(style, id, rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    void Frame() {
        int id = 0;
        float uvwh[4];
        if (!ReadName("Error reading frame uv coordinates", id)) return;
        if (!ReadFloats(uvwh, 4)) return;  // dropped silently
        const sTavik_GUI_STYLE* s = manager->GetStyle(style);
        // Checked here as well so that a missing material size shows an error box instead of
        // meeting SetStyleFrame's silent return; a Frame line must therefore come after a Material
        // line.
        if (s == nullptr || !(s->materialSize > 0.0f)) return Error("Error reading frame uv coordinates");
        manager->SetStyleFrame(style, id, uvwh[0], uvwh[1], uvwh[2], uvwh[3]);
    }
    void Caption() {
        float v[4];
        if (!ReadFloats(v, 4)) return Error("Error reading caption size");
        manager->SetStyleCaption(style, v[0], v[1], v[2], v[3]);
    }
    void ClientBorder() {
        float v[4];
        if (!ReadFloats(v, 4)) return Error("Error reading client border values");
        manager->SetStyleClientBorder(style, v[0], v[1], v[2], v[3]);
    }
};

}  // namespace

void cTavik_GUI_MANAGER::LoadStyle(int style, const char* fileName) {
    cLomar_PARSER lexer(fileName);
    cLomar_DEFINE_TABLE defines("Tavik_Public.hpp");
    sStyleReading reading{this, style, lexer, defines, false};
    char word[kNameLength];
    while (lexer.NextNonBlank()) {
        // Steps back over the character NextNonBlank found, so that the comment check and the word
        // read start with it.
        lexer.StepBack();
        lexer.SkipBlanks();
        if (lexer.IsChar('/') && lexer.PeekNextChar() == '/') {
            lexer.SkipLine();
            continue;
        }
        // If the read still fails after skipping one character, the loop goes on to the next turn.
        if (!ReadWordOrSkip(lexer, word, sizeof(word))) continue;
        switch (FindKeyword(word, kStyleKeywords)) {
        case KeywordCode("mats"):
            reading.Material();
            break;
        case KeywordCode("mafo"):
            reading.foreground = true;
            break;
        case KeywordCode("font"):
            reading.Font();
            break;
        case KeywordCode("colr"):
            reading.Color();
            break;
        case KeywordCode("fram"):
            reading.Frame();
            break;
        case KeywordCode("casz"):
            reading.Caption();
            break;
        case KeywordCode("bord"):
            reading.ClientBorder();
            break;
        // Unknown words and end are ignored; reading goes on to the end of the file.
        default:
            break;
        }
    }
}
