/*
 * Holds the built-in template definitions as .x text and maps standard template names to their
 * ids. It also supplies the case-insensitive name comparison and hashing used for template lookup.
 * XTemplateSet keeps one template per name. OpenXBody checks the 16-byte file header and builds a
 * text or binary lexer over the bytes that follow it.
 */
#include <cstring>

#include "platform/d3dx/xfile_internal.h"

namespace d3dx {

namespace {

// The standard templates, written out in the text encoding. Objects of those without an id below
// are read and left to the callers to skip.
constexpr char kStandardTemplates[] = R"(
template Header { WORD major; WORD minor; DWORD flags; }
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT matrix[16]; }
template ColorRGBA { FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { DWORD index; ColorRGBA indexColor; }
template TextureFilename { STRING filename; }
template Material {
  ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...]
}
template MeshFace { DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshTextureCoords { DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList {
  DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material]
}
template MeshNormals {
  DWORD nNormals; array Vector normals[nNormals];
  DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals];
}
template MeshVertexColors { DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors]; }
template Mesh {
  DWORD nVertices; array Vector vertices[nVertices];
  DWORD nFaces; array MeshFace faces[nFaces]; [...]
}
template FrameTransformMatrix { Matrix4x4 frameMatrix; }
template Frame { [...] }
template FloatKeys { DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { DWORD time; FloatKeys tfkeys; }
template AnimationKey { DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { DWORD openclosed; DWORD positionquality; }
template Animation { [...] }
template AnimationSet { [Animation] }
template XSkinMeshHeader {
  WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones;
}
template SkinWeights {
  STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights];
  array FLOAT weights[nWeights]; Matrix4x4 matrixOffset;
}
template VertexDuplicationIndices {
  DWORD nIndices; DWORD nOriginalVertices; array DWORD indices[nIndices];
}
template Quaternion { FLOAT s; Vector v; }
template Boolean { DWORD truefalse; }
template Boolean2d { Boolean u; Boolean v; }
template MaterialWrap { Boolean u; Boolean v; }
template MeshFaceWraps { DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues]; }
template Guid { DWORD data1; WORD data2; WORD data3; array UCHAR data4[8]; }
template StringProperty { STRING key; STRING value; }
template PropertyBag { [StringProperty] }
template ExternalVisual { Guid guidExternalVisual; [...] }
template RightHanded { DWORD bRightHanded; }
template Url { DWORD nUrls; array STRING urls[nUrls]; }
)";

// Pairs a template name with the id its objects receive.
struct NamedId {
    const char* name;
    XTemplateId id;
};

// Scanned in order by StandardTemplateId; any template in the text above that has no entry here
// gets kOther.
constexpr NamedId kStandardIds[] = {
    {"Header", XTemplateId::kHeader},
    {"Vector", XTemplateId::kVector},
    {"Coords2d", XTemplateId::kCoords2d},
    {"Matrix4x4", XTemplateId::kMatrix4x4},
    {"ColorRGBA", XTemplateId::kColorRGBA},
    {"ColorRGB", XTemplateId::kColorRGB},
    {"IndexedColor", XTemplateId::kIndexedColor},
    {"Material", XTemplateId::kMaterial},
    {"TextureFilename", XTemplateId::kTextureFilename},
    {"MeshFace", XTemplateId::kMeshFace},
    {"Mesh", XTemplateId::kMesh},
    {"MeshNormals", XTemplateId::kMeshNormals},
    {"MeshTextureCoords", XTemplateId::kMeshTextureCoords},
    {"MeshVertexColors", XTemplateId::kMeshVertexColors},
    {"MeshMaterialList", XTemplateId::kMeshMaterialList},
    {"Frame", XTemplateId::kFrame},
    {"FrameTransformMatrix", XTemplateId::kFrameTransformMatrix},
    {"FloatKeys", XTemplateId::kFloatKeys},
    {"TimedFloatKeys", XTemplateId::kTimedFloatKeys},
    {"AnimationKey", XTemplateId::kAnimationKey},
    {"AnimationOptions", XTemplateId::kAnimationOptions},
    {"Animation", XTemplateId::kAnimation},
    {"AnimationSet", XTemplateId::kAnimationSet},
    {"XSkinMeshHeader", XTemplateId::kXSkinMeshHeader},
    {"SkinWeights", XTemplateId::kSkinWeights},
    {"VertexDuplicationIndices", XTemplateId::kVertexDuplicationIndices},
};

}  // namespace

// The view points at static storage, so it stays valid for the whole program.
std::string_view StandardTemplatesText() { return kStandardTemplates; }

namespace {

// Folds only ASCII A-Z; every other byte compares as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// Lengths must match, then bytes are compared after ASCII case folding, so 'mesh' matches 'Mesh'
// but not 'Meshes'.
bool SameTemplateName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Folding case before hashing makes names that SameTemplateName treats as equal hash alike.
size_t XNameHash::operator()(std::string_view name) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the lower-case bytes
    for (char c : name) h = (h ^ uint8_t(Lower(c))) * 1099511628211ull;
    return size_t(h);
}

// Case-insensitive linear scan of kStandardIds; an unlisted name gives kOther.
XTemplateId StandardTemplateId(std::string_view name) {
    for (const NamedId& entry : kStandardIds)
        if (SameTemplateName(name, entry.name)) return entry.id;
    return XTemplateId::kOther;
}

// Returns null when no template has the name.
const XTemplate* XTemplateSet::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

// Assigning through operator[] replaces any template already stored under that name.
void XTemplateSet::Add(std::unique_ptr<XTemplate> t) {
    std::string key = t->name;
    byName[key] = std::move(t);
}

// The header is 16 bytes: 'xof ', four bytes not read here, the format at offset 8 and the float
// size at offset 12. The lexer sees only the bytes after the header.
Result OpenXBody(const void* data, size_t size, std::unique_ptr<XLexer>* lexer, std::string* why) {
    const char* bytes = static_cast<const char*>(data);
    if (!data || size < 16 || std::memcmp(bytes, "xof ", 4) != 0) {
        *why = "not a .x file (no \"xof \" header)";
        return Result::kInvalidData;
    }
    std::string_view format(bytes + 8, 4);
    std::string_view floatSize(bytes + 12, 4);
    // Compression is rejected before the float size is checked, so a compressed file reports that
    // reason first.
    if (format == "tzip" || format == "bzip") {
        *why = "compressed .x files are not supported";
        return Result::kUnsupported;
    }
    // 64-bit floats are recognised but unsupported; any size other than 0032 or 0064 is invalid
    // data.
    if (floatSize == "0064") {
        *why = ".x files with 64-bit floats are not supported";
        return Result::kUnsupported;
    }
    if (floatSize != "0032") {
        *why = "bad float size in .x header";
        return Result::kInvalidData;
    }
    // The body may be empty, since size was only checked to be at least 16.
    std::string_view body(bytes + 16, size - 16);
    if (format == "txt ") {
        *lexer = MakeTextLexer(body);
    } else if (format == "bin ") {
        *lexer = MakeBinaryLexer(body);
    } else {
        *why = "unknown .x encoding";
        return Result::kInvalidData;
    }
    return Result::kOk;
}

}  // namespace d3dx
