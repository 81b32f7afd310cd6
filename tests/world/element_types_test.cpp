// Element types: the definition file's keywords, TYPE words, sounds, limits and model loading.
#include <string>

#include "foundation/base/keyword.h"
#include "game/world/element_keywords.h"
#include "game/world/level.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::Element;
using ElementTypes = world_test::WorldTest;

// The keyword table must list the definition file's keywords in exactly this order, ended by a
// KEYWORD_END entry.
TEST(ElementKeywords, FileOrderAndCodes) {
    const char* const order[] = {"ELEMENT",
                                 "FILE",
                                 "RADIUS",
                                 "NOBOUNCE",
                                 "NOCAMERACOLLISION",
                                 "NOGROUND",
                                 "CALCHEIGHT",
                                 "CALCWIDTH",
                                 "NOROTATION",
                                 "DYNAMICSHADOWS",
                                 "ROTATION",
                                 "SCALING",
                                 "SPEED",
                                 "EFFECT",
                                 "TYPE",
                                 "PLATTFORM",
                                 "RECTFORM",
                                 "WALL",
                                 "PILLAR",
                                 "PILLAR_ELEVATOR",
                                 "DECO",
                                 "ELEVATOR",
                                 "MOVER",
                                 "JUMPER",
                                 "ENEMY",
                                 "ELEVATORENEMY",
                                 "ENEMY_WL",
                                 "ENEMY_SHOOT",
                                 "ENEMY_HEDGEHOG",
                                 "BULLET",
                                 "WALKANIM",
                                 "JUMPHEIGHT",
                                 "VERTICALOFFSET",
                                 "EXIT",
                                 "BONUS",
                                 "FRICTION",
                                 "SAVEPOINT",
                                 "EXTRALIFE",
                                 "RECALCNORMALS",
                                 "INVISIBLE",
                                 "RANGE",
                                 "CHILD",
                                 "MISC",
                                 "RANGEISLIFETIME",
                                 "NOSHADOW",
                                 "SOUND"};
    const sLomar_KEYWORD* table = ElementKeywordTable();
    int count = 0;
    while (table[count].code != KEYWORD_END) ++count;
    // 46 keywords come before the end marker.
    ASSERT_EQ(count, 46);
    for (int i = 0; i < count; ++i) EXPECT_STREQ(table[i].name, order[i]) << i;
    EXPECT_EQ(table[0].code, 0x656C6D74);
    // The lookup ignores case, so the lowercase word finds the same code that KeywordCode builds
    // from "tplt".
    EXPECT_EQ(FindKeyword("plattform", table), KeywordCode("tplt"));
}

// The expected outcome of one TYPE word: its kind number, its flag bits and its sort type.
struct sTYPE_CASE {
    const char* word;
    int kind;
    uint32_t flags;
    int sortType;
};

TEST_F(ElementTypes, TypeWordsSetKindFlagsAndSortType) {
    // Kinds 1 to 18 follow the order of the words, except that PILLAR_ELEVATOR shares kind 4 with
    // ELEVATOR. JUMPER sets no flag bits at all. The lowercase "plattform" shows that TYPE words
    // ignore case too.
    const sTYPE_CASE cases[] = {
        {"DECO", 1, 0x8002, 2},
        {"plattform", 2, 0x800, 2},
        {"RECTFORM", 3, 0x880, 2},
        {"ELEVATOR", 4, 0x60, 1},
        {"PILLAR_ELEVATOR", 4, 0x18060, 1},
        {"MOVER", 5, 0x400020, 1},
        {"BONUS", 6, 0x8232, 0},
        {"JUMPER", 7, 0, 2},
        {"EXIT", 8, 0x800, 1},
        {"ENEMY", 9, 0xD122, 0},
        {"SAVEPOINT", 10, 0x132, 0},
        {"EXTRALIFE", 11, 0x332, 0},
        {"ELEVATORENEMY", 12, 0xD162, 0},
        {"ENEMY_WL", 13, 0x4D122, 0},
        {"WALL", 14, 0x18080, 2},
        {"PILLAR", 15, 0x18000, 2},
        {"ENEMY_SHOOT", 16, 0x205122, 0},
        {"BULLET", 17, 0xC032, 0},
        {"ENEMY_HEDGEHOG", 18, 0x4D122, 0},
    };
    std::string text;
    // Each case becomes one element definition using the same box mesh, so type i matches
    // cases[i].
    for (const sTYPE_CASE& c : cases) text += Element(c.word, "gfx\\box.x", std::string("TYPE ") + c.word);
    cLEVEL level;
    LoadLevelTypes(level, text);
    ASSERT_EQ(level.GetTypeCount(), 19u);
    for (int i = 0; i < 19; ++i) {
        const sELEMENT_TYPE& type = level.GetType(i);
        EXPECT_EQ(type.kind, cases[i].kind) << cases[i].word;
        // Types with CALCHEIGHT or CALCWIDTH keep the bits; nothing else is added.
        EXPECT_EQ(type.flags, cases[i].flags) << cases[i].word;
        EXPECT_EQ(type.sortType, cases[i].sortType) << cases[i].word;
    }
}

TEST_F(ElementTypes, KeywordsFillTheCurrentType) {
    cLEVEL level;
    // The RADIUS before the first ELEMENT is lost. The stray "17" and "stray" after NOBOUNCE are
    // passed over without an error. The out-of-range "MISC 7 3" leaves no mark on the checked
    // fields.
    LoadLevelTypes(level,
                   "RADIUS 9\n" +  // before the first ELEMENT: restarted by it
                       Element("Plain", "gfx\\box.x", "RADIUS 1.5 NOBOUNCE 17 stray SPEED 2 MISC 1 0.25 MISC 7 3") +
                       Element("Shadowless", "gfx\\box.x", "NOSHADOW TYPE ENEMY") +
                       Element("Shadowed", "gfx\\box.x", "TYPE ENEMY NOSHADOW") +
                       Element("Parent", "gfx\\box.x", "CHILD \"plain\" FRICTION 4 JUMPHEIGHT 2") +
                       Element("Early", "gfx\\box.x", "CHILD \"later\"") +
                       Element("Self", "gfx\\box.x", "CHILD \"SELF\"") + Element("Later", "gfx\\box.x", "") +
                       Element("Huge", "gfx\\box.x", "MISC 0 " + std::string(45, '9') + " MISC 1 2.7"));
    const sELEMENT_TYPE& plain = level.GetType(0);
    EXPECT_STREQ(plain.name, "Plain");
    EXPECT_FLOAT_EQ(plain.radius, 1.5f);
    EXPECT_FLOAT_EQ(plain.speed, 2.0f);
    EXPECT_FLOAT_EQ(plain.misc[1], 0.25f);
    EXPECT_EQ(plain.kind, 0);
    EXPECT_EQ(plain.sortType, SORT_ACTIVE);
    EXPECT_EQ(plain.flags, FLAG_NOBOUNCE);
    // A type without FRICTION gets the default of 20. A type without CHILD gets -1, and a type
    // without TYPE gets kind 0 and SORT_ACTIVE.
    EXPECT_FLOAT_EQ(plain.friction, 20.0f);
    EXPECT_EQ(plain.child, -1);
    // TYPE rewrites the flag bits, so a NOSHADOW placed before it is lost, while one placed after
    // it holds.
    EXPECT_TRUE(level.GetType(1).HasShadow());  // NOSHADOW before TYPE is undone by it
    EXPECT_FALSE(level.GetType(2).HasShadow());
    // CHILD names are matched ignoring case, so "plain" finds type 0. JUMPHEIGHT makes the type
    // hop.
    EXPECT_EQ(level.GetType(3).child, 0);
    EXPECT_FLOAT_EQ(level.GetType(3).friction, 4.0f);
    EXPECT_TRUE(level.GetType(3).Hops());
    EXPECT_EQ(level.GetType(4).child, -1);  // names further down are not known yet
    // A type can name itself as its child, and it then gets its own index, 5.
    EXPECT_EQ(level.GetType(5).child, 5);
    EXPECT_EQ(level.GetType(7).GetMiscIndex(0), -1);  // beyond every integer: no index
    // GetMiscIndex truncates the value, so 2.7 gives 2.
    EXPECT_EQ(level.GetType(7).GetMiscIndex(1), 2);
}

TEST_F(ElementTypes, SoundLinesFillThreeIdsPerEvent) {
    cLEVEL level;
    // Each SOUND line gives an event, an id and an interval. An event holds three ids, so a fourth
    // line for event 0 changes neither its ids nor its interval. Intervals are clamped between 0.1
    // and 10000, and lines for events 3 and -1 leave nothing behind.
    LoadLevelTypes(level, Element("Noisy", "gfx\\box.x",
                                  "SOUND 0 4 1.0 SOUND 0 5 2.0 SOUND 0 6 3.0 SOUND 0 7 4.0 SOUND 1 8 0.0001 "
                                  "SOUND 2 9 99999 SOUND 3 10 1 SOUND -1 11 1") +
                              Element("Quiet", "gfx\\box.x", ""));
    const sELEMENT_TYPE& noisy = level.GetType(0);
    EXPECT_TRUE(noisy.HasSounds());
    EXPECT_EQ(noisy.GetSoundId(0, 0), 4);
    EXPECT_EQ(noisy.GetSoundId(0, 2), 6);
    EXPECT_FLOAT_EQ(noisy.GetSoundInterval(0), 3.0f);  // the fourth line changed nothing
    EXPECT_FLOAT_EQ(noisy.GetSoundInterval(1), 0.1f);  // clamped
    EXPECT_FLOAT_EQ(noisy.GetSoundInterval(2), 10000.0f);
    EXPECT_EQ(noisy.GetSoundId(3, 0), -1);
    EXPECT_EQ(noisy.GetSoundId(0, 3), -1);
    // An event outside the range reads back with an interval of 100.
    EXPECT_FLOAT_EQ(noisy.GetSoundInterval(-1), 100.0f);
    EXPECT_FALSE(level.GetType(1).HasSounds());
}

TEST_F(ElementTypes, ThreeHundredTypesLoadAndTheNextIsFatal) {
    std::string text;
    // 300 types is the limit, and all of them load.
    for (int i = 0; i < 300; ++i) text += "ELEMENT \"t" + std::to_string(i) + "\" FILE \"gfx\\box.x\"\n";
    cLEVEL level;
    LoadLevelTypes(level, text);
    EXPECT_EQ(level.GetTypeCount(), 300u);
    WriteElements(text + "ELEMENT \"one too many\"\n");
    // The 301st ELEMENT ends the program through sProgramExit, after a message box that names the
    // cause.
    EXPECT_THROW(level.LoadElementTypes("data\\elements.txt"), platform::sProgramExit);
    EXPECT_NE(BoxTexts().back().find("Too many objects"), std::string::npos);
}

struct sFATAL_CASE {
    const char* what;
    std::string text;
    const char* message;
};

TEST_F(ElementTypes, FatalDefinitionsNameTheirCause) {
    // Each text is a definition that must stop the load. The message checks show that the file's
    // extension picks the loader: ".ani" gives an animation, and every other name, even one
    // without an extension, goes to the mesh loader.
    const sFATAL_CASE cases[] = {
        {"unknown TYPE word", Element("A", "gfx\\box.x", "TYPE FLYER"), "Failed to resolve enemy type: FLYER"},
        {"stray character", Element("A", "gfx\\box.x", "RADIUS 1\n/ comment"), "at line 5"},
        {"missing mesh", Element("A", "gfx\\none.x", ""), "Failed to load mesh object: 'gfx\\none.x'"},
        {"missing animation", Element("A", "gfx\\none.ani", ""), "Failed to load animation: 'gfx\\none.ani'"},
        {"neither X nor ANI", Element("A", "gfx\\box.obj", ""), "Failed to load mesh object: 'gfx\\box.obj'"},
        {"no extension", Element("A", "gfx\\box", ""), "Failed to load mesh object: 'gfx\\box'"},
    };
    for (const sFATAL_CASE& c : cases) {
        cLEVEL level;
        WriteElements(c.text);
        // Clearing the recorded boxes makes back() the message from this case only.
        boxes.Clear();
        EXPECT_THROW(level.LoadElementTypes("data\\elements.txt"), platform::sProgramExit) << c.what;
        ASSERT_FALSE(BoxTexts().empty()) << c.what;
        EXPECT_NE(BoxTexts().back().find(c.message), std::string::npos) << c.what << ": " << BoxTexts().back();
    }
}

TEST_F(ElementTypes, ResourcesComputeSizesQuarterTurnsAndShadow) {
    cLEVEL level;
    // SCALING with CALCWIDTH and CALCHEIGHT derives the sizes from the mesh. The radius is half
    // the wider extent times the scale: 4 / 2 × 0.5 = 1. The height of 1.5 is the mesh's height
    // times 0.5.
    LoadLevelTypes(level, Element("Wide", "gfx\\wide.x", "SCALING 0.5 CALCWIDTH CALCHEIGHT") +
                              Element("Lit", "gfx\\box.x", "TYPE SAVEPOINT") +
                              Element("Walker", "gfx\\walker.ani", "TYPE ENEMY NOSHADOW"));
    const sELEMENT_TYPE& wide = level.GetType(0);
    EXPECT_FLOAT_EQ(wide.radius, 1.0f);  // 4 wide in x, 2 in z, scaled by 0.5
    EXPECT_FLOAT_EQ(wide.height, 1.5f);
    // Each static type holds one mesh per quarter turn, and the meshes differ between turns.
    for (int i = 0; i < 4; ++i) ASSERT_NE(wide.meshes[i], nullptr);
    EXPECT_NE(wide.meshes[1], wide.meshes[0]);
    // The type without TYPE gets no shadow mesh. The SAVEPOINT type gets one, together with a
    // material index of at least 0.
    EXPECT_EQ(wide.shadowMesh, nullptr);
    const sELEMENT_TYPE& lit = level.GetType(1);
    ASSERT_NE(lit.shadowMesh, nullptr);
    EXPECT_GE(lit.shadowMaterial, 0);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(lit.meshes[2]->Lock(&vertices, &indices));
    EXPECT_EQ(static_cast<sTavik_MESH_VERTEX*>(vertices)[0].color, 0xFFFFFFFFu);  // lit at run time
    lit.meshes[2]->Unlock();
    // Quarter turns are taken modulo 4.
    cTavik_SCENE_OBJECT* turned = lit.CreateMeshInstance(5);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(static_cast<cTavik_MESH_INSTANCE*>(turned)->GetMesh(), lit.meshes[1]);
    delete turned;
    const sELEMENT_TYPE& walker = level.GetType(2);
    // An animation file fills animatedMesh and leaves the static meshes null. With NOSHADOW after
    // its TYPE, no shadow instance is created.
    EXPECT_NE(walker.animatedMesh, nullptr);
    EXPECT_EQ(walker.meshes[0], nullptr);
    EXPECT_EQ(walker.CreateShadowInstance(), nullptr);
}

}  // namespace
