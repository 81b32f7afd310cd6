#pragma once
#include <cstdint>

#include "graphics/engine/scene_object.h"

class cTavik_MESH;
class cTavik_RENDER_QUEUE;

constexpr uint32_t SOFLAG_DISTANCE_TEST = 0x10;    // distance test and mark wanted
constexpr uint32_t SOFLAG_BEYOND_DISTANCE = 0x40;  // written: at or beyond the distance ratio

// A placed copy of a static mesh as the game sees it.
class cTavik_MESH_INSTANCE_INTERFACE : public cTavik_SCENE_OBJECT {
public:
    cTavik_MESH_INSTANCE_INTERFACE() : cTavik_SCENE_OBJECT(SCENE_OBJECT_MESH_INSTANCE) {}
    ~cTavik_MESH_INSTANCE_INTERFACE() override = 0;
    // Writes baked light colours into the (shared) mesh; true.
    virtual bool BakeLighting(bool modulate) = 0;
    // Segment start .. start + segment against the mesh; hit and t (0..1) of the nearest hit.
    virtual bool RayHit(const cLomar_VECTOR3* start, const cLomar_VECTOR3* segment, cLomar_VECTOR3* hit, float* t) = 0;
    virtual void SetColor(uint8_t r, uint8_t g, uint8_t b) = 0;  // colour = (255, r, g, b)
};

// An instance of a mesh, owned by the mesh (made by its CreateInstance).
class cTavik_MESH_INSTANCE : public cTavik_MESH_INSTANCE_INTERFACE {
public:
    explicit cTavik_MESH_INSTANCE(cTavik_MESH* mesh) : mesh(mesh) {}
    ~cTavik_MESH_INSTANCE() override;  // leaves the mesh's list

    // Source 0: the instance colour (texture factor of the render patterns).
    bool GetFactorColor(int source, uint32_t* color) override;
    // Draws the subsets of the material (or the draw-count triangles under the first material).
    void Render(int material) override;
    bool BakeLighting(bool modulate) override;
    bool RayHit(const cLomar_VECTOR3* start, const cLomar_VECTOR3* segment, cLomar_VECTOR3* hit, float* t) override;
    void SetColor(uint8_t r, uint8_t g, uint8_t b) override;

    // Frustum, fog-end and distance tests; writes SOFLAG_CLIPPING and SOFLAG_BEYOND_DISTANCE.
    bool UpdateVisibility();
    // When visible: counted and queued once per material it draws with.
    void Queue(cTavik_RENDER_QUEUE* queue);

    cTavik_MESH* GetMesh() const { return mesh; }
    cTavik_MESH_INSTANCE* GetNext() const { return next; }
    uint32_t GetColor() const { return color; }
    // The transform with its 3x3 part multiplied by the scale.
    render::Matrix ScaledMatrix() const;

private:
    friend class cTavik_MESH;
    template <typename T>
    friend void AppendNode(T* node, T** first, T** last);
    template <typename T>
    friend void UnlinkNode(T* node, T** first, T** last);

    cTavik_MESH_INSTANCE* next = nullptr;
    cTavik_MESH_INSTANCE* previous = nullptr;
    cTavik_MESH* mesh;
    uint32_t color = 0xFFFFFFFF;  // ARGB
};
