// Any bytes through the .x reader, then every Mesh it finds through the mesh and skin loaders.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d3dx/mesh_load.h"
#include "platform/d3dx/skin_mesh.h"

namespace {

// Runs every Mesh object at or below this one through the skin loader and, on success, through
// skinned-mesh generation. The results are discarded.
void LoadMeshes(const d3dx::XDataObject& object, int depth) {
    // Nesting deeper than eight levels is not followed, which bounds recursion on hostile input.
    if (depth > 8) return;
    if (object.TemplateId() == d3dx::XTemplateId::kMesh) {
        std::unique_ptr<d3dx::SkinMesh> skin;
        std::vector<uint32_t> adjacency;
        if (d3dx::LoadSkinMeshFromXof(object, d3dx::kMesh32Bit, nullptr, &skin, &adjacency, nullptr, nullptr) ==
            d3dx::Result::kOk) {
            std::unique_ptr<d3dx::Mesh> skinned;
            // Uses the adjacency the loader has just produced for this mesh.
            skin->GenerateSkinnedMesh(d3dx::kMeshSystemMem | d3dx::kMesh32Bit, 0.0f, adjacency.data(), nullptr,
                                      &skinned);
        }
    }
    // Reference children are skipped, so only objects nested inline are visited.
    for (const d3dx::XChild& child : object.Children())
        if (!child.isReference) LoadMeshes(*child.object, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx::XFile file;
    d3dx::XDocument document;
    if (file.Load(data, size, &document, nullptr) != d3dx::Result::kOk) return 0;
    for (const d3dx::XDataObject* object : document.TopLevel()) LoadMeshes(*object, 0);
    std::unique_ptr<d3dx::Mesh> merged;
    // The same bytes also go through the whole-file loader; its result is ignored.
    d3dx::LoadMeshFromXInMemory(data, size, d3dx::kMesh32Bit, nullptr, &merged, nullptr, nullptr, nullptr);
    return 0;
}
