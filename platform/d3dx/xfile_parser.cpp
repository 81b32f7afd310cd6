/*
 * Parses a .x token stream into an XDocument. Run loops over top-level template definitions and
 * data objects, then resolves name references once the whole file has been read. Templates
 * declared in the file go into fileTemplates and take precedence over the shared set when looked
 * up. Each data object's member values are packed into the shared byte buffer by walking its
 * template's members recursively, then copied out to the object before any child is parsed. Errors
 * go through Fail, which keeps only the first message and result code; on failure Run empties the
 * document's object lists.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/d3dx/xfile_internal.h"

namespace d3dx {

namespace {

// ParseDataObject fails only once depth passes this, so nesting levels 0 through 64 are accepted.
constexpr int kMaxObjectDepth = 64;    // nested data objects
// Depth here counts members whose type is another template, one step per level, checked in
// ReadTemplateData.
constexpr int kMaxTemplateDepth = 32;  // templates nested inside template members

bool IsSeparator(XTokenType type) { return type == XTokenType::kComma || type == XTokenType::kSemicolon; }

// Maps a type keyword token to the primitive stored in a template member; STRING and UNICODE
// keywords both become kString. For any other token it returns false and leaves *primitive
// untouched.
bool PrimitiveOf(XTokenType type, XPrimitive* primitive) {
    switch (type) {
    case XTokenType::kWord:
        *primitive = XPrimitive::kWord;
        return true;
    case XTokenType::kDword:
        *primitive = XPrimitive::kDword;
        return true;
    case XTokenType::kFloatType:
        *primitive = XPrimitive::kFloat;
        return true;
    case XTokenType::kDouble:
        *primitive = XPrimitive::kDouble;
        return true;
    case XTokenType::kChar:
        *primitive = XPrimitive::kChar;
        return true;
    case XTokenType::kUChar:
        *primitive = XPrimitive::kUChar;
        return true;
    case XTokenType::kSWord:
        *primitive = XPrimitive::kSWord;
        return true;
    case XTokenType::kSDword:
        *primitive = XPrimitive::kSDword;
        return true;
    case XTokenType::kString8:
    case XTokenType::kUnicode:
        *primitive = XPrimitive::kString;
        return true;
    default:
        return false;
    }
}

// Only these types can be the member that an array size names in ParseMember.
bool IsInteger(XPrimitive type) {
    return type == XPrimitive::kWord || type == XPrimitive::kDword || type == XPrimitive::kChar ||
           type == XPrimitive::kUChar || type == XPrimitive::kSWord || type == XPrimitive::kSDword;
}

// Byte width of each integer primitive in an object's data; DWORD and SDWORD fall to the default
// of 4.
uint32_t IntegerBytes(XPrimitive type) {
    switch (type) {
    case XPrimitive::kWord:
    case XPrimitive::kSWord:
        return 2;
    case XPrimitive::kChar:
    case XPrimitive::kUChar:
        return 1;
    default:
        return 4;
    }
}

}  // namespace

// Reallocates to at least size + more bytes, doubling plus 64 so repeated small appends rarely
// copy. From capacity 0, growing by 4 gives 64; at capacity 64 with size 62, growing by 4 gives
// max(66, 192) = 192. Only the first size bytes are copied over.
void XByteBuffer::Grow(size_t more) {
    size_t wanted = std::max(size + more, 2 * capacity + 64);
    std::unique_ptr<uint8_t[]> grown(new uint8_t[wanted]);
    if (size) std::memcpy(grown.get(), bytes.get(), size);
    bytes = std::move(grown);
    capacity = wanted;
}

// Keeps references, not copies, to the lexer and both template sets, so all of them must outlive
// the parser; templates defined in the file are added to fileTemplates.
XParser::XParser(XLexer& lexer, const XTemplateSet& shared, XTemplateSet& fileTemplates, XDocument* document)
    : lexer(lexer), shared(shared), fileTemplates(fileTemplates), document(document) {}

Result XParser::Run(std::string* why) {
    // Separators are skipped between top-level items and inside data; template parsing switches
    // this off while it runs.
    lexer.SetSkipSeparators(true);
    bool ok = Advance();
    while (ok && token.type != XTokenType::kEnd) {
        if (token.type == XTokenType::kTemplate) {
            // Separators end members inside template definitions.
            lexer.SetSkipSeparators(false);
            ok = ParseTemplate();
            lexer.SetSkipSeparators(true);
        } else if (token.type == XTokenType::kName) {
            XDataObject* object = nullptr;
            ok = ParseDataObject(&object, 0);
            if (ok) document->topLevel.push_back(object);
        } else if (IsSeparator(token.type)) {
            // Reached after a template: the token after its closing brace was read while
            // separators were still kept, so a ';' there arrives as a token.
            ok = Advance();
        } else {
            ok = Fail("expected a template or a data object");
        }
    }
    // References are resolved only after the whole file is read, so an object may name one defined
    // later.
    if (ok) ok = ResolveReferences();
    if (ok) return Result::kOk;
    // On failure the document keeps no objects, whether they are top-level or nested.
    document->objects.clear();
    document->topLevel.clear();
    if (why) *why = error;
    return failure;
}

bool XParser::Advance() {
    std::string reason;
    if (lexer.Next(&token, &reason)) return true;
    return Fail(reason);
}

// Only the first failure is recorded, so messages from callers that unwind after an error do not
// replace the root cause. It always returns false so callers can write return Fail(...).
bool XParser::Fail(const std::string& message, Result code) {
    if (error.empty()) {
        error = message + " (" + lexer.Where() + ")";
        failure = code;
    }
    return false;
}

// On a mismatch the current token is not consumed.
bool XParser::Expect(XTokenType type, const char* what) {
    if (token.type != type) return Fail(std::string("expected ") + what);
    return Advance();
}

// A template defined in the file wins over a shared one of the same name.
const XTemplate* XParser::FindTemplate(std::string_view name) const {
    const XTemplate* t = fileTemplates.Find(name);
    return t ? t : shared.Find(name);
}

// template Name { <guid> members [restrictions] }
bool XParser::ParseTemplate() {
    if (!Advance()) return false;
    if (token.type != XTokenType::kName) return Fail("expected a template name");
    auto t = std::make_unique<XTemplate>();
    t->name = std::string(token.text);
    // Takes the standard id by name, or kOther, so a file that redefines a standard template still
    // gives its objects the standard id.
    t->id = StandardTemplateId(t->name);
    if (!Advance() || !Expect(XTokenType::kOBrace, "'{' after the template name")) return false;
    // The GUID is optional and its text is not kept.
    if (token.type == XTokenType::kGuid && !Advance()) return false;
    while (token.type != XTokenType::kCBrace) {
        // A '[' inside the body starts the restriction list; any other token must begin a member.
        // The loop ends only at '}', so running out of input fails in ParseMember on the end
        // token.
        bool ok = token.type == XTokenType::kOBracket ? ParseRestrictions(t.get()) : ParseMember(t.get());
        if (!ok) return false;
    }
    if (!Advance()) return false;
    // Add replaces any template already stored under the same name.
    fileTemplates.Add(std::move(t));
    return true;
}

// [array] type [name] {[dimension]} ;
bool XParser::ParseMember(XTemplate* t) {
    XMember member;
    if (token.type == XTokenType::kArray) {
        member.isArray = true;
        if (!Advance()) return false;
    }
    if (token.type == XTokenType::kName) {
        member.type = XPrimitive::kTemplate;
        member.typeName = std::string(token.text);
    } else if (!PrimitiveOf(token.type, &member.type)) {
        return Fail("expected a member type in template " + t->name);
    }
    if (!Advance()) return false;
    if (token.type == XTokenType::kName) {
        member.name = std::string(token.text);
        if (!Advance()) return false;
    }
    // Each bracket pair adds one dimension, in order. A size is either a literal or the name of an
    // earlier non-array integer member, stored as that member's index so ReadTemplateData can find
    // its value. If several earlier members share the name, the last one is used.
    while (member.isArray && token.type == XTokenType::kOBracket) {
        if (!Advance()) return false;
        XDimension dimension;
        if (token.type == XTokenType::kInteger) {
            dimension.fixed = token.integer;
        } else if (token.type == XTokenType::kName) {
            for (size_t i = 0; i < t->members.size(); ++i)
                if (t->members[i].name == token.text && !t->members[i].isArray && IsInteger(t->members[i].type))
                    dimension.member = int32_t(i);
            if (dimension.member < 0)
                return Fail("array size '" + std::string(token.text) + "' names no earlier integer member");
        } else {
            return Fail("expected an array size");
        }
        member.dimensions.push_back(dimension);
        if (!Advance() || !Expect(XTokenType::kCBracket, "']'")) return false;
    }
    // An array with no brackets fails here; brackets after a non-array member are not consumed and
    // then fail the ';' check.
    if (member.isArray && member.dimensions.empty()) return Fail("array member without size");
    t->members.push_back(std::move(member));
    // The ';' is mandatory because separators are not skipped while a template is parsed.
    return Expect(XTokenType::kSemicolon, "';' after a template member");
}

// [...] open, [Name <guid>, ...] restricted.
bool XParser::ParseRestrictions(XTemplate* t) {
    if (!Advance()) return false;
    // The first '.' is still the current token, so the three Expect calls consume all three dots
    // and leave ']'.
    if (token.type == XTokenType::kDot) {
        for (int i = 0; i < 3; ++i)
            if (!Expect(XTokenType::kDot, "'...'")) return false;
        t->restriction = XRestriction::kOpen;
        return Expect(XTokenType::kCBracket, "']'");
    }
    // Any other list restricts children to the names given; GUIDs and commas between them are
    // passed over, and '[]' allows no children at all.
    t->restriction = XRestriction::kRestricted;
    while (token.type != XTokenType::kCBracket) {
        if (token.type == XTokenType::kName) {
            t->allowed.emplace_back(token.text);
        } else if (token.type != XTokenType::kGuid && token.type != XTokenType::kComma) {
            return Fail("bad restriction list in template " + t->name);
        }
        if (!Advance()) return false;
    }
    return Advance();
}

// TemplateName [name] [<guid>] { members children }
bool XParser::ParseDataObject(XDataObject** out, int depth) {
    if (depth > kMaxObjectDepth) return Fail("data objects nested too deeply");
    const XTemplate* t = FindTemplate(token.text);
    if (!t) return Fail("unknown template '" + std::string(token.text) + "'", Result::kNotFound);
    // The document owns the object from the start, so an early return leaves nothing unowned; Run
    // clears the list on failure.
    document->objects.push_back(std::make_unique<XDataObject>());
    XDataObject* object = document->objects.back().get();
    object->templateId = t->id;
    object->templateName = t->name;
    if (!Advance()) return false;
    if (token.type == XTokenType::kName) {
        object->name = std::string(token.text);
        if (!Advance()) return false;
    }
    if (token.type == XTokenType::kGuid && !Advance()) return false;
    if (!Expect(XTokenType::kOBrace, "'{' to open a data object")) return false;
    // This object's values are packed into the shared buffer, then copied into object->data before
    // any child is parsed, because each child clears and reuses the same buffer.
    buffer.Clear();
    if (!ReadTemplateData(*t, object, 0)) return false;
    object->data.assign(buffer.Data(), buffer.Data() + buffer.Size());
    // After the members come inline references '{ Name }' and child objects, in any order, until
    // '}'.
    for (;;) {
        if (!SkipSeparators()) return false;
        if (token.type == XTokenType::kCBrace) break;
        if (token.type == XTokenType::kOBrace) {
            if (!ParseReference(object)) return false;
        } else if (token.type == XTokenType::kName) {
            // Open templates accept any child; restricted ones accept only the listed names,
            // compared without regard to case.
            if (!ChildAllowed(*t, token.text)) return Fail(t->name + " may not hold " + std::string(token.text));
            XDataObject* child = nullptr;
            if (!ParseDataObject(&child, depth + 1)) return false;
            object->children.push_back({child, false});
        } else {
            return Fail("expected '}' or a child object in " + t->name);
        }
    }
    *out = object;
    // Steps past the closing '}' so the caller sees the next token.
    return Advance();
}

// { Name [<guid>] }
bool XParser::ParseReference(XDataObject* parent) {
    // Steps past '{'. The name goes into referenceNames and a null placeholder child takes its
    // place, which keeps the children in order; ResolveReferences fills the placeholder in later.
    if (!Advance()) return false;
    if (token.type != XTokenType::kName) return Fail("references without a name are not supported", Result::kNotFound);
    parent->referenceNames.emplace_back(token.text);
    parent->children.push_back({nullptr, true});
    if (!Advance()) return false;
    if (token.type == XTokenType::kGuid && !Advance()) return false;
    return Expect(XTokenType::kCBrace, "'}' to close a reference");
}

bool XParser::ChildAllowed(const XTemplate& parent, std::string_view child) const {
    if (parent.restriction == XRestriction::kOpen) return true;
    for (const std::string& name : parent.allowed)
        if (SameTemplateName(name, child)) return true;
    return false;
}

bool XParser::ReadTemplateData(const XTemplate& t, XDataObject* object, int depth) {
    // Each template-typed member adds one to depth.
    if (depth > kMaxTemplateDepth) return Fail("templates nested too deeply in " + t.name);
    // Values of integer members, for the array sizes of later members.
    uint32_t local[8] = {};
    std::vector<uint32_t> heap;
    // Templates with up to eight members keep their values in the stack array; larger ones use a
    // zeroed vector.
    uint32_t* values = local;
    if (t.members.size() > 8) {
        heap.assign(t.members.size(), 0);
        values = heap.data();
    }
    // Member i's integer value lands in values[i], so a later array member whose size names member
    // i reads it there.
    for (size_t i = 0; i < t.members.size(); ++i)
        if (!ReadMember(t.members[i], values, object, depth, &values[i])) return false;
    return true;
}

bool XParser::ReadMember(const XMember& member, const uint32_t* values, XDataObject* object, int depth,
                         uint32_t* integerValue) {
    const XTemplate* sub = nullptr;
    // Template types are looked up when data is read, so a member's type only has to be defined
    // before the first object that uses it.
    if (member.type == XPrimitive::kTemplate) {
        sub = FindTemplate(member.typeName);
        if (!sub) return Fail("unknown template '" + member.typeName + "'", Result::kNotFound);
    }
    // A single value is either a template read with its own fresh value slots, or a primitive that
    // writes its integer into this member's slot.
    if (!member.isArray)
        return sub ? ReadTemplateData(*sub, object, depth + 1) : ReadPrimitive(member.type, object, integerValue);
    // Multiplies the dimensions. Checking after each step keeps count at or below UINT32_MAX
    // before the next 32-bit factor, so the product cannot overflow 64 bits. With
    // nFaceVertexIndices = 3, faceVertexIndices gives a count of 3.
    uint64_t count = 1;
    for (const XDimension& d : member.dimensions) {
        count *= d.member >= 0 ? values[size_t(d.member)] : d.fixed;
        if (count > UINT32_MAX) return Fail("array " + member.name + " too large");
    }
    // Room for the elements the remaining input can hold (each takes at least one byte), and
    // never more than the data that input can give (8 bytes, a DOUBLE, per input byte).
    uint64_t remaining = lexer.Remaining();
    uint64_t elementBytes = std::min<uint64_t>(sub ? 4 * sub->members.size() : 4, 8 * remaining);
    // For a DWORD array of 1000 elements with 500 input bytes left: elementBytes = min(4, 4000) =
    // 4, and the reservation is min(min(1000, 500) * 4, 4000) = 2000 bytes.
    buffer.Reserve(size_t(std::min(std::min(count, remaining) * elementBytes, 8 * remaining)));
    if (!sub) {
        for (uint64_t i = 0; i < count; ++i)
            if (!ReadPrimitive(member.type, object, integerValue)) return false;
        return true;
    }
    // Template elements are read back to back, with no marker between elements.
    for (uint64_t i = 0; i < count; ++i) {
        size_t before = lexer.Position();
        if (!ReadTemplateData(*sub, object, depth + 1)) return false;
        // An element that read nothing (an empty template) has no bytes: the rest are alike.
        if (lexer.Position() == before) break;
    }
    return true;
}

bool XParser::ReadPrimitive(XPrimitive type, XDataObject* object, uint32_t* integerValue) {
    if (!SkipSeparators()) return false;
    if (type == XPrimitive::kString) {
        if (token.type != XTokenType::kString) return Fail("expected a string");
        // A string is kept in object->strings and the data gets its 4-byte index, so every value
        // in the data has a fixed width.
        uint32_t index = uint32_t(object->strings.size());
        object->strings.emplace_back(token.text);
        buffer.Append<4>(&index);
    } else if (type == XPrimitive::kFloat || type == XPrimitive::kDouble) {
        // An integer token is accepted too, because the lexer also fills its real field, so '1'
        // reads as 1.0.
        if (token.type != XTokenType::kFloat && token.type != XTokenType::kInteger) return Fail("expected a number");
        if (type == XPrimitive::kFloat) {
            buffer.Append<4>(&token.real);
        } else {
            // A DOUBLE is widened from the token's float, so it carries no more precision than a
            // FLOAT.
            double value = token.real;
            buffer.Append<8>(&value);
        }
    } else {
        if (token.type != XTokenType::kInteger) return Fail("expected an integer");
        *integerValue = token.integer;
        switch (IntegerBytes(type)) {  // little-endian low bytes
        case 1:
            buffer.Append<1>(&token.integer);
            break;
        case 2:
            buffer.Append<2>(&token.integer);
            break;
        default:
            buffer.Append<4>(&token.integer);
            break;
        }
    }
    return Advance();
}

bool XParser::ResolveReferences() {
    // Keys view the objects' own name strings, which do not move because the objects are held
    // through unique_ptr. emplace keeps the first object of a given name, and lookup is exact,
    // case included.
    std::unordered_map<std::string_view, const XDataObject*> byName;
    for (const auto& object : document->objects)
        if (!object->name.empty()) byName.emplace(object->name, object.get());
    for (const auto& object : document->objects) {
        size_t next = 0;
        for (XChild& child : object->children) {
            if (!child.isReference) continue;
            // referenceNames lists names in the same order as the reference children, so a running
            // index pairs each name with its placeholder.
            const std::string& name = object->referenceNames[next++];
            auto it = byName.find(name);
            if (it == byName.end()) return Fail("unresolved reference '" + name + "'", Result::kNotFound);
            child.object = it->second;
        }
    }
    return true;
}

}  // namespace d3dx
