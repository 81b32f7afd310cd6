#pragma once
#include <cstdint>

namespace render {
class Device;
}
class cTavik_SCENE_OBJECT;
struct sTavik_MATERIAL_ENTRY;

// Blend modes of a render pattern.
constexpr uint32_t PATTERN_SOLID = 0;      // opaque: no blending, no alpha test, depth write
constexpr uint32_t PATTERN_ALPHA = 1;      // blended, alpha test from 6, no depth write; drawn last
constexpr uint32_t PATTERN_MASKED = 2;     // alpha test from 180, depth write, no blending
constexpr uint32_t PATTERN_NO_ZWRITE = 4;  // with an opaque pattern: no depth write

// Stage flags.
constexpr uint32_t STAGEFLAG_POINT = 0x01;     // point filtering
constexpr uint32_t STAGEFLAG_CLAMP = 0x02;     // clamp addressing
constexpr uint32_t STAGEFLAG_TEXTURED = 0x04;  // takes the material's next texture

// The four default patterns, named by number.
constexpr int DEFAULT_PATTERN_SOLID = 0;
constexpr int DEFAULT_PATTERN_ALPHA = 1;
constexpr int DEFAULT_PATTERN_MASKED = 2;
constexpr int DEFAULT_PATTERN_TEXTURE_BLEND = 3;

constexpr int PATTERN_NAME_LENGTH = 64;  // characters including the terminator

// One fixed-function texture stage (operation and argument codes of the render device).
struct sTavik_PATTERN_STAGE {
    uint32_t colorOp, colorArg1, colorArg2;
    uint32_t alphaOp, alphaArg1, alphaArg2;
    uint32_t flags;  // STAGEFLAG_*
    uint32_t texCoordIndex;
    int32_t factorSource;  // which factor colour of the drawn object the stage uses; -1 none
};

// A program for the texture stages plus a blend mode; made only by the engine.
class cTavik_RENDER_PATTERN {
public:
    cTavik_RENDER_PATTERN(uint32_t stageCount, uint32_t blendMode);
    virtual ~cTavik_RENDER_PATTERN();
    cTavik_RENDER_PATTERN(const cTavik_RENDER_PATTERN&) = delete;
    cTavik_RENDER_PATTERN& operator=(const cTavik_RENDER_PATTERN&) = delete;

    // Sets the stages, the material's textures and the blend states on the device; true.
    virtual bool Apply(render::Device* device, const sTavik_MATERIAL_ENTRY* material);
    // TEXTUREFACTOR from the object's factor colour for every stage that names a source.
    void ApplyTextureFactors(render::Device* device, cTavik_SCENE_OBJECT* object);
    // Whether a stage takes a factor colour from the drawn object.
    bool UsesTextureFactors() const;

    void SetStageCount(uint32_t count);  // new stages throughout
    // Stage setters: a stage not below the stage count is refused with an error box.
    void SetColorOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
    void SetAlphaOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
    void AddStageFlags(uint32_t stage, uint32_t flags);
    void SetFactorSource(uint32_t stage, int32_t source);
    void SetTexCoordIndex(uint32_t stage, uint32_t index);
    void ResetStage(uint32_t stage);  // refuses silently
    void SetName(const char* name);   // at most 63 characters; null leaves it empty
    void SetHandle(int32_t value) { handle = value; }

    uint32_t GetStageCount() const { return stageCount; }
    uint32_t GetBlendMode() const { return blendMode; }
    const sTavik_PATTERN_STAGE* GetStage(uint32_t stage) const { return stage < stageCount ? &stages[stage] : nullptr; }
    const char* GetName() const { return name; }
    int32_t GetHandle() const { return handle; }

private:
    bool CheckStage(uint32_t stage) const;
    void ApplyStage(render::Device* device, uint32_t stage, const sTavik_MATERIAL_ENTRY* material,
                    int* textureCursor) const;
    void ApplyBlendMode(render::Device* device) const;

    uint32_t stageCount;
    uint32_t blendMode;            // PATTERN_*
    sTavik_PATTERN_STAGE* stages;  // owned, stageCount entries
    char name[PATTERN_NAME_LENGTH];
    int32_t handle;  // its slot in the engine's pattern table
};
