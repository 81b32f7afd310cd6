#pragma once
#include <cstdint>
#include <memory>

class cLomar_PARSER;

struct sLomar_DEFINE {
    int32_t value;
    char* name;  // owned zero-terminated copy; null marks an empty entry
};

// Integer constants of a C header: its "#define NAME value" lines (value beginning with a digit or
// sign) and its "enum { ... }" blocks (members one per line, numbered from 0; initialisers are
// ignored). "//" and "/* */" comments are skipped. A missing header is fatal:
// "File not found: \"%s\"".
class cLomar_DEFINE_TABLE {
public:
    explicit cLomar_DEFINE_TABLE(const char* headerFileName);
    ~cLomar_DEFINE_TABLE();
    cLomar_DEFINE_TABLE(const cLomar_DEFINE_TABLE&) = delete;
    cLomar_DEFINE_TABLE& operator=(const cLomar_DEFINE_TABLE&) = delete;

    // Value of the first entry named like name (any case); false when none.
    bool Find(const char* name, int& value) const;
    // Copy of name with value into the first empty entry; false when all entries are used.
    bool Add(int value, const char* name);
    int GetCount() const { return count; }

    // Building blocks of the constructor.
    void l_Construct(int entryCount);  // count empty entries; out of memory is fatal
    int Count(const char* headerFileName);
    int Parse(const char* headerFileName, bool countOnly);  // number of symbols found
    static bool SkipComment(cLomar_PARSER& lexer);

private:
    void Clear();
    bool ParseDefine(cLomar_PARSER& lexer, bool countOnly, bool& stop);
    void ParseEnum(cLomar_PARSER& lexer, bool countOnly, int& symbols);

    std::unique_ptr<sLomar_DEFINE[]> entries;
    int32_t count;
};
