#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3dx/mesh_load.h"
#include "platform/render/types.h"

class cTavik_MESH;
class cTavik_MESH_INSTANCE;
class cTavik_RENDER_QUEUE;

// The vertex of every static mesh (vertex format 0x152, 36 bytes); indices are 16-bit.
struct sTavik_MESH_VERTEX {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;  // ARGB
    float u, v;
};
static_assert(sizeof(sTavik_MESH_VERTEX) == 36, "vertex format 0x152");

constexpr uint32_t MESH_FVF = 0x152;
constexpr uint32_t MESHFLAG_CULLING = 0x04;    // bounds kept current; instances tested against the camera
constexpr uint32_t MESH_MAX_VERTICES = 65536;  // 16-bit indices

// One placed copy for BuildMergedMesh (engine list, newest first).
struct sTavik_MESH_PLACEMENT {
    sTavik_MESH_PLACEMENT* next;
    cTavik_MESH* mesh;
    render::Matrix matrix;  // rotation X, Y, Z, then uniform scale; position in row 4
};

// Indexed triangle geometry in the 0x152 layout with one engine material per subset, bounds and
// the list of its placed copies (instances, owned). Lives in the engine's mesh table; made by
// the engine's LoadMesh, CreateMesh, CloneMesh and BuildMergedMesh; deleted through its
// destructor, which also deletes its instances and drops its placements.
class cTavik_MESH {
public:
    explicit cTavik_MESH(int index) : index(index) {}
    virtual ~cTavik_MESH();
    cTavik_MESH(const cTavik_MESH&) = delete;
    cTavik_MESH& operator=(const cTavik_MESH&) = delete;

    // A new instance at the end of the list: active, visible, at the origin, unrotated.
    virtual cTavik_MESH_INSTANCE* CreateInstance();
    virtual void DeleteInstances();
    // On: bounds computed (when culling was off) and kept current.
    virtual void SetCulling(bool on);
    virtual bool IsCulling();
    // Draw the first `triangles` triangles in one call under the first material.
    virtual void SetDrawCount(int triangles);
    virtual void ResetDrawCount();  // back to per-subset drawing
    // Vertices (sTavik_MESH_VERTEX) and indices; false when already locked.
    virtual bool Lock(void** vertices, uint16_t** indices);
    virtual void Unlock();  // with culling on, the bounds follow the new vertices
    virtual void ComputeNormals(bool useAdjacency);
    virtual void FlipNormals();
    virtual void GetSize(float* x, float* y, float* z);  // box maximum minus minimum
    virtual void Optimize();                             // compaction, attribute sort, vertex-cache order
    // Every vertex colour = argb, or with modulate each channel x argb's / 255. True.
    virtual bool SetVertexColor(uint32_t argb, bool modulate);

    // Builders used by the engine's table operations; false leaves the mesh to be deleted.
    bool Load(const char* name, bool systemMemory);  // a .x file at the engine's mesh scale
    bool Create(int vertexCount, int indexCount, int material, bool systemMemory);
    bool Clone(const cTavik_MESH& source, bool systemMemory);
    // One mesh from every placement; false for none or more than MESH_MAX_VERTICES vertices.
    bool BuildMerged(const sTavik_MESH_PLACEMENT* placements, bool systemMemory);
    void ComputeBounds();
    // Every visible and active instance into the queue.
    void QueueInstances(cTavik_RENDER_QUEUE* queue);

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    d3dx::Mesh* GetD3dxMesh() const { return mesh.get(); }
    const std::vector<int32_t>& GetMaterials() const { return materials; }
    float GetRadius() const { return radius; }
    int GetDrawCount() const { return drawCount; }
    const float* GetBoxMin() const { return boxMin; }
    const float* GetBoxMax() const { return boxMax; }
    const char* GetName() const { return name; }
    cTavik_MESH_INSTANCE* GetFirstInstance() const { return firstInstance; }

private:
    friend class cTavik_MESH_INSTANCE;

    bool ConvertLoadedMesh(std::unique_ptr<d3dx::Mesh> loaded, bool systemMemory);
    void LoadMaterials(const std::vector<d3dx::XMaterial>& xMaterials);
    void Unlink(cTavik_MESH_INSTANCE* instance);
    void DropPlacements();

    int32_t index;
    std::unique_ptr<d3dx::Mesh> mesh;
    uint32_t flags = 0;
    bool locked = false;
    std::vector<int32_t> materials;  // one engine material per subset
    float radius = 0.0f;             // largest distance of a vertex from the origin
    int32_t drawCount = -1;          // -1: per subset
    float boxMax[3] = {};
    float boxMin[3] = {};
    cTavik_MESH_INSTANCE* firstInstance = nullptr;
    cTavik_MESH_INSTANCE* lastInstance = nullptr;
    char name[128] = {};
};

// Mesh creation option of the system-memory flag.
inline uint32_t MeshOptions(bool systemMemory) { return systemMemory ? d3dx::kMeshSystemMem : d3dx::kMeshManaged; }
