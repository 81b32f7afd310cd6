// The world's set-up, content, level starts, modes and queries.
#include "game/world/world.h"

#include <cmath>

#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_system.h"

namespace {

// Paths use backslash separators.
const char* const SKY_FILE = "gfx\\himmel.x";
const char* const ELEMENTS_FILE = "data\\elements.txt";
constexpr float START_HEADING = 90.0f;
constexpr int FIRST_SECOND_SKIN_LEVEL = 19;
constexpr int START_LIVES = 5;

}  // namespace

// SetUpEngine runs first, so the grid is created after the mesh scale and texture folder have been
// set.
cWORLD::cWORLD(cTavik_ENGINE* engine) : engine(engine) {
    SetUpEngine();
    CreateEditorGrid();
}

// Release leaves the editor grid alone, since it is made once in the constructor; it is freed only
// here.
cWORLD::~cWORLD() {
    Release();
    delete gridMesh;  // its instance goes with it
}

void cWORLD::SetUpEngine() {
    engine->SetMeshScale(0.01f);
    engine->SetTextureDirectory("maps");
    cTavik_PARTICLE_SYSTEM::SetAtlas("effects", 8, 8);
    engine->SetClearColor(0xFF032008);
    // Fog begins at 48 units and is full at 60, the WORLD_VISIBILITY_DISTANCE. It has the clear
    // colour's RGB with alpha 0.
    engine->SetFog(0x00032008, 0.8f * 60.0f, 60.0f);
    if (cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFFFFFEF))
        sun->SetDirectionXYZ(-0.5f, -1.0f, 1.0f);
    engine->CreateLight(LIGHT_AMBIENT, 0xFF405030);
}

// A 20 x 20 floor with the grid texture repeated 20 times and a red spike below its centre.
void cWORLD::CreateEditorGrid() {
    // Texture coordinates from -10 to 10 repeat the texture once per unit. The spike's four base
    // corners lie 5 units down and its apex 0.1 above the floor. Indices 0 to 11 are its four
    // sides and 12 to 17 the floor.
    gridMaterial = engine->CreateMaterialFromTexture(1, engine->LoadTexture("editgrid", 4));
    gridMesh = engine->CreateMesh(9, 18, gridMaterial, false);
    // If the mesh cannot be made, gridInstance stays null; SetMode and CentreEditorOnStart check
    // for that.
    if (gridMesh == nullptr) return;
    void* vertexData = nullptr;
    uint16_t* indices = nullptr;
    if (gridMesh->Lock(&vertexData, &indices)) {
        auto* v = static_cast<sTavik_MESH_VERTEX*>(vertexData);
        const uint32_t floor = 0x4FFFFFFF, spike = 0x9FFF0000;
        v[0] = {-10, 0, -10, 0, 1, 0, floor, -10, -10};
        v[1] = {-10, 0, 10, 0, 1, 0, floor, -10, 10};
        v[2] = {10, 0, 10, 0, 1, 0, floor, 10, 10};
        v[3] = {10, 0, -10, 0, 1, 0, floor, 10, -10};
        v[4] = {-1, -5, -1, 0, 1, 0, spike, 0, 0};
        v[5] = {-1, -5, 1, 0, 1, 0, spike, 0, 0};
        v[6] = {1, -5, 1, 0, 1, 0, spike, 0, 0};
        v[7] = {1, -5, -1, 0, 1, 0, spike, 0, 0};
        v[8] = {0, 0.1f, 0, 0, 1, 0, spike, 0, 0};
        const uint16_t order[18] = {4, 8, 7, 5, 8, 4, 6, 8, 5, 7, 8, 6, 0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 18; ++i) indices[i] = order[i];
        gridMesh->Unlock();
    }
    // The instance is made even if Lock failed, leaving the buffers unfilled.
    gridInstance = gridMesh->CreateInstance();
    gridInstance->SetVisible(true);
}

void cWORLD::LoadSky() {
    skyMesh = engine->LoadMesh(SKY_FILE, 0);
    if (skyMesh == nullptr) FatalError(__FILE__, __LINE__, "Failed to load mesh object: '%s'", SKY_FILE);
    skyMesh->SetVertexColor(0xFFFFFFFF, false);
    skyInstance = skyMesh->CreateInstance();
    // Update keeps the sky centred on the player's x and z at this -100 height.
    skyInstance->Scale(1000.0f);
    skyInstance->SetPositionXYZ(0.0f, -100.0f, 0.0f);
    // The sky spans 1000 units and the fog ends at 60, so without this the fog would hide it.
    skyInstance->SetFogEnabled(false);
}

bool cWORLD::Init() {
    LoadSky();
    // Init must run before any Start, ShowTitleLevel, Reset or SetMode call, since those use the
    // level, player and camera objects without checks.
    level = std::make_unique<cLEVEL>();
    level->LoadElementTypes(ELEMENTS_FILE);
    player = std::make_unique<cPLAYER>();
    player->Load();
    player->SetAnimationSet(0);
    starsAndSnow = std::make_unique<cSTARS_AND_SNOW>();
    // No stars, 300 snow flakes.
    starsAndSnow->Init(0, 300);
    camera = std::make_unique<cCAMERA_CONTROLLER>();
    // The camera starts in editor mode, matching the default mode of WORLD_EDITOR.
    camera->Init(CAMERA_EDITOR);
    return true;
}

// The null checks let Release run again from the destructor after an explicit call.
bool cWORLD::Release() {
    if (camera != nullptr) camera->Release();
    camera.reset();
    if (starsAndSnow != nullptr) starsAndSnow->Release();
    starsAndSnow.reset();
    if (player != nullptr) player->Release();
    player.reset();
    if (level != nullptr) level->Clear();
    level.reset();
    delete skyMesh;  // its instance goes with it
    skyMesh = nullptr;
    // The instance went with its mesh; nulling it stops Update from moving a freed sky.
    skyInstance = nullptr;
    return true;
}

void cWORLD::StartPlay(float limit) {
    SetMode(WORLD_PLAY);
    // SetMode's Reset sets timeLeft to 0, so the limit is assigned after it.
    timeLeft = timeLimit = limit;
}

void cWORLD::StartLevel(int number, float limit) {
    // The number is set before StartPlay because SetMode picks the ending camera from
    // IsEndingLevel(levelNumber).
    levelNumber = number;
    level->LoadLevel(number);
    StartPlay(limit);
    // Level 18 uses animation set 0 and level 19 and later use set 1.
    player->SetAnimationSet(number < FIRST_SECOND_SKIN_LEVEL ? 0 : 1);
    // SetMode has already reset the player once. The start heading is set here, the player reset
    // again, then turned to 90 degrees.
    player->SetStartHeading(START_HEADING);
    player->Reset();
    player->SetHeading(START_HEADING);
}

void cWORLD::StartLevelFile(const char* fileName, float limit) {
    // File levels count as level 0 for the camera choice. The player's animation set is left as it
    // was.
    levelNumber = 0;
    level->LoadLevelFile(fileName);
    StartPlay(limit);
    player->SetStartHeading(START_HEADING);
    player->Reset();
    player->SetHeading(START_HEADING);
}

void cWORLD::ShowTitleLevel(int number) {
    levelNumber = number;
    level->LoadLevel(number);
    SetMode(WORLD_TITLE);
}

void cWORLD::Reset() {
    engine->DeleteParticleEffects();
    player->Reset();
    level->ResetInstances();
    // Every SetMode comes through Reset, so each mode change restores five lives.
    player->SetLives(START_LIVES);
    levelComplete = false;
    timeLeft = 0.0f;
}

void cWORLD::SetMode(int newMode) {
    Reset();
    mode = newMode;
    if (mode == WORLD_EDITOR) {
        camera->SetMode(CAMERA_EDITOR);
    } else if (mode == WORLD_PLAY) {
        // Any mode value other than editor or play gets the title camera.
        camera->SetMode(IsEndingLevel(levelNumber) ? CAMERA_ENDING : CAMERA_FOLLOW);
    } else {
        camera->SetMode(CAMERA_TITLE);
    }
    if (gridInstance != nullptr) gridInstance->SetVisible(mode == WORLD_EDITOR);
    level->SetEditorMode(mode == WORLD_EDITOR);
    // Reset above has just returned the player to the start point, and the cursor is taken from
    // there.
    if (mode == WORLD_EDITOR) CentreEditorOnStart();
}

// The editor opens on the level: its cursor, which the editor camera looks at, and the grid with its
// spike stand at the hero's start point, so the first view shows the level at the height it lies.
void cWORLD::CentreEditorOnStart() {
    editorCursor = player->GetPosition();  // just reset to the start point
    if (gridInstance != nullptr) gridInstance->SetPosition(editorCursor);
}

void cWORLD::SetPlayerLives(int lives) {
    if (player != nullptr) player->SetLives(lives);
}

// Whole seconds are truncated: 2.7 gives 2. Zero or negative time gives 0.
int cWORLD::GetTimeLeft() const { return timeLeft > 0.0f ? static_cast<int>(timeLeft) : 0; }

void cWORLD::GoToNearestSavePoint() {
    const cLomar_VECTOR3 at = player->GetPosition();
    // A linear search over enabled save points; on equal distances the first one found wins. With
    // none, the player does not move.
    const sELEMENT_INSTANCE* nearest = nullptr;
    float best = 0.0f;
    for (uint32_t i = 0; i < level->GetInstanceCount(); ++i) {
        const sELEMENT_INSTANCE& e = level->GetInstance(static_cast<int>(i));
        if (e.disabled || e.type->kind != ELEMENT_SAVEPOINT) continue;
        const float d = at.Distance(e.position);
        if (nearest == nullptr || d < best) {
            nearest = &e;
            best = d;
        }
    }
    if (nearest != nullptr) player->SetPosition(nearest->position);
}
