#pragma once
#include <cstdint>

#include "graphics/engine/scene_object.h"

class cTavik_ANIMATED_MESH;
class cTavik_RENDER_QUEUE;
struct sTavik_FRAME;

constexpr int BONE_ATTACHMENT_SLOTS = 5;

// A scene object carried by a bone of an animated instance.
struct sTavik_BONE_ATTACHMENT {
    char boneName[64];        // "" = slot not in use
    sTavik_FRAME* frame;      // null = slot not in use
    cLomar_VECTOR3 offset;    // along the bone's right, up and forward axes
    cLomar_VECTOR3 rotation;  // radians about the bone's right, up and forward axes
    float scale;
    cTavik_SCENE_OBJECT* object;  // not owned; null = nothing placed
};

// A placed copy of an animated mesh as the game sees it.
class cTavik_ANIMATED_MESH_INSTANCE_INTERFACE : public cTavik_SCENE_OBJECT {
public:
    cTavik_ANIMATED_MESH_INSTANCE_INTERFACE() : cTavik_SCENE_OBJECT(SCENE_OBJECT_ANIMATED_INSTANCE) {}
    ~cTavik_ANIMATED_MESH_INSTANCE_INTERFACE() override = 0;
    virtual void SetSpeed(float factor) = 0;  // 1 normal, 0 stops the clocks
    virtual int GetAnimationCount() = 0;
    // Starts animation `index` for `loops` loops (-1 endless), cross-fading over blendTime
    // seconds (at or below 0: at once). During a cross-fade the request waits (one deep).
    // False, nothing changed, without animations, for an index out of range or the current one.
    virtual bool PlayAnimation(int index, float blendTime, int loops) = 0;
    virtual int GetAnimation() = 0;
    virtual bool IsPlaying() = 0;  // false once the current animation ran its loops (as sampled)
    virtual bool Restart() = 0;    // current time 0
    // Carries the object on the named bone; false for a slot outside 0..4 or an unknown bone.
    virtual bool Attach(const char* boneName, int slot, cTavik_SCENE_OBJECT* object, const cLomar_VECTOR3* offset,
                        const cLomar_VECTOR3* rotation, float scale) = 0;
    // Frees the slot; the object pointer and scale stay.
    virtual void Detach(int slot) = 0;
};

// An instance of an animated mesh, owned by the mesh (made by its CreateInstance).
class cTavik_ANIMATED_MESH_INSTANCE : public cTavik_ANIMATED_MESH_INSTANCE_INTERFACE {
public:
    explicit cTavik_ANIMATED_MESH_INSTANCE(cTavik_ANIMATED_MESH* owner);
    ~cTavik_ANIMATED_MESH_INSTANCE() override;  // leaves the owner's list

    void Render(int material) override;  // the model at the instance's place; argument unused
    void SetSpeed(float factor) override { speed = factor; }
    int GetAnimationCount() override;
    bool PlayAnimation(int index, float blendTime, int loops) override;
    int GetAnimation() override { return currentAnimation; }
    bool IsPlaying() override { return playing; }
    bool Restart() override;
    bool Attach(const char* boneName, int slot, cTavik_SCENE_OBJECT* object, const cLomar_VECTOR3* offset,
                const cLomar_VECTOR3* rotation, float scale) override;
    void Detach(int slot) override;

    // Culls against the camera and the fog end, advances the cross-fade, samples and draws.
    void CullAndDraw(cTavik_RENDER_QUEUE* queue);

    cTavik_ANIMATED_MESH* GetOwner() const { return owner; }
    cTavik_ANIMATED_MESH_INSTANCE* GetNext() const { return next; }
    const sTavik_BONE_ATTACHMENT& GetAttachment(int slot) const { return attachments[slot]; }
    double GetCurrentTime() const { return currentTime; }
    float GetBlendFactor() const { return blendFactor; }
    bool IsBlending() const { return blending; }
    int GetQueuedAnimation() const { return queuedAnimation; }

private:
    friend class cTavik_ANIMATED_MESH;
    template <typename T>
    friend void AppendNode(T* node, T** first, T** last);
    template <typename T>
    friend void UnlinkNode(T* node, T** first, T** last);

    void StartAt(int index, int loops);  // the animation at once, no cross-fade, queue cleared

    sTavik_BONE_ATTACHMENT attachments[BONE_ATTACHMENT_SLOTS] = {};
    cTavik_ANIMATED_MESH* owner;
    cTavik_ANIMATED_MESH_INSTANCE* next = nullptr;
    cTavik_ANIMATED_MESH_INSTANCE* previous = nullptr;
    float speed = 1.0f;
    int32_t currentAnimation = 0;
    int32_t currentLoops = -1;  // -1 endless
    double currentTime = 0.0;   // seconds
    float blendFactor = 1.0f;   // 1 = no cross-fade running
    float blendSpeed = 1.0f;    // per second
    int32_t previousAnimation = 0;
    int32_t previousLoops = -1;
    double previousTime = 0.0;     // seconds
    int32_t queuedAnimation = -1;  // -1 none
    float queuedBlendTime = 1.0f;
    bool playing = true;
    bool blending = false;
};
