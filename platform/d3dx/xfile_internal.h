#pragma once
// Private to the .x reader: tokens, lexers, templates and the parser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/d3dx/xfile.h"

namespace d3dx {

enum class XTokenType : uint8_t {
    kEnd,
    kName,
    kString,
    kInteger,
    kFloat,
    kGuid,
    kOBrace,
    kCBrace,
    kOParen,
    kCParen,
    kOBracket,
    kCBracket,
    kOAngle,
    kCAngle,
    kDot,
    kComma,
    kSemicolon,
    kTemplate,
    kArray,
    // Primitive type keywords.
    kWord,
    kDword,
    kFloatType,
    kDouble,
    kChar,
    kUChar,
    kSWord,
    kSDword,
    kVoid,
    kString8,  // STRING, LPSTR, CSTRING
    kUnicode,
};

struct XToken {
    XTokenType type = XTokenType::kEnd;
    std::string_view text;  // names and strings; points into the file image
    uint32_t integer = 0;
    float real = 0.0f;
};

// A token source over one encoding. Next returns false on a lexical error, with *why set.
class XLexer {
public:
    virtual ~XLexer() = default;
    virtual bool Next(XToken* token, std::string* why) = 0;
    // Bytes consumed so far (progress checks and messages), and bytes left.
    virtual size_t Position() const = 0;
    virtual size_t Remaining() const = 0;
    // Inside data objects ',' and ';' carry no meaning: the lexer may drop them.
    virtual void SetSkipSeparators(bool skip) = 0;
    // Where the reader is, for messages: "line 12" or "byte 340".
    virtual std::string Where() const = 0;
};

// Lexers over the bytes after the 16-byte file header.
std::unique_ptr<XLexer> MakeTextLexer(std::string_view body);
std::unique_ptr<XLexer> MakeBinaryLexer(std::string_view body);

enum class XPrimitive : uint8_t { kWord, kDword, kFloat, kDouble, kChar, kUChar, kSWord, kSDword, kString, kTemplate };

// Array dimension: a fixed count, or the value of an earlier integer member of the same template.
struct XDimension {
    uint32_t fixed = 0;
    int32_t member = -1;
};

struct XMember {
    XPrimitive type = XPrimitive::kDword;
    std::string typeName;  // for kTemplate
    std::string name;
    bool isArray = false;
    std::vector<XDimension> dimensions;
};

enum class XRestriction : uint8_t { kClosed, kOpen, kRestricted };

struct XTemplate {
    std::string name;
    XTemplateId id = XTemplateId::kOther;
    std::vector<XMember> members;
    XRestriction restriction = XRestriction::kClosed;
    std::vector<std::string> allowed;  // for kRestricted
};

// Template names compare without regard to ASCII case: TextureFilename and TextureFileName are
// one template.
bool SameTemplateName(std::string_view a, std::string_view b);

struct XNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;  // of the lower-case name
};

struct XNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameTemplateName(a, b); }
};

struct XTemplateSet {
    std::unordered_map<std::string, std::unique_ptr<XTemplate>, XNameHash, XNameEqual> byName;
    const XTemplate* Find(std::string_view name) const;
    void Add(std::unique_ptr<XTemplate> t);
};

// Text of the standard templates, in the text encoding without its header.
std::string_view StandardTemplatesText();
XTemplateId StandardTemplateId(std::string_view name);

// Splits and checks the 16-byte header, and makes the lexer for the body.
Result OpenXBody(const void* data, size_t size, std::unique_ptr<XLexer>* lexer, std::string* why);

// Growable byte buffer with an inline append, for an object's raw data while it is read.
class XByteBuffer {
public:
    void Clear() { size = 0; }
    void Reserve(size_t more) {
        if (capacity - size < more) Grow(more);
    }
    template <size_t N>
    void Append(const void* value) {
        if (capacity - size < N) Grow(N);
        std::memcpy(bytes.get() + size, value, N);
        size += N;
    }
    const uint8_t* Data() const { return bytes.get(); }
    size_t Size() const { return size; }

private:
    void Grow(size_t more);
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    size_t capacity = 0;
};

// Reads one file: template definitions go into `fileTemplates` (looked up before `shared`),
// data objects into `document` (may be null to read templates only).
class XParser {
public:
    XParser(XLexer& lexer, const XTemplateSet& shared, XTemplateSet& fileTemplates, XDocument* document);
    Result Run(std::string* why);

private:
    bool Advance();
    bool Fail(const std::string& message, Result code = Result::kInvalidData);
    bool Expect(XTokenType type, const char* what);
    bool SkipSeparators() {
        while (token.type == XTokenType::kComma || token.type == XTokenType::kSemicolon)
            if (!Advance()) return false;
        return true;
    }
    const XTemplate* FindTemplate(std::string_view name) const;
    bool ParseTemplate();
    bool ParseMember(XTemplate* t);
    bool ParseRestrictions(XTemplate* t);
    bool ParseDataObject(XDataObject** out, int depth);
    bool ParseReference(XDataObject* parent);
    bool ReadTemplateData(const XTemplate& t, XDataObject* object, int depth);
    bool ReadMember(const XMember& member, const uint32_t* values, XDataObject* object, int depth,
                    uint32_t* integerValue);
    bool ReadPrimitive(XPrimitive type, XDataObject* object, uint32_t* integerValue);
    bool ChildAllowed(const XTemplate& parent, std::string_view child) const;
    bool ResolveReferences();

    XLexer& lexer;
    const XTemplateSet& shared;
    XTemplateSet& fileTemplates;
    XDocument* document;
    XToken token;
    XByteBuffer buffer;  // raw data of the object being read
    std::string error;
    Result failure = Result::kInvalidData;
};

}  // namespace d3dx
