// The sound list "sfx.txt": Add2DSFX and Add3DSFX entries, read by cOrlen_SOUND_MANAGER.
#include "foundation/app/sound_manager.h"

#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"

namespace {

constexpr int32_t SFX_ADD_2D = KeywordCode("ad2x");
constexpr int32_t SFX_ADD_3D = KeywordCode("ad3x");

const sLomar_KEYWORD kSoundKeywords[] = {
    {SFX_ADD_2D, "Add2DSFX"},
    {SFX_ADD_3D, "Add3DSFX"},
    {KEYWORD_END, ""},
};

constexpr int kWordSize = 200;  // characters of a keyword or file name, terminator included

struct sSoundEntry {
    int slot = 0;
    char file[kWordSize] = {};
    int maximumVoices = 0;
    float range = 0.0f;  // Add2DSFX: 0
    int loop = 0;        // Add2DSFX: 0
};

// The values of one entry after its keyword; false when one cannot be read.
bool ReadEntry(cLomar_PARSER& parser, int32_t code, sSoundEntry& entry) {
    if (!parser.ReadInt(entry.slot) || !parser.ReadString(entry.file, kWordSize) ||
        !parser.ReadInt(entry.maximumVoices)) {
        return false;
    }
    if (code == SFX_ADD_2D) return true;
    return parser.ReadFloat(entry.range) && parser.ReadInt(entry.loop);
}

}  // namespace

void cOrlen_SOUND_MANAGER::LoadSoundList(const char* file) {
    if (!FileExists(file)) {
        ErrorBox("", 0, "Sound ascii file not found: '%s'", file);
        return;
    }
    cLomar_PARSER parser(file);
    char word[kWordSize];
    while (!parser.AtEnd() && parser.ReadWord(word, kWordSize)) {
        const int32_t code = FindKeyword(word, kSoundKeywords);
        sSoundEntry entry;
        if (code == KEYWORD_END || !ReadEntry(parser, code, entry)) {
            FatalError("", 0, "Parsing sound data description failed");
        }
        // A slot out of range is skipped quietly.
        LoadSample(entry.slot, entry.file, entry.maximumVoices, entry.range, entry.loop != 0);
    }
}
