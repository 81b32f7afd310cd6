// Blob-shadow quads of the elements and the player.
#include "game/world/shadow_quad.h"

#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"

int CreateShadowMaterial() {
    char names[4][128] = {"shadow"};
    return cTavik_ENGINE::Get()->CreateDefaultMaterial(1, names);
}

cTavik_MESH* CreateShadowQuad(int material, float half, uint32_t color) {
    cTavik_MESH* mesh = cTavik_ENGINE::Get()->CreateMesh(4, 6, material, false);
    if (mesh == nullptr) return nullptr;
    void* vertexData = nullptr;
    uint16_t* indices = nullptr;
    // When Lock fails the mesh is returned as created, with none of the quad's vertices or indices
    // written.
    if (mesh->Lock(&vertexData, &indices)) {
        auto* v = static_cast<sTavik_MESH_VERTEX*>(vertexData);
        // Each vertex is position x, y, z, then the up normal (0, 1, 0), the colour, then texture
        // u, v; u rises with x and v rises as z falls.
        v[0] = {-half, 0, half, 0, 1, 0, color, 0, 0};
        v[1] = {half, 0, half, 0, 1, 0, color, 1, 0};
        v[2] = {half, 0, -half, 0, 1, 0, color, 1, 1};
        v[3] = {-half, 0, -half, 0, 1, 0, color, 0, 1};
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2.
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) indices[i] = order[i];
        mesh->Unlock();
    }
    return mesh;
}
