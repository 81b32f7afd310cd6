/*
 * Turns one .x Mesh object into flat arrays and builds a Mesh from them. ReadMeshObject reads
 * positions and polygon faces, then the children: normals with their own per-corner index lists,
 * texture coordinates, vertex colours and a material list. Triangulate then splits a file vertex
 * into copies where its corners use different normals, and fans each polygon into triangles that
 * carry the polygon's material. AppendTransformed merges parts into one MeshData, and BuildMesh
 * packs that into the vertex layout of the chosen format.
 */
#include "platform/d3dx/mesh_builder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/d3dx/fvf.h"

namespace d3dx {

namespace {

// Marks a file vertex whose first normal has not been seen yet.
constexpr uint32_t kUnassigned = UINT32_MAX;

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Clamps to [0, 1], scales and rounds: 1.0 gives 255 and 0.5 gives 128 (127.5 + 0.5).
uint32_t ColorByte(float c) { return uint32_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The faces of a Mesh or the face normals of a MeshNormals: corner indices below `limit`.
bool ReadFaces(XDataCursor& cursor, uint32_t limit, std::vector<uint32_t>* corners, std::vector<uint32_t>* faceStart,
               std::string* why) {
    uint32_t faces = 0;
    // The count read from the file is checked against the remaining data before it sizes the
    // reserve.
    if (!cursor.ReadDword(&faces) || !cursor.CanRead(faces, 4)) return Fail(why, "face list truncated");
    faceStart->reserve(faces + 1);
    for (uint32_t f = 0; f < faces; ++f) {
        uint32_t count = 0;
        // The CanRead check covers all count corners, so the reads below are not checked one by
        // one.
        if (!cursor.ReadDword(&count) || !cursor.CanRead(count, 4)) return Fail(why, "face truncated");
        if (count < 3) return Fail(why, "face with fewer than three corners");
        faceStart->push_back(uint32_t(corners->size()));
        for (uint32_t c = 0; c < count; ++c) {
            uint32_t index = 0;
            cursor.ReadDword(&index);
            // The limit is the position count for Mesh faces and the normal count for MeshNormals
            // faces.
            if (index >= limit) return Fail(why, "face index out of range");
            corners->push_back(index);
        }
    }
    // The closing entry lets face f span [faceStart[f], faceStart[f+1]). For example, a triangle
    // and a quad give {0, 3, 7}.
    faceStart->push_back(uint32_t(corners->size()));
    return true;
}

bool ReadVectors(XDataCursor& cursor, std::vector<Vector3>* out, std::string* why) {
    uint32_t count = 0;
    if (!cursor.ReadDword(&count) || !cursor.CanRead(count, 12)) return Fail(why, "vector list truncated");
    out->resize(count);
    // Each Vector3 is read as three packed floats.
    return cursor.ReadFloats(reinterpret_cast<float*>(out->data()), size_t(count) * 3);
}

// The file's mesh before vertices are split: positions, faces and per-corner normal indices.
struct RawMesh {
    std::vector<Vector3> positions;
    std::vector<uint32_t> corners, faceStart;
    std::vector<Vector3> normals;
    std::vector<uint32_t> normalCorners, normalFaceStart;
    std::vector<uint32_t> faceMaterial;
};

bool ReadNormals(const XDataObject& object, RawMesh* raw, std::string* why) {
    XDataCursor cursor(object);
    if (!ReadVectors(cursor, &raw->normals, why) ||
        !ReadFaces(cursor, uint32_t(raw->normals.size()), &raw->normalCorners, &raw->normalFaceStart, why))
        return Fail(why, "MeshNormals truncated or out of range");
    // Equal start arrays mean the same face count and the same corner count per face, so
    // normalCorners[c] belongs to corners[c].
    if (raw->normalFaceStart != raw->faceStart) return Fail(why, "MeshNormals faces do not match the mesh faces");
    return true;
}

bool ReadTexCoords(const XDataObject& object, MeshData* out, std::string* why) {
    XDataCursor cursor(object);
    uint32_t count = 0;
    // These writes go to file vertices. They must come before Triangulate, whose split copies then
    // inherit the coordinates.
    if (!cursor.ReadDword(&count) || count != out->fileVertexCount || !cursor.CanRead(count, 8))
        return Fail(why, "MeshTextureCoords count does not match the vertices");
    for (uint32_t i = 0; i < count; ++i) {
        cursor.ReadFloat(&out->vertices[i].u);
        cursor.ReadFloat(&out->vertices[i].v);
    }
    out->hasTexCoords = true;
    return true;
}

bool ReadColors(const XDataObject& object, MeshData* out, std::string* why) {
    XDataCursor cursor(object);
    uint32_t count = 0;
    if (!cursor.ReadDword(&count) || !cursor.CanRead(count, 20)) return Fail(why, "MeshVertexColors truncated");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        float rgba[4];
        cursor.ReadDword(&index);
        cursor.ReadFloats(rgba, 4);
        // The colour is packed ARGB, so rgba (1,0,0,1) becomes 0xFFFF0000.
        if (index >= out->fileVertexCount) return Fail(why, "vertex colour index out of range");
        out->vertices[index].color =
            ColorByte(rgba[3]) << 24 | ColorByte(rgba[0]) << 16 | ColorByte(rgba[1]) << 8 | ColorByte(rgba[2]);
    }
    out->hasColors = true;
    return true;
}

bool ReadMaterial(const XDataObject& object, XMaterial* out, std::string* why) {
    XDataCursor cursor(object);
    // Floats 0-3 fill the first colour, 5-7 and 8-10 fill the third and fourth colours with alpha
    // 1, the second colour stays zero, and float 4 goes to the last member.
    float v[11];
    if (object.TemplateId() != XTemplateId::kMaterial || !cursor.ReadFloats(v, 11))
        return Fail(why, "material list holds something else than a Material");
    out->material =
        render::Material{{v[0], v[1], v[2], v[3]}, {0, 0, 0, 0}, {v[5], v[6], v[7], 1}, {v[8], v[9], v[10], 1}, v[4]};
    for (const XChild& child : object.Children()) {
        // A later TextureFilename child overwrites an earlier one.
        if (child.object->TemplateId() != XTemplateId::kTextureFilename) continue;
        XDataCursor name(*child.object);
        const std::string* text = nullptr;
        if (!name.ReadString(&text)) return Fail(why, "TextureFilename without a name");
        out->textureFilename = *text;
    }
    return true;
}

bool ReadMaterialList(const XDataObject& object, uint32_t faceCount, RawMesh* raw, MeshData* out, std::string* why) {
    XDataCursor cursor(object);
    uint32_t materials = 0, indexed = 0;
    if (!cursor.ReadDword(&materials) || !cursor.ReadDword(&indexed) || !cursor.CanRead(indexed, 4))
        return Fail(why, "MeshMaterialList truncated");
    // The first `materials` children are read as Material objects.
    if (object.Children().size() < materials) return Fail(why, "MeshMaterialList names fewer materials than it counts");
    raw->faceMaterial.assign(faceCount, 0);
    uint32_t last = 0;
    for (uint32_t f = 0; f < indexed; ++f) {
        cursor.ReadDword(&last);
        if (last >= materials) return Fail(why, "face material index out of range");
        // Entries past faceCount are still range-checked, but they are dropped.
        if (f < faceCount) raw->faceMaterial[f] = last;
    }
    // For example, with 5 faces and indices {1,0}, faces 2-4 get 0. With no indices at all, every
    // face gets 0.
    for (uint32_t f = indexed; f < faceCount; ++f) raw->faceMaterial[f] = last;  // the last one repeats
    out->materials.resize(materials);
    for (uint32_t m = 0; m < materials; ++m)
        if (!ReadMaterial(*object.Children()[m].object, &out->materials[m], why)) return false;
    return true;
}

// Output vertex of (file vertex, normal index): the file vertex itself for its first normal, a
// split copy for each further one (found again through `splits`).
uint32_t VertexFor(uint32_t position, uint32_t normal, std::vector<uint32_t>& normalOf,
                   std::unordered_map<uint64_t, uint32_t>& splits, MeshData* out) {
    // The first normal a position meets claims the file vertex itself.
    if (normalOf[position] == kUnassigned) normalOf[position] = normal;
    if (normalOf[position] == normal) return position;
    // The key packs position and normal, so a repeated pair reuses its copy. New copies are
    // appended after all existing vertices, and each keeps the position, colour and coordinates of
    // its file vertex.
    auto [it, added] = splits.try_emplace(uint64_t(position) << 32 | normal, uint32_t(out->vertices.size()));
    if (added) {
        out->vertices.push_back(out->vertices[position]);
        out->originalVertex.push_back(position);
    }
    return it->second;
}

void Triangulate(const RawMesh& raw, MeshData* out) {
    size_t faces = raw.faceStart.size() - 1;
    // This is sized while only file vertices exist, because only file indices reach VertexFor.
    std::vector<uint32_t> normalOf(out->vertices.size(), kUnassigned);
    std::unordered_map<uint64_t, uint32_t> splits;
    std::vector<uint32_t> face;
    for (size_t f = 0; f < faces; ++f) {
        face.clear();
        for (uint32_t c = raw.faceStart[f]; c < raw.faceStart[f + 1]; ++c) {
            uint32_t p = raw.corners[c];
            if (!out->hasNormals) {
                face.push_back(p);
                continue;
            }
            uint32_t v = VertexFor(p, raw.normalCorners[c], normalOf, splits, out);
            out->vertices[v].normal = raw.normals[raw.normalCorners[c]];
            face.push_back(v);
        }
        // Fans from corner 0, so (a,b,c,d) gives (a,b,c) and (a,c,d). A polygon of n corners gives
        // n - 2 triangles.
        for (size_t c = 1; c + 1 < face.size(); ++c) {
            out->indices.insert(out->indices.end(), {face[0], face[c], face[c + 1]});
            out->attributes.push_back(raw.faceMaterial.empty() ? 0 : raw.faceMaterial[f]);
        }
    }
}

}  // namespace

Result ReadMeshObject(const XDataObject& mesh, MeshData* out, std::string* why) {
    *out = MeshData{};
    RawMesh raw;
    XDataCursor cursor(mesh);
    if (!ReadVectors(cursor, &raw.positions, why)) return Result::kInvalidData;
    uint32_t vertexCount = uint32_t(raw.positions.size());
    if (!ReadFaces(cursor, vertexCount, &raw.corners, &raw.faceStart, why)) return Result::kInvalidData;
    // faceStart always holds the closing entry, so a size below 2 means no faces.
    if (vertexCount == 0 || raw.faceStart.size() < 2) {
        if (why) *why = "mesh without vertices or faces";
        return Result::kLoadedMeshHasNoData;
    }
    out->fileVertexCount = vertexCount;
    // Defaults are opaque white, a zero normal and zero coordinates, for data the children do not
    // supply.
    out->vertices.resize(vertexCount, MeshVertex{{0, 0, 0}, {0, 0, 0}, 0xFFFFFFFFu, 0, 0});
    out->originalVertex.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        out->vertices[v].position = raw.positions[v];
        out->originalVertex[v] = v;
    }
    uint32_t faceCount = uint32_t(raw.faceStart.size() - 1);
    for (const XChild& child : mesh.Children()) {
        const XDataObject& object = *child.object;
        bool ok = true;
        switch (object.TemplateId()) {
        case XTemplateId::kMeshNormals:
            ok = ReadNormals(object, &raw, why);
            out->hasNormals = ok;
            break;
        case XTemplateId::kMeshTextureCoords:
            ok = ReadTexCoords(object, out, why);
            break;
        case XTemplateId::kMeshVertexColors:
            ok = ReadColors(object, out, why);
            break;
        case XTemplateId::kMeshMaterialList:
            ok = ReadMaterialList(object, faceCount, &raw, out, why);
            break;
        default:
            break;
        }
        if (!ok) return Result::kInvalidData;
    }
    // A white material is added so that attribute 0 always names a material.
    if (out->materials.empty()) {
        XMaterial white{};
        white.material.diffuse = {1, 1, 1, 1};
        out->materials.push_back(white);
    }
    // This runs last, because the normals, coordinates and colours must already be on the file
    // vertices that splits copy.
    Triangulate(raw, out);
    return Result::kOk;
}

void AppendTransformed(const MeshData& part, const Matrix& world, MeshData* total) {
    Matrix inverse, normalMatrix = world;
    // When world cannot be inverted, normals are transformed by world itself.
    if (MatrixInverse(world, &inverse, nullptr)) normalMatrix = MatrixTranspose(inverse);
    uint32_t vertexBase = uint32_t(total->vertices.size()), materialBase = uint32_t(total->materials.size());
    for (const MeshVertex& v : part.vertices) {
        MeshVertex moved = v;
        moved.position = Vec3TransformCoord(v.position, world);
        // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
        moved.normal = Vec3Normalize(Vec3TransformNormal(v.normal, normalMatrix));
        total->vertices.push_back(moved);
    }
    // Offsetting by the file vertices of earlier parts keeps file-vertex ids distinct across
    // parts. This must run before fileVertexCount grows below.
    for (uint32_t original : part.originalVertex) total->originalVertex.push_back(total->fileVertexCount + original);
    for (uint32_t index : part.indices) total->indices.push_back(vertexBase + index);
    // Attributes shift by the earlier material count, so they still name this part's materials in
    // the merged list.
    for (uint32_t attribute : part.attributes) total->attributes.push_back(materialBase + attribute);
    total->materials.insert(total->materials.end(), part.materials.begin(), part.materials.end());
    total->fileVertexCount += part.fileVertexCount;
    total->hasNormals |= part.hasNormals;
    total->hasColors |= part.hasColors;
    total->hasTexCoords |= part.hasTexCoords;
}

Result BuildMesh(const MeshData& data, uint32_t options, render::Device* device, std::unique_ptr<Mesh>* mesh,
                 std::vector<uint32_t>* adjacency, std::string* why) {
    uint32_t fvf = render::fvf::Xyz;
    if (data.hasNormals) fvf |= render::fvf::Normal;
    if (data.hasColors) fvf |= render::fvf::Diffuse;
    if (data.hasTexCoords) fvf |= render::fvf::Tex1;
    uint32_t vertexCount = uint32_t(data.vertices.size()), faceCount = uint32_t(data.attributes.size());
    // Up to 65536 vertices are allowed, since indices 0-65535 fit in 16 bits.
    if (!(options & kMesh32Bit) && vertexCount > 65536) {
        if (why) *why = "more vertices than 16-bit indices reach";
        return Result::kInvalidData;
    }
    std::unique_ptr<Mesh> built;
    Result result = Mesh::Create(faceCount, vertexCount, options, fvf, device, &built);
    if (!Succeeded(result)) {
        if (why) *why = "mesh creation failed";
        return result;
    }
    FvfLayout layout = GetFvfLayout(fvf);
    void* vertices = nullptr;
    uint32_t* attributes = nullptr;
    built->LockVertexBuffer(&vertices);
    built->LockAttributeBuffer(&attributes);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        // The position sits at offset 0. Offsets of absent components are negative.
        uint8_t* out = static_cast<uint8_t*>(vertices) + size_t(v) * layout.size;
        const MeshVertex& source = data.vertices[v];
        std::memcpy(out, &source.position, 12);
        if (layout.normal >= 0) std::memcpy(out + layout.normal, &source.normal, 12);
        if (layout.diffuse >= 0) std::memcpy(out + layout.diffuse, &source.color, 4);
        if (layout.texCoords >= 0) std::memcpy(out + layout.texCoords, &source.u, 8);
    }
    // SetIndex narrows each index to 16 bits when the mesh uses them.
    for (size_t i = 0; i < data.indices.size(); ++i) built->SetIndex(uint32_t(i), data.indices[i]);
    std::copy(data.attributes.begin(), data.attributes.end(), attributes);
    built->UnlockAttributeBuffer();
    built->UnlockVertexBuffer();
    // Epsilon 0 joins only exactly equal positions. A failure here is not passed on.
    if (adjacency) built->GenerateAdjacency(0.0f, adjacency);
    *mesh = std::move(built);
    return Result::kOk;
}

}  // namespace d3dx
