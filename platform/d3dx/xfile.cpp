/*
 * Implements the .x reader: an XFile owns the registered templates, and each parse opens the body
 * with OpenXBody and runs an XParser over its lexer into an XDocument. Data objects are read back
 * through XDataCursor, whose reads check the bytes left before copying.
 */
#include "platform/d3dx/xfile.h"

#include <cstring>

#include "platform/d3dx/xfile_internal.h"

namespace d3dx {

const std::string* XDataObject::String(uint32_t index) const {
    return index < strings.size() ? &strings[index] : nullptr;
}

const XDataObject* XDocument::FindByName(std::string_view name) const {
    // Scans every stored object, nested ones too, and returns the first exact match.
    for (const auto& object : objects)
        if (object->Name() == name) return object.get();
    return nullptr;
}

XFile::XFile() : templates(std::make_unique<XTemplateSet>()) {
    std::unique_ptr<XLexer> lexer = MakeTextLexer(StandardTemplatesText());
    XDocument scratch;
    // Passing the same set as shared and file set puts the standard definitions in the kept set;
    // data objects go to a scratch document that is dropped, and the result is not checked.
    XParser(*lexer, *templates, *templates, &scratch).Run(nullptr);
}

XFile::~XFile() = default;

Result XFile::RegisterTemplates(const void* data, size_t size, std::string* why) {
    std::string reason;
    std::unique_ptr<XLexer> lexer;
    Result result = OpenXBody(data, size, &lexer, &reason);
    if (Succeeded(result)) {
        XDocument scratch;
        // Same set twice, so templates defined here stay registered for later Load calls.
        result = XParser(*lexer, *templates, *templates, &scratch).Run(&reason);
    }
    if (!Succeeded(result) && why) *why = reason;
    return result;
}

Result XFile::Load(const void* data, size_t size, XDocument* document, std::string* why) const {
    if (!document) return Result::kInvalidCall;
    *document = XDocument();
    std::string reason;
    std::unique_ptr<XLexer> lexer;
    Result result = OpenXBody(data, size, &lexer, &reason);
    if (Succeeded(result)) {
        XTemplateSet fileTemplates;
        // Templates the loaded file defines go into fileTemplates, dropped on return, so they are
        // seen only within this file.
        result = XParser(*lexer, *templates, fileTemplates, document).Run(&reason);
    }
    if (!Succeeded(result) && why) *why = reason;
    return result;
}

bool XDataCursor::CanRead(size_t count, size_t elementBytes) const {
    // Dividing Remaining keeps count * elementBytes from overflowing: 3 floats with 10 bytes left
    // fail because 3 > 2.
    return elementBytes == 0 || count <= Remaining() / elementBytes;
}

bool XDataCursor::ReadWord(uint16_t* value) {
    if (Remaining() < 2) return false;
    std::memcpy(value, object.Data().data() + offset, 2);
    offset += 2;
    return true;
}

bool XDataCursor::ReadDword(uint32_t* value) {
    if (Remaining() < 4) return false;
    std::memcpy(value, object.Data().data() + offset, 4);
    offset += 4;
    return true;
}

bool XDataCursor::ReadFloat(float* value) {
    if (Remaining() < 4) return false;
    std::memcpy(value, object.Data().data() + offset, 4);
    offset += 4;
    return true;
}

bool XDataCursor::ReadFloats(float* values, size_t count) {
    if (!CanRead(count, 4)) return false;
    // With count 0 nothing is copied, so values may then be null.
    if (count) std::memcpy(values, object.Data().data() + offset, count * 4);
    offset += count * 4;
    return true;
}

bool XDataCursor::ReadString(const std::string** value) {
    uint32_t index = 0;
    size_t start = offset;
    if (!ReadDword(&index)) return false;
    *value = object.String(index);
    if (*value) return true;
    // An index outside the strings undoes the 4-byte read, so a failed read consumes nothing.
    offset = start;
    return false;
}

}  // namespace d3dx
