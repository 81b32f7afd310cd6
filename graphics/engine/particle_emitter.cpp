// Particle emitter: the owner's particles as billboards of the atlas around the emitter.
#include "graphics/engine/particle_emitter.h"

#include "foundation/base/color.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/particle_system.h"

namespace {

// With fog end 100, the fade range is 4000 squared units, so particles vanish at about 63 units
// from the eye.
constexpr float kFadeDistanceShare = 0.4f;  // of fog end squared: where particles have faded out
// The billboard size times this is the sphere radius used for the view test.
constexpr float kSphereOfSquare = 1.414214f;

// alpha x truncate(factor x 256) >> 8.
uint32_t ScaleAlpha(uint32_t alpha, float factor) { return (alpha * uint32_t(int(factor * 256.0f))) >> 8; }

// Colour from start (at birth) to end (at death), faded in, out and with distance.
uint32_t ParticleColor(const sTavik_PARTICLE_DESC& desc, const sTavik_PARTICLE& p, float fade) {
    // t is 1 at birth and 0 at death; a zero lifetime counts as dead and uses the end colour.
    const float t = p.lifeTotal > 0.0f ? p.lifeLeft / p.lifeTotal : 0.0f;
    cLomar_COLOR color;
    color.Blend(cLomar_COLOR(desc.endColor), cLomar_COLOR(desc.startColor), t);
    uint32_t alpha = color.argb >> 24;
    // With a fade-out time of 2 and 0.5 seconds left, alpha is scaled by 0.25.
    if (p.lifeLeft < desc.fadeOutTime) {
        alpha = ScaleAlpha(alpha, p.lifeLeft / desc.fadeOutTime);
    }
    // True during the first fadeInTime seconds of life, with alpha rising from 0.
    if (p.lifeTotal - desc.fadeInTime < p.lifeLeft) {
        alpha = ScaleAlpha(alpha, (p.lifeTotal - p.lifeLeft) / desc.fadeInTime);
    }
    // The factors multiply, each truncated to steps of 1/256.
    alpha = ScaleAlpha(alpha, fade);
    return (color.argb & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
}

}  // namespace

cTavik_PARTICLE_EMITTER_INTERFACE::~cTavik_PARTICLE_EMITTER_INTERFACE() = default;

cTavik_PARTICLE_EMITTER::~cTavik_PARTICLE_EMITTER() { owner->Unlink(this); }

void cTavik_PARTICLE_EMITTER::DrawParticles() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    cTavik_CAMERA* camera = engine->GetCamera();
    const float fadeRange = kFadeDistanceShare * engine->fogEnd * engine->fogEnd;
    // Fog end 0, or a range that is not a number, fails the check and queues nothing.
    if ((flags & SOFLAG_VISIBLE) == 0 || camera == nullptr || !(fadeRange > 0.0f)) {
        return;
    }
    cLomar_VECTOR3 origin, eye;
    GetPosition(&origin);
    camera->GetPosition(&eye);
    const sTavik_PARTICLE_DESC& desc = owner->GetDescription();
    const sTavik_PARTICLE_ATLAS& atlas = ParticleAtlas();
    for (const sTavik_PARTICLE* p = owner->GetParticles(); p != nullptr; p = p->next) {
        const float t = p->lifeTotal > 0.0f ? p->lifeLeft / p->lifeTotal : 0.0f;
        // The scale multiplies both the size and each particle's offset from the emitter.
        const float size = (desc.endSize + (desc.startSize - desc.endSize) * t) * scale;
        const cLomar_VECTOR3 position = origin + cLomar_VECTOR3(p->x, p->y, p->z) * scale;
        const cLomar_VECTOR3 d = position - eye;
        // Fade is 1 at the eye and 0 at the fade range; squared distance 1000 of 4000 gives 0.75.
        const float fade = 1.0f - (d.x * d.x + d.y * d.y + d.z * d.z) / fadeRange;
        if (fade <= 0.0f || !camera->IsSphereVisible(&position, size * kSphereOfSquare)) {
            continue;
        }
        engine->QueueSquareBillboardUV(atlas.material, &position, size, ParticleColor(desc, *p, fade), p->u0, p->v0,
                                       p->u1, p->v1);
    }
}
