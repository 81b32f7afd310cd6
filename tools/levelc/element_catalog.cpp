// Reads the element definition file with the game's lexer and keeps what the levels depend on.
#include "tools/levelc/element_catalog.h"

#include "foundation/base/file.h"
#include "foundation/base/parser.h"

#include <strings.h>

namespace levelc {
namespace {

// The TYPE words: kind, flags ORed in, sort type.
struct TypeWord {
    const char* word;
    int32_t kind;
    uint32_t flags;
    int32_t sortType;
};

// FindTypeWord searches this table in order. A type with a second TYPE line takes the later word's
// kind and sort type, but keeps the flags of both.
constexpr TypeWord TYPE_WORDS[] = {
    {"DECO", KIND_DECO, 0x8002, 2},
    {"PLATTFORM", KIND_PLATTFORM, 0x800, 2},
    {"RECTFORM", KIND_RECTFORM, 0x880, 2},
    {"ELEVATOR", KIND_ELEVATOR, 0x60, 1},
    {"PILLAR_ELEVATOR", KIND_ELEVATOR, 0x18060, 1},
    {"MOVER", KIND_MOVER, 0x400020, 1},
    {"BONUS", KIND_BONUS, 0x8232, 0},
    {"JUMPER", KIND_JUMPER, 0, 2},
    {"EXIT", KIND_EXIT, 0x800, 1},
    {"ENEMY", KIND_ENEMY, 0xD122, 0},
    {"SAVEPOINT", KIND_SAVEPOINT, 0x132, 0},
    {"EXTRALIFE", KIND_EXTRALIFE, 0x332, 0},
    {"ELEVATORENEMY", KIND_ELEVATORENEMY, 0xD162, 0},
    {"ENEMY_WL", KIND_ENEMY_WL, 0x4D122, 0},
    {"WALL", KIND_WALL, 0x18080, 2},
    {"PILLAR", KIND_PILLAR, 0x18000, 2},
    {"ENEMY_SHOOT", KIND_ENEMY_SHOOT, 0x205122, 0},
    {"BULLET", KIND_BULLET, 0xC032, 0},
    {"ENEMY_HEDGEHOG", KIND_ENEMY_HEDGEHOG, 0x4D122, 0},
};

// What follows a keyword in the file.
enum class Args { NONE, STRING, FLOAT, INT, WORD, MISC, SOUND };

struct Keyword {
    const char* word;
    Args args;
    uint32_t flag;  // set by the keyword (NOROTATION and NOSHADOW clear theirs)
};

// Every keyword of the definition file; TYPE words alone change nothing.
constexpr Keyword KEYWORDS[] = {
    {"ELEMENT", Args::STRING, 0},
    {"FILE", Args::STRING, 0},
    {"RADIUS", Args::FLOAT, 0},
    {"NOBOUNCE", Args::NONE, 0x2},
    {"NOCAMERACOLLISION", Args::NONE, 0x1},
    {"NOGROUND", Args::NONE, 0x8000},
    {"CALCHEIGHT", Args::NONE, 0x10000},
    {"CALCWIDTH", Args::NONE, 0x20000},
    {"NOROTATION", Args::NONE, FLAG_FACE_HEADING},
    {"DYNAMICSHADOWS", Args::NONE, 0x2000},
    {"ROTATION", Args::FLOAT, 0},
    {"SCALING", Args::FLOAT, 0},
    {"SPEED", Args::FLOAT, 0},
    {"EFFECT", Args::STRING, 0},
    {"TYPE", Args::WORD, 0},
    {"WALKANIM", Args::INT, 0},
    {"JUMPHEIGHT", Args::FLOAT, 0x400},
    {"VERTICALOFFSET", Args::FLOAT, 0},
    {"FRICTION", Args::FLOAT, 0},
    {"RECALCNORMALS", Args::NONE, 0x8},
    {"INVISIBLE", Args::NONE, 0x4},
    {"RANGE", Args::FLOAT, 0},
    {"CHILD", Args::STRING, 0},
    {"MISC", Args::MISC, 0},
    {"RANGEISLIFETIME", Args::NONE, 0x80000},
    {"NOSHADOW", Args::NONE, FLAG_SHADOW},
    {"SOUND", Args::SOUND, FLAG_SOUNDS},
};

// Case-insensitive linear search; a word missing from the table gives null, which Load reports as
// an unknown keyword.
const Keyword* FindKeyword(const char* word) {
    for (const Keyword& keyword : KEYWORDS) {
        if (strcasecmp(keyword.word, word) == 0) return &keyword;
    }
    return nullptr;
}

const TypeWord* FindTypeWord(const char* word) {
    for (const TypeWord& type : TYPE_WORDS) {
        if (strcasecmp(type.word, word) == 0) return &type;
    }
    return nullptr;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Returns the upper-cased text after the last dot, or the whole name when there is no dot; "a.b.x"
// gives "X" and "MODEL" gives "MODEL".
std::string Extension(const std::string& file) {
    const size_t dot = file.rfind('.');
    return Upper(dot == std::string::npos ? file : file.substr(dot + 1));
}

std::string AtLine(int line, const std::string& reason) { return "line " + std::to_string(line) + ": " + reason; }

// One keyword's arguments applied to the type; false with `error` for a value the game cannot use.
class KeywordReader {
public:
    // Holds the parser and the catalog by reference, so both must outlive the reader; CHILD
    // lookups see only the types loaded so far.
    KeywordReader(cLomar_PARSER& parser, const ElementCatalog& catalog) : parser(parser), catalog(catalog) {}

    bool Apply(const Keyword& keyword, ElementDef& type, std::string& error) {
        const std::string name = Upper(keyword.word);
        switch (keyword.args) {
        case Args::NONE:
            return ApplyFlag(keyword, type);
        case Args::STRING:
            return ApplyString(name, type, error);
        case Args::FLOAT:
            return ApplyFloat(name, keyword.flag, type);
        case Args::INT:
            // WALKANIM's integer is read so the parser moves past it, but the value is not kept.
            parser.GetInt();
            return true;
        case Args::WORD:
            return ApplyType(type, error);
        case Args::MISC:
            return ApplyMisc(type, error);
        case Args::SOUND:
            return ApplySound(type, error);
        }
        return true;
    }

private:
    static bool ApplyFlag(const Keyword& keyword, ElementDef& type) {
        // Whether a flag is cleared or set depends on the flag's value, not on the keyword's name.
        if (keyword.flag == FLAG_FACE_HEADING || keyword.flag == FLAG_SHADOW) {
            type.flags &= ~keyword.flag;
        } else {
            type.flags |= keyword.flag;
        }
        return true;
    }

    bool ApplyString(const std::string& name, ElementDef& type, std::string& error) {
        char text[256] = {};
        parser.ReadString(text, sizeof text);
        // CHILD names keep up to 255 characters, while FILE and EFFECT keep up to 31; a
        // 40-character FILE keeps its first 31.
        const std::string value = std::string(text).substr(0, name == "CHILD" ? 255 : 31);
        if (name == "FILE") {
            type.file = value;
        } else if (name == "EFFECT") {
            type.effect = value;
        } else if (name == "CHILD") {
            // Find sees only the types already in the list, so a CHILD must name an earlier type
            // or the type being read, which was added when its ELEMENT was read.
            type.child = catalog.Find(value);
            if (type.child < 0) return Fail("CHILD \"" + value + "\" names no earlier type", error);
        }
        return true;
    }

    bool ApplyFloat(const std::string& name, uint32_t flag, ElementDef& type) {
        const float value = parser.GetFloat();
        // The keyword's flag is ORed in whenever its value is read, so JUMPHEIGHT adds 0x400 while
        // the other float keywords add nothing.
        type.flags |= flag;
        // The floats of ROTATION and VERTICALOFFSET are read to move past them, but are not kept.
        if (name == "RADIUS") type.radius = value;
        if (name == "SCALING") type.scaling = value;
        if (name == "SPEED") type.speed = value;
        if (name == "RANGE") type.range = value;
        if (name == "FRICTION") type.friction = value;
        if (name == "JUMPHEIGHT") type.hopHeight = value;
        return true;
    }

    bool ApplyType(ElementDef& type, std::string& error) {
        char word[256] = {};
        parser.ReadWord(word, sizeof word);
        const TypeWord* typeWord = FindTypeWord(word);
        if (typeWord == nullptr) return Fail(std::string("unknown TYPE word ") + word, error);
        // Stores the table's spelling, so it is upper-case whatever the file wrote; CheckType
        // takes a non-empty word to mean a TYPE line was read.
        type.typeWord = typeWord->word;
        type.kind = typeWord->kind;
        type.flags |= typeWord->flags;
        type.sortType = typeWord->sortType;
        return true;
    }

    bool ApplyMisc(ElementDef& type, std::string& error) {
        // Both values are read before the index is checked, so the parser has moved past them even
        // on failure; "MISC 2 0.5" stores 0.5 in misc[2].
        const int index = parser.GetInt();
        const float value = parser.GetFloat();
        if (index < 0 || index > 3) return Fail("MISC index outside 0..3", error);
        type.misc[static_cast<size_t>(index)] = value;
        return true;
    }

    bool ApplySound(ElementDef& type, std::string& error) {
        // SOUND takes an event, an integer and a float. Only the event is checked; the other two
        // are dropped.
        const int event = parser.GetInt();
        parser.GetInt();
        parser.GetFloat();
        if (event < 0 || event > 2) return Fail("SOUND event outside 0..2", error);
        type.flags |= FLAG_SOUNDS;
        return true;
    }

    bool Fail(const std::string& reason, std::string& error) const {
        // The message carries the parser's line at the moment of the failure.
        error = AtLine(parser.GetLine(), reason);
        return false;
    }

    cLomar_PARSER& parser;
    const ElementCatalog& catalog;
};

// A finished type must be placeable: a TYPE line and a model the game can load.
bool CheckType(const ElementDef& type, std::string& error) {
    // Errors name the type and its ELEMENT line, because the check runs only after the whole file
    // is read.
    const std::string where = "type \"" + type.name + "\" (line " + std::to_string(type.line) + ")";
    if (type.typeWord.empty()) {
        error = where + " has no TYPE line";
        return false;
    }
    const std::string extension = Extension(type.file);
    // The comparison ignores case through Extension, so "tree.X" and "walk.ani" pass, while
    // "rock.obj" or a missing FILE fails.
    if (extension != "X" && extension != "ANI") {
        error = where + " has no .x or .ani model FILE";
        return false;
    }
    return true;
}

}  // namespace

bool ElementCatalog::Load(const std::string& fileName, std::string& error) {
    // Types are cleared first, so a failed load keeps only the types read before the failure.
    types.clear();
    if (!FileExists(fileName.c_str())) {
        error = "cannot read " + fileName;
        return false;
    }
    cLomar_PARSER parser(fileName.c_str());
    KeywordReader reader(parser, *this);
    char word[256];
    // Each word either is ELEMENT, which starts a new type, or is a keyword applied to the latest
    // type; the reader consumes the keyword's arguments.
    while (parser.ReadWord(word, sizeof word)) {
        if (strcasecmp(word, "ELEMENT") == 0) {
            // An ELEMENT that would go past MAX_TYPES fails the load before its name is read.
            if (types.size() == MAX_TYPES) {
                error = AtLine(parser.GetLine(), "more than 300 types");
                return false;
            }
            char name[256] = {};
            parser.ReadString(name, sizeof name);
            types.push_back(ElementDef{});
            // Names keep up to 31 characters, and the ELEMENT's line is recorded for CheckType's
            // messages.
            types.back().name = std::string(name).substr(0, 31);
            types.back().line = parser.GetLine();
            continue;
        }
        const Keyword* keyword = FindKeyword(word);
        if (keyword == nullptr) {
            error = AtLine(parser.GetLine(), std::string("unknown keyword ") + word);
            return false;
        }
        if (types.empty()) {
            error = AtLine(parser.GetLine(), "keyword before the first ELEMENT");
            return false;
        }
        if (!reader.Apply(*keyword, types.back(), error)) return false;
    }
    // The loop ends when ReadWord returns false. Only when nothing but blanks remains is that the
    // end of the file; otherwise the load fails at that line.
    parser.SkipBlanks();
    if (!parser.AtEnd()) {
        error = AtLine(parser.GetLine(), "reading stops early here");
        return false;
    }
    // Types are checked only after the whole file is read, so TYPE and FILE may come in any order
    // after their ELEMENT.
    for (const ElementDef& type : types) {
        if (!CheckType(type, error)) return false;
    }
    return true;
}

// Case-insensitive search that returns the index of the first match, so of two types with the same
// name the earlier wins; -1 when none matches.
int32_t ElementCatalog::Find(std::string_view name) const {
    const std::string wanted(name);
    for (size_t i = 0; i < types.size(); ++i) {
        if (strcasecmp(types[i].name.c_str(), wanted.c_str()) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// Removes '#' comments up to the end of each line but keeps the newline, so line numbers stay the
// same; a '#' inside double quotes is kept, so `FILE "a#b.x" # tree` becomes `FILE "a#b.x" `.
std::string StripComments(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    bool quoted = false;
    bool comment = false;
    for (const char c : source) {
        // A newline ends both a comment and an unclosed quote, and is always copied.
        if (c == '\n') {
            quoted = comment = false;
        } else if (comment) {
            continue;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            comment = true;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace levelc
