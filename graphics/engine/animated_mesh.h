#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/engine/animated_model.h"
#include "graphics/engine/animation_list.h"

class cTavik_ANIMATED_MESH_INSTANCE;
namespace d3dx {
class XDataObject;
}

// Skinning method of the build. Only software skinning (into a system-memory copy, per draw)
// is built; the hardware methods keep their numbers.
constexpr int SKIN_INDEXED = 1;
constexpr int SKIN_BLENDED = 2;
constexpr int SKIN_SOFTWARE = 3;
constexpr int SKIN_SHADER = 4;
constexpr int SKINNING_METHOD = SKIN_SOFTWARE;

// A model read from a .x file as a tree of frames with plain and skinned meshes, the animation
// tracks of the file, the animations read beside it and its placed copies (instances, owned).
// Lives in the engine's animated mesh table (made by the engine's LoadAnimatedMesh).
class cTavik_ANIMATED_MESH {
public:
    explicit cTavik_ANIMATED_MESH(int index) : index(index) {}
    // Leaves the engine's table; frees the animations, the instances and the model.
    virtual ~cTavik_ANIMATED_MESH();
    cTavik_ANIMATED_MESH(const cTavik_ANIMATED_MESH&) = delete;
    cTavik_ANIMATED_MESH& operator=(const cTavik_ANIMATED_MESH&) = delete;

    // A new instance at the end of the list: active, visible, at the origin, scale 1.
    virtual cTavik_ANIMATED_MESH_INSTANCE* CreateInstance();

    // LoadXFile, then key times shifted so the earliest is 0.
    bool Load(const char* path);
    // Builds a model from the file and makes it current; false (the previous model kept) when
    // the file is missing or malformed, an animation names no frame or has a key type other
    // than matrix keys, or a skin bone names no frame.
    bool LoadXFile(const char* path);
    // The same over a file image in memory.
    bool LoadXImage(const uint8_t* data, size_t size, const char* path);
    void SetAnimations(std::unique_ptr<cTavik_ANIMATION_LIST> list) { animations = std::move(list); }

    // Every instance's clocks advance by step x its speed (engine, every frame).
    void AdvanceTime(float step);
    // Cross-fade of one drawn instance by the engine's animation step; starts a queued animation.
    void AdvanceBlend(cTavik_ANIMATED_MESH_INSTANCE* instance);
    // Poses the animated frames for the instance's animations and sets its playing flag.
    void SampleFrames(cTavik_ANIMATED_MESH_INSTANCE* instance);
    // combined = local x parent x post for the frame, its children and siblings; places the
    // objects attached to the instance's bones.
    bool UpdateFrames(sTavik_FRAME* frame, const d3dx::Matrix& parent, cTavik_ANIMATED_MESH_INSTANCE* instance);
    // Draws the containers of the frame tree; triangles drawn are added to *triangles.
    bool DrawFrames(sTavik_FRAME* frame, uint32_t* triangles);

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    sTavik_MODEL* GetModel() const { return model.get(); }
    const cTavik_ANIMATION_LIST* GetAnimations() const { return animations.get(); }
    int GetAnimationCount() const { return animations != nullptr ? animations->Count() : 0; }
    uint32_t GetMaxBoneCount() const { return maxBoneCount; }
    cTavik_ANIMATED_MESH_INSTANCE* GetFirstInstance() const { return firstInstance; }

private:
    friend class cTavik_ANIMATED_MESH_INSTANCE;
    friend class cANIMATED_MESH_LOADER;

    void Unlink(cTavik_ANIMATED_MESH_INSTANCE* instance);
    void NormalizeKeyTimes();
    bool DrawMeshContainer(sTavik_MESH_CONTAINER* container);
    bool DrawSkinned(sTavik_MESH_CONTAINER* container);
    void PlaceAttachments(sTavik_FRAME* frame, cTavik_ANIMATED_MESH_INSTANCE* instance);

    int32_t index;
    std::unique_ptr<sTavik_MODEL> model;  // the current model
    cTavik_ANIMATED_MESH_INSTANCE* firstInstance = nullptr;
    cTavik_ANIMATED_MESH_INSTANCE* lastInstance = nullptr;
    std::unique_ptr<cTavik_ANIMATION_LIST> animations;  // null: none read
    std::vector<d3dx::Matrix> boneMatrices;             // shared by all skinned containers
    uint32_t maxBoneCount = 0;
};
