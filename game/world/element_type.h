#pragma once
#include <cstdint>

class cLomar_PARSER;
class cLomar_VECTOR3;
class cLEVEL;
class cTavik_MESH;
class cTavik_ANIMATED_MESH;
class cTavik_PARTICLE_SYSTEM;
class cTavik_SCENE_OBJECT;

constexpr int MAX_ELEMENT_TYPES = 300;
constexpr int ELEMENT_NAME_SIZE = 32;  // characters of a name or file field (kept whole, then terminated)

// Element kinds (the TYPE value; 0 for a type without a TYPE line).
constexpr int ELEMENT_DECO = 1;
constexpr int ELEMENT_PLATTFORM = 2;
constexpr int ELEMENT_RECTFORM = 3;
constexpr int ELEMENT_ELEVATOR = 4;
constexpr int ELEMENT_MOVER = 5;
constexpr int ELEMENT_BONUS = 6;
constexpr int ELEMENT_JUMPER = 7;
constexpr int ELEMENT_EXIT = 8;
constexpr int ELEMENT_ENEMY = 9;
constexpr int ELEMENT_SAVEPOINT = 10;
constexpr int ELEMENT_EXTRALIFE = 11;
constexpr int ELEMENT_ELEVATORENEMY = 12;
constexpr int ELEMENT_ENEMY_WL = 13;
constexpr int ELEMENT_WALL = 14;
constexpr int ELEMENT_PILLAR = 15;
constexpr int ELEMENT_ENEMY_SHOOT = 16;
constexpr int ELEMENT_BULLET = 17;
constexpr int ELEMENT_ENEMY_HEDGEHOG = 18;

// Behaviour flags of a type.
constexpr uint32_t FLAG_NOCAMERACOLLISION = 0x1;  // the camera's obstacle rays ignore it
constexpr uint32_t FLAG_NOBOUNCE = 0x2;           // does not block the player
constexpr uint32_t FLAG_INVISIBLE = 0x4;          // static model and effect always hidden
constexpr uint32_t FLAG_RECALCNORMALS = 0x8;
constexpr uint32_t FLAG_DYNAMICLIGHT = 0x10;  // lit at run time; meshes plain white
constexpr uint32_t FLAG_DYNAMIC = 0x20;       // moved and updated every frame
constexpr uint32_t FLAG_SHUTTLE = 0x40;       // shuttles between its two positions
constexpr uint32_t FLAG_RECTANGULAR = 0x80;   // square footprint of half-size radius
constexpr uint32_t FLAG_SHADOW = 0x100;
constexpr uint32_t FLAG_SPIN = 0x200;
constexpr uint32_t FLAG_HOP = 0x400;
constexpr uint32_t FLAG_WALKABLE = 0x800;  // walking enemies may step onto it
constexpr uint32_t FLAG_FACE_HEADING = 0x1000;
constexpr uint32_t FLAG_DYNAMICSHADOWS = 0x2000;  // shadow dropped onto the ground below
constexpr uint32_t FLAG_HURTS = 0x4000;
constexpr uint32_t FLAG_NOGROUND = 0x8000;  // its top is never ground
constexpr uint32_t FLAG_CALCHEIGHT = 0x10000;
constexpr uint32_t FLAG_CALCWIDTH = 0x20000;
constexpr uint32_t FLAG_PATH = 0x40000;
constexpr uint32_t FLAG_RANGEISLIFETIME = 0x80000;
constexpr uint32_t FLAG_SHOOTS = 0x200000;
constexpr uint32_t FLAG_MOVER = 0x400000;
constexpr uint32_t FLAG_SOUNDS = 0x800000;

// Sort types: the processing list a type's instances go to.
constexpr int SORT_ACTIVE = 0;
constexpr int SORT_DYNAMIC = 1;
constexpr int SORT_STATIC = 2;
constexpr int SORT_NONE = 3;

// Sound events.
constexpr int SOUND_EVENT_AMBIENT = 0;
constexpr int SOUND_EVENT_HOP = 1;
constexpr int SOUND_EVENT_ATTACK = 2;
constexpr int SOUND_EVENTS = 3;
constexpr int SOUNDS_PER_EVENT = 3;
constexpr float SOUND_INTERVAL_MIN = 0.1f;  // seconds; SOUND lines are clamped into this range
constexpr float SOUND_INTERVAL_MAX = 10000.0f;

// One element type of "data\elements.txt": model, effect, shadow, size, speeds, kind, flags, list
// and event sounds. Lives in the level's type table; the engine objects are owned and freed by
// Release.
struct sELEMENT_TYPE {
    char name[ELEMENT_NAME_SIZE + 1];
    char file[ELEMENT_NAME_SIZE + 1];
    char effect[ELEMENT_NAME_SIZE + 1];  // "" for none
    int32_t kind;
    cTavik_MESH* meshes[4];              // one per quarter turn, static-mesh types
    cTavik_ANIMATED_MESH* animatedMesh;  // animated types
    int32_t walkAnimation;
    float hopHeight;       // units
    float verticalOffset;  // units added to the model's height
    cTavik_MESH* shadowMesh;
    int32_t shadowMaterial;
    cTavik_PARTICLE_SYSTEM* effectSystem;
    float radius;
    float scaling;
    float rotation;
    float speed;     // units per second
    float friction;  // units per second squared felt by the player on top
    uint32_t flags;
    float height;   // computed by CALCHEIGHT
    float range;    // a distance, or a lifetime in seconds
    int32_t child;  // type index, -1 none
    float misc[4];
    int32_t sortType;
    int32_t soundIds[SOUND_EVENTS][SOUNDS_PER_EVENT];  // sound slots, -1 empty
    float soundIntervals[SOUND_EVENTS];                // seconds

    // All zero but friction 20, child -1 and empty sound ids; carries the name (32 characters kept).
    void Init(const char* typeName);
    // Applies one keyword whose code was just read, reading its arguments from the lexer.
    void ParseKeyword(cLomar_PARSER& lexer, int32_t code, const cLEVEL& level);
    // Model, quarter-turn copies, lighting, effect and shadow; a model that cannot be loaded is fatal.
    bool LoadResources();
    void Release();

    void SetFlags(uint32_t bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); }
    bool HasFlags(uint32_t bits) const { return (flags & bits) == bits; }
    bool IsSolid() const { return !HasFlags(FLAG_NOBOUNCE); }
    bool UsesDynamicLight() const { return HasFlags(FLAG_DYNAMICLIGHT); }
    bool IsStatic() const { return !HasFlags(FLAG_DYNAMIC); }
    bool IsShuttle() const { return HasFlags(FLAG_SHUTTLE); }
    bool IsRectangular() const { return HasFlags(FLAG_RECTANGULAR); }
    bool HasShadow() const { return HasFlags(FLAG_SHADOW); }
    bool Spins() const { return HasFlags(FLAG_SPIN); }
    bool Hops() const { return HasFlags(FLAG_HOP); }
    bool IsWalkable() const { return HasFlags(FLAG_WALKABLE); }
    bool FacesHeading() const { return HasFlags(FLAG_FACE_HEADING); }
    bool HasDynamicShadow() const { return HasFlags(FLAG_DYNAMICSHADOWS); }
    bool HurtsPlayer() const { return HasFlags(FLAG_HURTS); }
    bool HasGround() const { return !HasFlags(FLAG_NOGROUND); }
    bool FollowsPath() const { return HasFlags(FLAG_PATH); }
    bool Shoots() const { return HasFlags(FLAG_SHOOTS); }
    bool IsMover() const { return HasFlags(FLAG_MOVER); }
    bool HasSounds() const { return HasFlags(FLAG_SOUNDS); }
    bool HasCameraCollision() const { return !HasFlags(FLAG_NOCAMERACOLLISION); }
    bool IsVisible() const { return !HasFlags(FLAG_INVISIBLE); }

    const char* GetName() const { return name; }
    int GetKind() const { return kind; }
    float GetRadius() const { return radius; }
    float GetRange() const { return range; }
    float GetSpeed() const { return speed; }
    float GetHeight() const { return height; }
    float GetScaling() const { return scaling; }
    float GetJumpHeight() const { return hopHeight; }
    float GetVerticalOffset() const { return verticalOffset; }
    int GetChild() const { return child; }
    int GetSortType() const { return sortType; }
    float GetFriction() const { return friction; }
    float GetMisc(int i) const { return i >= 0 && i < 4 ? misc[i] : 0.0f; }
    // MISC i truncated to an integer; -1 when it lies outside the int range (or i outside 0..3).
    int GetMiscIndex(int i) const;
    // -1 when event or i lies outside 0..2.
    int GetSoundId(int event, int i) const;
    // 100.0 when event lies outside 0..2.
    float GetSoundInterval(int event) const;

    // New engine objects owned by the caller (deleted through their virtual destructors); null when
    // the type has no such object.
    cTavik_SCENE_OBJECT* CreateMeshInstance(int quarterTurns) const;
    cTavik_SCENE_OBJECT* CreateShadowInstance() const;
    cTavik_SCENE_OBJECT* CreateEffectInstance(const cLomar_VECTOR3& position) const;

private:
    void ApplyTypeWord(const char* word);
    void ReadSound(cLomar_PARSER& lexer);
    void LoadModel();
    void BakeQuarterTurns();
    void LoadShadow();
};

// Copies at most ELEMENT_NAME_SIZE characters of text and terminates (text null: empty).
void CopyElementName(char (&to)[ELEMENT_NAME_SIZE + 1], const char* text);
// Case-insensitive equality of the first ELEMENT_NAME_SIZE characters.
bool ElementNamesEqual(const char* a, const char* b);
