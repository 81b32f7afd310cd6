/*
 * Implements one placed copy of an animated mesh: its playback clocks, cross-fade and queued
 * request, its bone attachment slots, and its culled drawing. PlayAnimation and StartAt set the
 * current, previous and queued animation fields and the blend factor, which the owner's
 * AdvanceBlend and SampleFrames then read. CullAndDraw tests the instance against the camera and
 * the fog end. It then calls AdvanceBlend, SampleFrames and Render in that order. Render writes
 * this instance's transform into the root frame of the model that all instances share, then
 * updates and draws the frame tree. Attachment slots hold frame pointers into the owner's current
 * model.
 */
#include "graphics/engine/animated_mesh_instance.h"

#include <cstring>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/device.h"

cTavik_ANIMATED_MESH_INSTANCE_INTERFACE::~cTavik_ANIMATED_MESH_INSTANCE_INTERFACE() = default;

cTavik_ANIMATED_MESH_INSTANCE::cTavik_ANIMATED_MESH_INSTANCE(cTavik_ANIMATED_MESH* owner) : owner(owner) {}

// Unlinks this instance from the owner's list, so the owner must still exist when an instance is
// destroyed.
cTavik_ANIMATED_MESH_INSTANCE::~cTavik_ANIMATED_MESH_INSTANCE() { owner->Unlink(this); }

int cTavik_ANIMATED_MESH_INSTANCE::GetAnimationCount() { return owner->GetAnimationCount(); }

// The playing flag is left as it is; SampleFrames sets it again.
void cTavik_ANIMATED_MESH_INSTANCE::StartAt(int index, int loops) {
    currentAnimation = index;
    currentTime = 0.0;
    currentLoops = loops;
    blendFactor = 1.0f;
    queuedAnimation = -1;
}

bool cTavik_ANIMATED_MESH_INSTANCE::PlayAnimation(int index, float blendTime, int loops) {
    // With no animations every index fails. Asking for the animation already current also fails.
    if (index < 0 || index >= owner->GetAnimationCount() || index == currentAnimation) {
        return false;
    }
    if (blendTime <= 0.0f) {
        StartAt(index, loops);
        return true;
    }
    // A later request replaces an earlier queued one, so the queue holds at most one request. It
    // keeps the index and blend time but not the loop count.
    if (blendFactor < 1.0f) {  // a cross-fade is running: wait for it (the loop count is not kept)
        queuedAnimation = index;
        queuedBlendTime = blendTime;
        return true;
    }
    // Example: a blendTime of 0.5 gives a blendSpeed of 2 per second, so a factor that starts at 0
    // reaches 1 after 0.5 seconds.
    blendSpeed = 1.0f / blendTime;
    // The outgoing animation's state is saved before StartAt overwrites it. StartAt sets
    // blendFactor to 1, so the fade is started by the 0 written after it.
    previousAnimation = currentAnimation;
    previousTime = currentTime;
    previousLoops = currentLoops;
    StartAt(index, loops);
    blendFactor = 0.0f;
    return true;
}

// Only the clock is reset; the loop count, the fade and the queued request are kept.
bool cTavik_ANIMATED_MESH_INSTANCE::Restart() {
    currentTime = 0.0;
    return true;
}

bool cTavik_ANIMATED_MESH_INSTANCE::Attach(const char* boneName, int slot, cTavik_SCENE_OBJECT* object,
                                           const cLomar_VECTOR3* offset, const cLomar_VECTOR3* rotation, float scale) {
    if (slot < 0 || slot >= BONE_ATTACHMENT_SLOTS || boneName == nullptr) {
        return false;
    }
    sTavik_BONE_ATTACHMENT& a = attachments[slot];
    sTavik_MODEL* model = owner->GetModel();
    // If the bone is unknown, the slot's frame is still set to null, so a slot that was in use
    // before ends up free.
    a.frame = model != nullptr ? model->FindFrame(boneName) : nullptr;
    if (a.frame == nullptr) {
        return false;
    }
    // Names of 64 characters or more are cut to 63, and the last byte is always the terminator.
    std::strncpy(a.boneName, boneName, sizeof a.boneName - 1);
    a.boneName[sizeof a.boneName - 1] = '\0';
    a.offset = offset != nullptr ? *offset : cLomar_VECTOR3();
    a.rotation = rotation != nullptr ? *rotation : cLomar_VECTOR3();
    a.object = object;
    a.scale = scale;
    return true;
}

void cTavik_ANIMATED_MESH_INSTANCE::Detach(int slot) {
    if (slot < 0 || slot >= BONE_ATTACHMENT_SLOTS) {
        return;
    }
    sTavik_BONE_ATTACHMENT& a = attachments[slot];
    a.frame = nullptr;
    // PlaceAttachments skips this slot from now on because its frame is null.
    a.boneName[0] = '\0';
    a.offset = cLomar_VECTOR3();
    a.rotation = cLomar_VECTOR3();
}

void cTavik_ANIMATED_MESH_INSTANCE::CullAndDraw(cTavik_RENDER_QUEUE*) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    cTavik_CAMERA* camera = engine->GetCamera();
    sTavik_MODEL* model = owner->GetModel();
    if (model == nullptr || camera == nullptr) {
        return;
    }
    cLomar_VECTOR3 position, eye;
    GetPosition(&position);
    // The culling sphere is 1.5 x the model radius x the scale. Example: a radius of 2 at scale 3
    // gives 9.
    const float radius = model->radius * scale * 1.5f;
    if (!camera->IsSphereVisible(&position, radius)) {
        return;
    }
    // Device clipping is turned on only when the sphere crosses the view volume. A sphere wholly
    // inside draws with clipping off.
    SetFlags(SOFLAG_CLIPPING, !camera->IsSphereInside(&position, radius));
    camera->GetPosition(&eye);
    const cLomar_VECTOR3 d = position - eye;
    // Squared distances are compared, so no square root is needed. Example: fogEnd 100 and a
    // distance of 120 give 14400 > 10000, so the instance is skipped. Skipped instances get no
    // blend step and no sampling.
    if ((flags & SOFLAG_NO_FOG) == 0 && d.x * d.x + d.y * d.y + d.z * d.z > engine->fogEnd * engine->fogEnd) {
        return;
    }
    // The order matters: the blend step comes before sampling, and sampling poses the frames that
    // Render then uses.
    owner->AdvanceBlend(this);
    owner->SampleFrames(this);
    Render(0);
}

void cTavik_ANIMATED_MESH_INSTANCE::Render(int) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    render::Device* device = engine->GetDevice();
    // The clip and fog states are set even when there is no model to draw.
    device->SetRenderState(render::RenderState::Clipping, (flags & SOFLAG_CLIPPING) != 0);
    device->SetRenderState(render::RenderState::FogEnable, (flags & SOFLAG_NO_FOG) == 0);
    sTavik_MODEL* model = owner->GetModel();
    if (model == nullptr) {
        return;
    }
    if (!engine->lightingOn) {  // animated instances are always lit
        device->SetRenderState(render::RenderState::Lighting, 1);
        engine->lightingOn = true;
    }
    sTavik_FRAME* root = model->root.get();
    // The root's local matrix keeps only the rotation part of the transform. Post applies the
    // uniform scale, then the translation. So the combined root matrix rotates, then scales, then
    // places.
    root->local = transform;
    root->local.m[3][0] = root->local.m[3][1] = root->local.m[3][2] = 0.0f;
    root->local.m[3][3] = 1.0f;
    root->post = d3dx::MatrixScaling(scale, scale, scale);
    root->post.m[3][0] = transform.m[3][0];
    root->post.m[3][1] = transform.m[3][1];
    root->post.m[3][2] = transform.m[3][2];
    uint32_t triangles = 0;
    // The counters grow only when both the update and the draw succeed.
    if (owner->UpdateFrames(root, d3dx::MatrixIdentity(), this) && owner->DrawFrames(root, &triangles)) {
        engine->triangleCount += triangles;
        engine->objectCount += 1;
    }
}
