#pragma once
#include "graphics/engine/scene_object.h"

constexpr int LIGHT_AMBIENT = 0;
constexpr int LIGHT_DIRECTIONAL = 1;  // shines along its forward axis

class cTavik_LIGHT_INTERFACE : public cTavik_SCENE_OBJECT {
public:
    cTavik_LIGHT_INTERFACE() : cTavik_SCENE_OBJECT(SCENE_OBJECT_LIGHT) {}
    virtual void SetEnabled(bool on) = 0;  // stored only: the light setup does not read it
    virtual void SetColor(uint32_t color) = 0;
    virtual uint32_t GetColor() = 0;
};

// A light of the engine's light table (made by the engine's CreateLight).
class cTavik_LIGHT : public cTavik_LIGHT_INTERFACE {
public:
    explicit cTavik_LIGHT(int index);
    ~cTavik_LIGHT() override;  // leaves the light table

    void SetEnabled(bool on) override { enabled = on; }
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }

    bool Init(int lightType, uint32_t lightColor);  // at the origin facing +z, enabled; true

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    int GetLightType() const { return lightType; }
    bool IsEnabled() const { return enabled; }

private:
    int32_t index;
    int32_t lightType = LIGHT_AMBIENT;  // LIGHT_*
    uint32_t color = 0;                 // ARGB
    bool enabled = false;
};
