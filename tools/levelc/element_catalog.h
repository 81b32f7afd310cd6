#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The element definition file as the level compiler and the level checks see it: the ordered list
// of element types (a level file names a type by its index in this list), with the values that
// decide how a level may place them.
//
// The readable source is the definition file with "#" comments (from "#" outside a quoted string
// to the end of the line); the game's lexer has no comment syntax, so StripComments writes the
// file the game reads, and Load reads that file with the game's own lexer.
namespace levelc {

// Type flag bits, as the game's element types carry them.
enum : uint32_t {
    FLAG_NOBOUNCE = 0x2,
    FLAG_DYNAMIC = 0x20,
    FLAG_SHUTTLE = 0x40,
    FLAG_RECTANGULAR = 0x80,
    FLAG_SHADOW = 0x100,
    FLAG_FACE_HEADING = 0x1000,
    FLAG_HURTS = 0x4000,
    FLAG_NOGROUND = 0x8000,
    FLAG_CALCHEIGHT = 0x10000,
    FLAG_CALCWIDTH = 0x20000,
    FLAG_PATH = 0x40000,
    FLAG_RANGEISLIFETIME = 0x80000,
    FLAG_SHOOTS = 0x200000,
    FLAG_SOUNDS = 0x800000,
};

// Element kinds (the TYPE value).
enum ElementKind : int32_t {
    KIND_NONE = 0,
    KIND_DECO = 1,
    KIND_PLATTFORM = 2,
    KIND_RECTFORM = 3,
    KIND_ELEVATOR = 4,
    KIND_MOVER = 5,
    KIND_BONUS = 6,
    KIND_JUMPER = 7,
    KIND_EXIT = 8,
    KIND_ENEMY = 9,
    KIND_SAVEPOINT = 10,
    KIND_EXTRALIFE = 11,
    KIND_ELEVATORENEMY = 12,
    KIND_ENEMY_WL = 13,
    KIND_WALL = 14,
    KIND_PILLAR = 15,
    KIND_ENEMY_SHOOT = 16,
    KIND_BULLET = 17,
    KIND_ENEMY_HEDGEHOG = 18,
};

struct ElementDef {
    std::string name;
    std::string file;
    std::string effect;
    std::string typeWord;  // the word after TYPE, upper case; empty without a TYPE line
    int32_t kind = KIND_NONE;
    uint32_t flags = 0;
    int32_t sortType = 0;
    float radius = 0.0f;
    float scaling = 0.0f;
    float speed = 0.0f;
    float range = 0.0f;
    float friction = 20.0f;
    float hopHeight = 0.0f;
    std::array<float, 4> misc{};
    int32_t child = -1;  // index of the CHILD type, -1 for none
    int line = 0;        // line of the ELEMENT keyword in the source

    bool Has(uint32_t bits) const { return (flags & bits) == bits; }
};

class ElementCatalog {
public:
    // Reads a definition file (comments stripped; a data name, relative to the current folder)
    // with the game's lexer, keyword by keyword.
    // False with `error` ("line <n>: <reason>") for what the game would stop at or refuse, and for
    // what would leave a type unusable: a missing file, a character that ends the reading early,
    // an unknown TYPE word, more than 300 types, a type without TYPE or FILE, a model file that is
    // neither .x nor .ani, a CHILD that names no earlier type, a MISC index outside 0..3, a SOUND
    // event outside 0..2.
    bool Load(const std::string& fileName, std::string& error);

    const std::vector<ElementDef>& Types() const { return types; }
    // Index of the type of that name (compared without regard to ASCII case); -1 when none.
    int32_t Find(std::string_view name) const;

    static constexpr size_t MAX_TYPES = 300;

private:
    std::vector<ElementDef> types;
};

// The source without its comments; every line keeps its place, so line numbers stay the same.
std::string StripComments(std::string_view source);

}  // namespace levelc
