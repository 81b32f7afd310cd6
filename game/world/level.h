#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/vector3.h"
#include "game/world/element_instance.h"
#include "game/world/element_type.h"
#include "game/world/path.h"

class cTavik_CAMERA;
class cTavik_CAMERA_INTERFACE;

constexpr int MAX_ELEMENT_INSTANCES = 6000;
constexpr int MAX_SECTORS = 1000;
constexpr int MAX_SELECTION = 32;
constexpr int SECTOR_MOVING = 0;  // SORT_DYNAMIC (and, in editor mode, SORT_STATIC) instances
constexpr int SECTOR_ACTIVE = 1;  // SORT_ACTIVE instances and every spawned shot
constexpr int FIRST_STATIC_SECTOR = 2;
constexpr float SECTOR_CELL_SIZE = 6.0f;  // units of a grid cell
constexpr int BONUS_KINDS = 3;

// World modes as the level sees them.
constexpr int LEVEL_MODE_EDITOR = 0;
constexpr int LEVEL_MODE_PLAY = 1;
constexpr int LEVEL_MODE_TITLE = 2;

// One processing list: the moving list, the active list or a static grid sector.
struct sSECTOR {
    sELEMENT_INSTANCE* head;
    int32_t cellX, cellZ;
    cLomar_VECTOR3 boxMin, boxMax;
};

// The game's view of the editor panel: the level asks it to show a type in the element list.
class cEDITOR_LISTENER {
public:
    virtual ~cEDITOR_LISTENER() = default;
    virtual void SelectEditorElement(int typeIndex) = 0;
};

// The level: element types, placed instances, paths, the editor's selection and bonus counters;
// processing lists and a grid of static sectors; element behaviours and spatial queries.
class cLEVEL {
public:
    cLEVEL();
    ~cLEVEL();
    cLEVEL(const cLEVEL&) = delete;
    cLEVEL& operator=(const cLEVEL&) = delete;

    // ---- Types ----
    // Reads the definition file and loads every type's resources; false when one fails.
    bool LoadElementTypes(const char* fileName);
    int FindTypeByName(const char* name) const;  // case-insensitive, -1 when none
    uint32_t GetTypeCount() const { return typeCount; }
    sELEMENT_TYPE& GetType(int index) { return types[index]; }
    const sELEMENT_TYPE& GetType(int index) const { return types[index]; }
    int GetCurrentType() const { return currentType; }
    void SetCurrentType(int index) { currentType = index; }

    // ---- Instances ----
    bool Clear();
    void SetEditorMode(bool on);
    bool IsEditorMode() const { return editorMode; }
    // The new index, -1 when the table is full or the current type is not a loaded type.
    int AddInstance(const cLomar_VECTOR3& position, int quarterTurns);
    int AddInstanceByName(const char* name, const cLomar_VECTOR3& position, const cLomar_VECTOR3& second,
                          int quarterTurns);
    // A shot in the first free slot (or at the end), appended to the active list; -1 when full.
    int SpawnInstance(int typeIndex, const cLomar_VECTOR3& position, int quarterTurns);
    void RemoveInstance(sELEMENT_INSTANCE* instance);
    void ResetInstances();
    void CountBonuses();
    uint32_t GetInstanceCount() const { return instanceCount; }
    sELEMENT_INSTANCE& GetInstance(int index) { return instances[index]; }
    const sELEMENT_INSTANCE& GetInstance(int index) const { return instances[index]; }
    int GetBonusTotal(int kind) const { return kind >= 0 && kind < BONUS_KINDS ? bonusTotals[kind] : 0; }
    int GetBonusCollected(int kind) const { return kind >= 0 && kind < BONUS_KINDS ? bonusCollected[kind] : 0; }
    // Counts a collected bonus; kinds outside 0..2 are ignored.
    void AddBonusCollected(int kind);

    // ---- Per frame ----
    void Update(float dt, int worldMode, const cLomar_VECTOR3& playerPosition);
    void UpdateVisibility(cTavik_CAMERA_INTERFACE* camera, float distance, bool editor);
    // The editor's display of every instance (shadows hidden, selection blinking); advances the
    // spin clock by dt as the element update does.
    void UpdateEditorDisplay(float dt);
    static float GetSpinClock();

    // ---- Sectors and queries ----
    void ClearSectors();
    void BuildSectors();
    sSECTOR* FindSector(int cellX, int cellZ);
    sSECTOR& GetSector(int index) { return sectors[index]; }
    int GetSectorCount() const { return sectorCount; }
    int GetVisibleSectors() const { return visibleSectors; }
    sELEMENT_INSTANCE* FindGround(const cLomar_VECTOR3& point, float r);
    sELEMENT_INSTANCE* FindContaining(const cLomar_VECTOR3& point, float r);
    sELEMENT_INSTANCE* FindWalkTarget(const cLomar_VECTOR3& position, float yaw, float& targetYaw);
    bool RayTest(const cLomar_VECTOR3& origin, const cLomar_VECTOR3& direction, float& t);
    int32_t rayTests = 0;  // mesh ray tests made; the game zeroes it before each world update

    // ---- Files and paths ----
    bool LoadLevel(int levelNumber);
    bool LoadLevelFile(const char* fileName);
    // Replaces the instances and paths with those of a level file image (form by the file name).
    bool ReadLevelImage(const uint8_t* data, size_t size, const char* fileName);
    // False when the file cannot be written; written through a temporary file renamed on success.
    bool SaveLevelFile(const char* fileName);
    int AllocatePath();
    void FreePath(int slot);
    sPATH* GetPath(int slot);

    // ---- Editor ----
    bool IsSelected(int index) const;
    int GetSelectionCount() const { return static_cast<int>(selectionCount); }
    int GetSelected(int i) const { return selection[i]; }
    void ClearSelection() { selectionCount = 0; }
    void Select(int index, bool toggle);
    void PickAtMouse();
    void DragSelection();
    void PlaceInstanceAtMouse(int quarterTurns);
    static void SnapToGrid(cLomar_VECTOR3& point);
    void RotateSelection();
    void MoveSelection(const cLomar_VECTOR3& v);
    void MoveSelectionTargets(const cLomar_VECTOR3& v);
    void DeleteSelection();
    bool DuplicateSelection(const cLomar_VECTOR3& cursor);
    void NextType();
    void PreviousType();
    void SetEditorListener(cEDITOR_LISTENER* listener) { editorListener = listener; }

private:
    void ClearInstances();
    void FreeAllPaths();
    void FillInstance(int index, int typeIndex, const cLomar_VECTOR3& position, int quarterTurns);
    void AddToStaticSector(sELEMENT_INSTANCE* instance);
    // Visits the lists of the 3 x 3 static sectors around the point (z outer, x inner).
    template <typename Visit>
    void ForNearbySectors(const cLomar_VECTOR3& point, Visit visit);
    void RunBehaviours(float dt, const cLomar_VECTOR3& playerPosition);
    bool RunBehaviour(sELEMENT_INSTANCE* instance, float dt, const cLomar_VECTOR3& playerPosition);
    void UpdateWalker(sELEMENT_INSTANCE* instance);
    void UpdateShooter(sELEMENT_INSTANCE* instance, float dt, const cLomar_VECTOR3& playerPosition);
    void FireShot(sELEMENT_INSTANCE* instance, const cLomar_VECTOR3& playerPosition);
    void UpdatePathFollower(sELEMENT_INSTANCE* instance);
    void UpdateHedgehog(sELEMENT_INSTANCE* instance, const cLomar_VECTOR3& playerPosition);
    void UpdatePlacement(float dt);
    void PlaceShadow(sELEMENT_INSTANCE* instance);
    bool PlanePick(float height, cLomar_VECTOR3& point);
    void ShowTypeInEditor();
    void RemoveRecord(int index);
    bool ReadElementRecord(cBYTE_READER& reader, bool nameForm, bool& badIndex);
    bool WriteImage(cLomar_FILE& file, bool nameForm);

    std::unique_ptr<sELEMENT_TYPE[]> types;
    uint32_t typeCount = 0;
    std::unique_ptr<sELEMENT_INSTANCE[]> instances;
    uint32_t instanceCount = 0;
    int32_t currentType = 0;
    int32_t selection[MAX_SELECTION] = {};
    uint32_t selectionCount = 0;
    std::unique_ptr<sSECTOR[]> sectors;
    int32_t sectorCount = 0;
    int32_t visibleSectors = 0;
    bool editorMode = false;
    int32_t bonusTotals[BONUS_KINDS] = {};
    int32_t bonusCollected[BONUS_KINDS] = {};
    std::unique_ptr<sPATH> paths[MAX_PATHS];
    cEDITOR_LISTENER* editorListener = nullptr;
};

// The level file form a name selects: true (index form) when its extension is "lvl" in any case.
bool IsIndexFormName(const char* fileName);
