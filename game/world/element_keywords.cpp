// The keywords of "data\elements.txt" and how each one fills the current element type.
#include "game/world/element_keywords.h"

#include <algorithm>

#include "foundation/base/errors.h"
#include "foundation/base/parser.h"
#include "game/world/element_type.h"
#include "game/world/level.h"

namespace {

constexpr int ARGUMENT_SIZE = 256;  // strings and words: at most 255 characters

// FindKeyword maps a word to its four-character code through this table, which ends at the
// KEYWORD_END sentinel. The TYPE words must also be listed here so that ApplyTypeWord can turn
// them into codes.
const sLomar_KEYWORD KEYWORDS[] = {
    {KeywordCode("elmt"), "ELEMENT"},
    {KeywordCode("file"), "FILE"},
    {KeywordCode("radi"), "RADIUS"},
    {KeywordCode("nobo"), "NOBOUNCE"},
    {KeywordCode("noca"), "NOCAMERACOLLISION"},
    {KeywordCode("nogr"), "NOGROUND"},
    {KeywordCode("rehe"), "CALCHEIGHT"},
    {KeywordCode("rewi"), "CALCWIDTH"},
    {KeywordCode("noro"), "NOROTATION"},
    {KeywordCode("dysh"), "DYNAMICSHADOWS"},
    {KeywordCode("rota"), "ROTATION"},
    {KeywordCode("scal"), "SCALING"},
    {KeywordCode("sped"), "SPEED"},
    {KeywordCode("effe"), "EFFECT"},
    {KeywordCode("type"), "TYPE"},
    {KeywordCode("tplt"), "PLATTFORM"},
    {KeywordCode("rfrm"), "RECTFORM"},
    {KeywordCode("wall"), "WALL"},
    {KeywordCode("pill"), "PILLAR"},
    {KeywordCode("piel"), "PILLAR_ELEVATOR"},
    {KeywordCode("tdec"), "DECO"},
    {KeywordCode("elev"), "ELEVATOR"},
    {KeywordCode("move"), "MOVER"},
    {KeywordCode("jump"), "JUMPER"},
    {KeywordCode("enem"), "ENEMY"},
    {KeywordCode("elen"), "ELEVATORENEMY"},
    {KeywordCode("enwl"), "ENEMY_WL"},
    {KeywordCode("ensh"), "ENEMY_SHOOT"},
    {KeywordCode("enhh"), "ENEMY_HEDGEHOG"},
    {KeywordCode("bull"), "BULLET"},
    {KeywordCode("walk"), "WALKANIM"},
    {KeywordCode("jmph"), "JUMPHEIGHT"},
    {KeywordCode("voff"), "VERTICALOFFSET"},
    {KeywordCode("exit"), "EXIT"},
    {KeywordCode("bonu"), "BONUS"},
    {KeywordCode("fric"), "FRICTION"},
    {KeywordCode("svpt"), "SAVEPOINT"},
    {KeywordCode("exlf"), "EXTRALIFE"},
    {KeywordCode("rcno"), "RECALCNORMALS"},
    {KeywordCode("invi"), "INVISIBLE"},
    {KeywordCode("rnge"), "RANGE"},
    {KeywordCode("chld"), "CHILD"},
    {KeywordCode("misc"), "MISC"},
    {KeywordCode("rilt"), "RANGEISLIFETIME"},
    {KeywordCode("nosh"), "NOSHADOW"},
    {KeywordCode("sfxd"), "SOUND"},
    {KEYWORD_END, ""},
};

// What one TYPE word makes of the type.
struct sTYPE_WORD {
    // KeywordCode of the TYPE word. ApplyTypeWord matches on it.
    int32_t code;
    int32_t kind;
    uint32_t flags;
    int32_t sortType;
};

// Looked up by code. Each record sets the kind and sort list, and ORs its flags into the type's
// flags.
const sTYPE_WORD TYPE_WORDS[] = {
    {KeywordCode("tdec"), ELEMENT_DECO, 0x8002, SORT_STATIC},
    {KeywordCode("tplt"), ELEMENT_PLATTFORM, 0x800, SORT_STATIC},
    {KeywordCode("rfrm"), ELEMENT_RECTFORM, 0x880, SORT_STATIC},
    {KeywordCode("elev"), ELEMENT_ELEVATOR, 0x60, SORT_DYNAMIC},
    {KeywordCode("piel"), ELEMENT_ELEVATOR, 0x18060, SORT_DYNAMIC},
    {KeywordCode("move"), ELEMENT_MOVER, 0x400020, SORT_DYNAMIC},
    {KeywordCode("bonu"), ELEMENT_BONUS, 0x8232, SORT_ACTIVE},
    {KeywordCode("jump"), ELEMENT_JUMPER, 0, SORT_STATIC},
    {KeywordCode("exit"), ELEMENT_EXIT, 0x800, SORT_DYNAMIC},
    {KeywordCode("enem"), ELEMENT_ENEMY, 0xD122, SORT_ACTIVE},
    {KeywordCode("svpt"), ELEMENT_SAVEPOINT, 0x132, SORT_ACTIVE},
    {KeywordCode("exlf"), ELEMENT_EXTRALIFE, 0x332, SORT_ACTIVE},
    {KeywordCode("elen"), ELEMENT_ELEVATORENEMY, 0xD162, SORT_ACTIVE},
    {KeywordCode("enwl"), ELEMENT_ENEMY_WL, 0x4D122, SORT_ACTIVE},
    {KeywordCode("wall"), ELEMENT_WALL, 0x18080, SORT_STATIC},
    {KeywordCode("pill"), ELEMENT_PILLAR, 0x18000, SORT_STATIC},
    {KeywordCode("ensh"), ELEMENT_ENEMY_SHOOT, 0x205122, SORT_ACTIVE},
    {KeywordCode("bull"), ELEMENT_BULLET, 0xC032, SORT_ACTIVE},
    {KeywordCode("enhh"), ELEMENT_ENEMY_HEDGEHOG, 0x4D122, SORT_ACTIVE},
};

// Quoted string into a 32-character field.
void ReadNameField(cLomar_PARSER& lexer, char (&field)[ELEMENT_NAME_SIZE + 1]) {
    // The zeroed buffer holds up to 255 characters from the lexer. CopyElementName then keeps only
    // the first 32.
    char text[ARGUMENT_SIZE] = {};
    lexer.ReadString(text, ARGUMENT_SIZE);
    CopyElementName(field, text);
}

}  // namespace

const sLomar_KEYWORD* ElementKeywordTable() { return KEYWORDS; }

// A word that is not in KEYWORDS yields a code found in no record. A keyword that is not a TYPE
// word, such as FILE, fails too. Both cases are fatal. Flags are ORed, so bits set by earlier
// lines stay. A bit cleared earlier by NOROTATION or NOSHADOW comes back if the word's flags
// include it, so line order within an entry matters.
void sELEMENT_TYPE::ApplyTypeWord(const char* word) {
    const int32_t code = FindKeyword(word, KEYWORDS);
    sortType = SORT_NONE;
    const auto found = std::find_if(std::begin(TYPE_WORDS), std::end(TYPE_WORDS),
                                    [code](const sTYPE_WORD& w) { return w.code == code; });
    if (found == std::end(TYPE_WORDS)) {
        FatalError(__FILE__, __LINE__, "Failed to resolve enemy type: %s", word);
    }
    kind = found->kind;
    flags |= found->flags;
    sortType = found->sortType;
}

// All three arguments are read before the range check, which keeps the lexer in step even when the
// event is rejected. The line fills the first empty slot of the event. The interval is clamped
// (0.01 becomes 0.1) and replaces the event's previous one. When all three slots are taken, the
// line is dropped.
void sELEMENT_TYPE::ReadSound(cLomar_PARSER& lexer) {
    const int event = lexer.GetInt();
    const int slot = lexer.GetInt();
    const float interval = lexer.GetFloat();
    if (event < 0 || event >= SOUND_EVENTS) return;
    for (int32_t& id : soundIds[event]) {
        if (id == -1) {
            id = slot;
            soundIntervals[event] = std::clamp(interval, SOUND_INTERVAL_MIN, SOUND_INTERVAL_MAX);
            SetFlags(FLAG_SOUNDS, true);
            return;
        }
    }
}

// The caller has already consumed the keyword. Each case reads exactly its own arguments, so the
// lexer is positioned at the next keyword afterwards.
void sELEMENT_TYPE::ParseKeyword(cLomar_PARSER& lexer, int32_t code, const cLEVEL& level) {
    switch (code) {
    case KeywordCode("file"):
        ReadNameField(lexer, file);
        break;
    case KeywordCode("radi"):
        radius = lexer.GetFloat();
        break;
    case KeywordCode("nobo"):
        SetFlags(FLAG_NOBOUNCE, true);
        break;
    case KeywordCode("noca"):
        SetFlags(FLAG_NOCAMERACOLLISION, true);
        break;
    case KeywordCode("nogr"):
        SetFlags(FLAG_NOGROUND, true);
        break;
    case KeywordCode("rehe"):
        SetFlags(FLAG_CALCHEIGHT, true);
        break;
    case KeywordCode("rewi"):
        SetFlags(FLAG_CALCWIDTH, true);
        break;
    case KeywordCode("noro"):
        // NOROTATION works by clearing this bit.
        SetFlags(FLAG_FACE_HEADING, false);
        break;
    case KeywordCode("dysh"):
        SetFlags(FLAG_DYNAMICSHADOWS, true);
        break;
    case KeywordCode("rota"):
        rotation = lexer.GetFloat();
        break;
    case KeywordCode("scal"):
        scaling = lexer.GetFloat();
        break;
    case KeywordCode("sped"):
        speed = lexer.GetFloat();
        break;
    case KeywordCode("effe"):
        ReadNameField(lexer, effect);
        break;
    case KeywordCode("type"): {
        char word[ARGUMENT_SIZE] = {};
        lexer.ReadWord(word, ARGUMENT_SIZE);
        ApplyTypeWord(word);
        break;
    }
    case KeywordCode("walk"):
        walkAnimation = lexer.GetInt();
        break;
    case KeywordCode("jmph"):
        hopHeight = lexer.GetFloat();
        // A JUMPHEIGHT line also turns hopping on, even with a height of 0.
        SetFlags(FLAG_HOP, true);
        break;
    case KeywordCode("voff"):
        verticalOffset = lexer.GetFloat();
        break;
    case KeywordCode("fric"):
        friction = lexer.GetFloat();
        break;
    case KeywordCode("rcno"):
        SetFlags(FLAG_RECALCNORMALS, true);
        break;
    case KeywordCode("invi"):
        SetFlags(FLAG_INVISIBLE, true);
        break;
    case KeywordCode("rnge"):
        range = lexer.GetFloat();
        break;
    case KeywordCode("chld"): {
        char childName[ARGUMENT_SIZE] = {};
        lexer.ReadString(childName, ARGUMENT_SIZE);
        // The name is resolved against the level's types now, while this entry is parsed.
        child = level.FindTypeByName(childName);
        break;
    }
    case KeywordCode("misc"): {
        const int index = lexer.GetInt();
        const float value = lexer.GetFloat();
        // The value is read even when the index is rejected, so the following keyword still
        // parses.
        if (index >= 0 && index < 4) misc[index] = value;
        break;
    }
    case KeywordCode("rilt"):
        SetFlags(FLAG_RANGEISLIFETIME, true);
        break;
    case KeywordCode("nosh"):
        SetFlags(FLAG_SHADOW, false);
        break;
    case KeywordCode("sfxd"):
        ReadSound(lexer);
        break;
    default:
        // These take no arguments, so nothing is consumed.
        break;  // TYPE words on their own, and words that are no keyword
    }
}
