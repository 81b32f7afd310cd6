/*
 * Builds a table of integer constants from a C header in two passes over the same file. Count runs
 * Parse in counting mode to size the table, l_Construct allocates that many empty entries, and
 * Parse in fill mode copies names in through Add. Both passes apply the same rules, so the fill
 * pass finds exactly enough room. Parse walks the header line by line: it skips comments, hands
 * '#' lines to ParseDefine and "enum" lines to ParseEnum.
 */
#include "foundation/base/define_table.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "foundation/base/parser.h"

namespace {

constexpr int MAX_NAME_SIZE = 256;  // bytes of a symbol name with its zero; longer names are cut

}  // namespace

// count starts at 0 because l_Construct first calls Clear, which loops up to count.
cLomar_DEFINE_TABLE::cLomar_DEFINE_TABLE(const char* headerFileName) : count(0) {
    if (!FileExists(headerFileName)) {
        FatalError("", 0, "File not found: \"%s\"", headerFileName);
    }
    l_Construct(Count(headerFileName));
    Parse(headerFileName, false);
}

cLomar_DEFINE_TABLE::~cLomar_DEFINE_TABLE() { Clear(); }

void cLomar_DEFINE_TABLE::Clear() {
    // The null check lets Clear run on a table that was never allocated.
    for (int i = 0; entries && i < count; ++i) {
        delete[] entries[i].name;
    }
    entries.reset();
    count = 0;
}

void cLomar_DEFINE_TABLE::l_Construct(int entryCount) {
    Clear();
    // A count of 0 or less allocates a zero-length array, which is not null, so an empty header is
    // not fatal.
    entries.reset(new (std::nothrow) sLomar_DEFINE[entryCount > 0 ? entryCount : 0]());
    if (!entries) {
        FatalError("", 0, "l_Construct Failed to alloc memory (size:%d)",
                   entryCount * static_cast<int>(sizeof(sLomar_DEFINE)));
    }
    count = entryCount > 0 ? entryCount : 0;
}

bool cLomar_DEFINE_TABLE::Add(int value, const char* name) {
    for (int i = 0; i < count; ++i) {
        // Entries are filled in order, so the first null one ends the used part. A duplicate name
        // is stored again, and Find returns the earlier one.
        if (entries[i].name == nullptr) {
            const size_t length = std::strlen(name);
            entries[i].name = new char[length + 1];
            std::memcpy(entries[i].name, name, length + 1);
            entries[i].value = value;
            return true;
        }
    }
    return false;
}

bool cLomar_DEFINE_TABLE::Find(const char* name, int& value) const {
    for (int i = 0; i < count; ++i) {
        // The comparison ignores case, so "max" finds "MAX"; the first match wins.
        if (entries[i].name != nullptr && strcasecmp(entries[i].name, name) == 0) {
            value = entries[i].value;
            return true;
        }
    }
    return false;
}

int cLomar_DEFINE_TABLE::Count(const char* headerFileName) { return Parse(headerFileName, true); }

bool cLomar_DEFINE_TABLE::SkipComment(cLomar_PARSER& lexer) {
    if (!lexer.SkipBlanks()) {
        return false;
    }
    if (lexer.MatchString("//")) {
        lexer.SkipLine();
        return true;
    }
    if (lexer.MatchString("/*")) {
        return lexer.FindString("*/");  // leaves the cursor on "*/"; the caller drops the rest of the line
    }
    return false;
}

// After "#": a "define" line with a numeric value counts (and is added in fill mode).
// stop is set when the value cannot be read or the table is full.
bool cLomar_DEFINE_TABLE::ParseDefine(cLomar_PARSER& lexer, bool countOnly, bool& stop) {
    char word[MAX_NAME_SIZE];
    char name[MAX_NAME_SIZE];
    // Steps past the '#'.
    lexer.Advance(1);
    // Other directives such as "#include" give false without setting stop, so parsing goes on.
    if (!lexer.ReadWord(word, sizeof word) || strcasecmp(word, "define") != 0) {
        return false;
    }
    lexer.SkipBlanks();
    // A value that does not start with a number character, as in "#define A B", is skipped.
    if (!lexer.ReadWord(name, sizeof name) ||
        cLomar_PARSER::GetCharClass(lexer.PeekNextChar()) != cLomar_PARSER::CLASS_NUMBER) {
        return false;
    }
    int value = 0;
    // In counting mode Add is not called, so only an unreadable number stops the pass. In fill
    // mode a full table also ends the whole Parse.
    stop = !lexer.ReadInt(value) || (!countOnly && !Add(value, name));
    return !stop;
}

// From "enum" to the closing "}": one member per line, numbered from 0.
void cLomar_DEFINE_TABLE::ParseEnum(cLomar_PARSER& lexer, bool countOnly, int& symbols) {
    if (!lexer.SkipPast('{')) {
        return;
    }
    char name[MAX_NAME_SIZE];
    // value counts only named lines, so initialisers are ignored: { A, B = 7, C } gives 0, 1, 2.
    for (int value = 0;;) {
        if (SkipComment(lexer)) {
            continue;
        }
        if (lexer.IsChar('}') || lexer.AtEnd()) {
            return;
        }
        const bool hasName = lexer.ReadWord(name, sizeof name);
        // Drops the rest of the line, so "A, B," adds only A.
        const bool more = lexer.SkipLine();
        if (hasName) {
            // A full table ends this enum.
            if (!countOnly && !Add(value, name)) {
                return;
            }
            ++value;
            ++symbols;
        }
        if (!more) {
            return;
        }
    }
}

int cLomar_DEFINE_TABLE::Parse(const char* headerFileName, bool countOnly) {
    cLomar_PARSER lexer(headerFileName);
    int symbols = 0;
    do {
        // Skips any run of comments before looking at the line.
        while (SkipComment(lexer)) {
        }
        if (lexer.IsChar('#')) {
            bool stop = false;
            if (ParseDefine(lexer, countOnly, stop)) {
                ++symbols;
            }
            if (stop) {
                return symbols;
            }
        } else if (lexer.MatchString("enum")) {
            ParseEnum(lexer, countOnly, symbols);
        }
    } while (lexer.SkipLine());
    return symbols;
}
