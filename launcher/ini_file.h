#pragma once
#include <cstdint>
#include <string>

// Reader of a Windows ini file by the rules of the profile functions: section and key names
// compare case-insensitively, names and values are trimmed of blanks, a value wrapped in a
// matching pair of double or single quotes loses them, lines that are neither a section header
// nor a "key=value" pair are skipped. The file is read again at every call, so a value read
// later sees the file as it is then. A missing or unreadable file reads as empty.
class TIniFile {
public:
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;  // bytes read at most; the rest is ignored

    explicit TIniFile(std::string fileName) : fileName(std::move(fileName)) {}

    const std::string& FileName() const { return fileName; }
    // The value of the first key `ident` of section `section`, or `def` when there is none.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
    // ReadString converted by StrToIntDef; "0x" is accepted beside "$" for hexadecimal.
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;

private:
    std::string fileName;
};

// Integer conversion of the launcher's class library: optional blanks, optional sign, then
// decimal digits (the value must fit in 32 signed bits) or "$" / "0x" and up to eight
// hexadecimal digits (taken as 32 bits, so "$FFFFFFFF" is -1). Anything else, trailing
// characters included, gives `def`.
int32_t StrToIntDef(const std::string& text, int32_t def);
