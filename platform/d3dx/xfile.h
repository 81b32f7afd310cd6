#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx/result.h"

// Reader of DirectX .x files held in memory, text ("xof 0302txt 0032") and binary
// ("xof 0302bin 0032") encodings, 32-bit floats only; compressed and 64-bit-float files are
// refused. Data objects are laid out by their templates: the standard ones are known, further
// ones are registered or defined in the file itself.
//
// Raw data of an object packs its members in template order, little-endian, without padding:
// WORD/SWORD 2 bytes, DWORD/SDWORD/FLOAT 4, CHAR/UCHAR/BYTE 1, arrays element after element;
// a string member (STRING, CSTRING, LPSTR, UNICODE) is a uint32 index into the object's strings.
namespace d3dx {

// The standard templates, for dispatch without string compares.
enum class XTemplateId : int32_t {
    kOther = 0,
    kHeader,
    kVector,
    kCoords2d,
    kMatrix4x4,
    kColorRGBA,
    kColorRGB,
    kIndexedColor,
    kMaterial,
    kTextureFilename,
    kMeshFace,
    kMesh,
    kMeshNormals,
    kMeshTextureCoords,
    kMeshVertexColors,
    kMeshMaterialList,
    kFrame,
    kFrameTransformMatrix,
    kFloatKeys,
    kTimedFloatKeys,
    kAnimationKey,
    kAnimationOptions,
    kAnimation,
    kAnimationSet,
    kXSkinMeshHeader,
    kSkinWeights,
    kVertexDuplicationIndices,
};

class XDataObject;

// One child of a data object: an embedded object, or a reference ({Name}) resolved to the
// object of that name in the same file.
struct XChild {
    const XDataObject* object;  // never null
    bool isReference;
};

class XDataObject {
public:
    XTemplateId TemplateId() const { return templateId; }
    const std::string& TemplateName() const { return templateName; }
    const std::string& Name() const { return name; }  // empty when unnamed
    const std::vector<uint8_t>& Data() const { return data; }
    const std::vector<XChild>& Children() const { return children; }
    // String member by the index stored in the raw data; null when out of range.
    const std::string* String(uint32_t index) const;

private:
    friend class XParser;
    XTemplateId templateId = XTemplateId::kOther;
    std::string templateName;
    std::string name;
    std::vector<uint8_t> data;
    std::vector<std::string> strings;
    std::vector<XChild> children;
    std::vector<std::string> referenceNames;  // unresolved while parsing, in child order
};

// All objects of one file; top-level objects in file order.
class XDocument {
public:
    const std::vector<const XDataObject*>& TopLevel() const { return topLevel; }
    // First object of the name anywhere in the file (case-sensitive); null when none.
    const XDataObject* FindByName(std::string_view name) const;

private:
    friend class XParser;
    std::vector<std::unique_ptr<XDataObject>> objects;
    std::vector<const XDataObject*> topLevel;
};

struct XTemplateSet;

// The file interface: holds the registered templates and reads files against them.
class XFile {
public:
    XFile();  // the standard templates are registered
    ~XFile();
    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    // Registers the templates defined in a .x file image (either encoding; data objects in it
    // are ignored).
    Result RegisterTemplates(const void* data, size_t size, std::string* why);
    // Reads a whole file image. On failure *document is left empty and *why (optional) says
    // where and what.
    Result Load(const void* data, size_t size, XDocument* document, std::string* why) const;

private:
    std::unique_ptr<XTemplateSet> templates;
};

// Bounds-checked sequential reading of an object's raw data. Every read returns false, and
// reads nothing, when fewer bytes remain than asked for.
class XDataCursor {
public:
    explicit XDataCursor(const XDataObject& object) : object(object) {}
    bool ReadWord(uint16_t* value);
    bool ReadDword(uint32_t* value);
    bool ReadFloat(float* value);
    bool ReadFloats(float* values, size_t count);
    bool ReadString(const std::string** value);
    // A count followed by that many elements of elementBytes each: true when they fit.
    bool CanRead(size_t count, size_t elementBytes) const;
    size_t Remaining() const { return object.Data().size() - offset; }

private:
    const XDataObject& object;
    size_t offset = 0;
};

}  // namespace d3dx
