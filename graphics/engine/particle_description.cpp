#include "graphics/engine/particle_description.h"

#include <cstring>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"

namespace {

const sLomar_KEYWORD kParticleKeywords[] = {
    {KeywordCode("name"), "Name"},
    {KeywordCode("anim"), "Animation"},
    {KeywordCode("sped"), "Emmision_Speed"},
    {KeywordCode("life"), "Particle_Lifetime"},
    {KeywordCode("rand"), "Lifetime_Randomize"},
    {KeywordCode("ffrm"), "First_Frame"},
    {KeywordCode("lfrm"), "Last_Frame"},
    {KeywordCode("fdin"), "Fadein_Time"},
    {KeywordCode("fdou"), "Fadeout_Time"},
    {KeywordCode("scol"), "Start_Color_ARGB"},
    {KeywordCode("ecol"), "End_Color_ARGB"},
    {KeywordCode("ssiz"), "Start_Size"},
    {KeywordCode("esiz"), "End_Size"},
    {KeywordCode("thet"), "Init_Dir_Theta"},
    {KeywordCode("grav"), "Gravitation"},
    {KEYWORD_END, ""},
};

constexpr int kWordSize = 256;  // words of at most 255 characters

// Four integers alpha, red, green, blue; the low byte of each.
uint32_t ReadArgb(cLomar_PARSER& parser) {
    uint32_t color = 0;
    for (int channel = 0; channel < 4; ++channel) {
        color = (color << 8) | (uint32_t(parser.GetInt()) & 0xFFu);
    }
    return color;
}

// The quoted name, cut to the field; the reading goes on after the closing quote either way.
void ReadName(cLomar_PARSER& parser, char (&name)[32]) {
    parser.SkipBlanks();
    const char* opening = parser.GetCursor();
    if (!parser.ReadString(name, sizeof name)) {
        return;
    }
    // A cut leaves the cursor on the last character kept; a whole name ends past its closing
    // quote, which for a shorter name can be the same place.
    const bool cut = std::strlen(name) == sizeof name - 1 && parser.GetCursor() == opening + (sizeof name - 1);
    if (cut) {
        parser.SkipPast('"');
    }
}

void ReadValues(cLomar_PARSER& parser, int32_t code, sTavik_PARTICLE_DESC* desc) {
    switch (code) {
    case KeywordCode("name"):
        ReadName(parser, desc->name);
        break;
    case KeywordCode("anim"):
        desc->animation = parser.GetInt() != 0;
        break;
    case KeywordCode("sped"):
        desc->emissionInterval = parser.GetFloat();
        break;
    case KeywordCode("life"):
        desc->particleLifetime = parser.GetFloat();
        break;
    case KeywordCode("rand"):
        desc->lifetimeRandomize = parser.GetFloat();
        break;
    case KeywordCode("ffrm"):
        desc->firstFrame = parser.GetInt();
        break;
    case KeywordCode("lfrm"):
        desc->lastFrame = parser.GetInt();
        break;
    case KeywordCode("fdin"):
        desc->fadeInTime = parser.GetFloat();
        break;
    case KeywordCode("fdou"):
        desc->fadeOutTime = parser.GetFloat();
        break;
    case KeywordCode("scol"):
        desc->startColor = ReadArgb(parser);
        break;
    case KeywordCode("ecol"):
        desc->endColor = ReadArgb(parser);
        break;
    case KeywordCode("ssiz"):
        desc->startSize = parser.GetFloat();
        break;
    case KeywordCode("esiz"):
        desc->endSize = parser.GetFloat();
        break;
    case KeywordCode("thet"):
        desc->directionSpread = parser.GetFloat();
        break;
    case KeywordCode("grav"):  // written z, y, x
        desc->gravityZ = parser.GetFloat();
        desc->gravityY = parser.GetFloat();
        desc->gravityX = parser.GetFloat();
        break;
    default:
        break;  // not a keyword: skipped
    }
}

}  // namespace

bool ReadParticleDescription(const char* file, sTavik_PARTICLE_DESC* desc) {
    std::memset(desc, 0, sizeof *desc);
    if (!FileExists(file)) {
        LogToFile("Particle description file not found: '%s'", file);  // quiet for the caller, traceable
        return false;
    }
    cLomar_PARSER parser(file);
    char word[kWordSize];
    while (parser.ReadWord(word, sizeof word)) {
        ReadValues(parser, FindKeyword(word, kParticleKeywords), desc);
    }
    return true;
}
