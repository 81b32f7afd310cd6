// Animated mesh: instances, clocks, cross-fades and frame sampling.
#include "graphics/engine/animated_mesh.h"

#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/instance_list.h"

// The mesh leaves the engine's list first, and only when an engine still exists.
cTavik_ANIMATED_MESH::~cTavik_ANIMATED_MESH() {
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get()) {
        engine->RemoveAnimatedMesh(index);
    }
    animations.reset();
    while (firstInstance != nullptr) {
        // Each instance's destructor unlinks it, which moves firstInstance on; the loop ends when
        // the list is empty.
        delete firstInstance;  // unlinks itself
    }
}

cTavik_ANIMATED_MESH_INSTANCE* cTavik_ANIMATED_MESH::CreateInstance() {
    auto* instance = new cTavik_ANIMATED_MESH_INSTANCE(this);
    // New instances join at the tail of the list.
    AppendNode(instance, &firstInstance, &lastInstance);
    return instance;
}

void cTavik_ANIMATED_MESH::Unlink(cTavik_ANIMATED_MESH_INSTANCE* instance) {
    UnlinkNode(instance, &firstInstance, &lastInstance);
}

void cTavik_ANIMATED_MESH::AdvanceTime(float step) {
    for (cTavik_ANIMATED_MESH_INSTANCE* i = firstInstance; i != nullptr; i = i->next) {
        // Both clocks advance by step times the instance's speed, so the outgoing animation keeps
        // moving during a cross-fade.
        const double delta = double(step) * double(i->speed);
        i->currentTime += delta;
        i->previousTime += delta;
    }
}

void cTavik_ANIMATED_MESH::AdvanceBlend(cTavik_ANIMATED_MESH_INSTANCE* i) {
    if (animations == nullptr) {
        return;
    }
    i->blending = false;
    if (i->blendFactor < 1.0f) {
        // For example, a factor of 0.5 with blendSpeed 2 and a step of 0.1 becomes 0.7; values
        // past 1 are clamped.
        i->blendFactor += i->blendSpeed * cTavik_ENGINE::Get()->GetAnimationStep();
        if (i->blendFactor > 1.0f) {
            i->blendFactor = 1.0f;
        }
    }
    if (i->blendFactor == 1.0f && i->queuedAnimation != -1) {
        const int queued = i->queuedAnimation;
        // The queue is cleared before PlayAnimation, so any new queue it sets survives. A queued
        // animation starts only once the fade has finished.
        i->queuedAnimation = -1;
        i->PlayAnimation(queued, i->queuedBlendTime, -1);
    }
    // This is set after any queued start, so it reflects the factor PlayAnimation leaves.
    i->blending = i->blendFactor < 1.0f;
}

namespace {

// The track's keys when the animation has a track `trackIndex` with keys; else null.
const sTavik_ANIMATION_TRACK* UsableTrack(const sTavik_ANIMATION* animation, int trackIndex) {
    // A negative index turns huge through the size_t cast and is rejected by the same check.
    if (animation == nullptr || size_t(trackIndex) >= animation->tracks.size()) {
        return nullptr;
    }
    const sTavik_ANIMATION_TRACK& track = animation->tracks[size_t(trackIndex)];
    return track.keys.empty() ? nullptr : &track;
}

const sTavik_ANIMATION_KEY& KeyAt(const sTavik_ANIMATION_TRACK& track, int32_t index) {
    return track.keys[size_t(index)];
}

}  // namespace

void cTavik_ANIMATED_MESH::SampleFrames(cTavik_ANIMATED_MESH_INSTANCE* i) {
    // With nothing to sample, the instance's playing flag is left unchanged.
    if (model == nullptr || animations == nullptr || animations->Count() == 0) {
        return;
    }
    const sTavik_ANIMATION* current = animations->Get(i->currentAnimation);
    const sTavik_ANIMATION* previous = animations->Get(i->previousAnimation);
    bool playing = true;
    int trackIndex = 0;
    // The track index advances for every animated frame, skipped ones included, so track n always
    // pairs with the nth frame of the list.
    for (sTavik_FRAME* frame = model->animatedFrames; frame != nullptr; frame = frame->nextAnimated, ++trackIndex) {
        const sTavik_ANIMATION_TRACK* track = UsableTrack(current, trackIndex);
        // Frames the file does not animate, or without a target or a track, are not sampled.
        if (frame->keys.empty() || frame->target == nullptr || track == nullptr) {
            continue;
        }
        const sTavik_TRACK_POSITION at =
            PositionTrack(track->keys.data(), int32_t(track->keys.size()), i->currentTime, i->currentLoops);
        // The previous animation is used only while blending and when it has a usable track at
        // this index; otherwise the current track alone sets the frame.
        const sTavik_ANIMATION_TRACK* before = i->blending ? UsableTrack(previous, trackIndex) : nullptr;
        if (before != nullptr) {
            const sTavik_TRACK_POSITION was =
                PositionTrack(before->keys.data(), int32_t(before->keys.size()), i->previousTime, i->previousLoops);
            // BlendKeyPairs takes the old and new key pairs, each with its own interpolation
            // factor, plus the cross-fade weight blendFactor.
            frame->target->local =
                KeyMatrix(BlendKeyPairs(KeyAt(*before, was.previous), KeyAt(*before, was.next), was.factor,
                                        KeyAt(*track, at.previous), KeyAt(*track, at.next), at.factor, i->blendFactor));
        } else {
            frame->target->local =
                KeyMatrix(InterpolateKey(KeyAt(*track, at.previous), KeyAt(*track, at.next), at.factor));
        }
        // The instance plays on only while every sampled track still plays. With no frames
        // sampled, it stays true.
        playing = playing && at.playing;
    }
    i->playing = playing;
}
