#pragma once
#include <cstdint>
#include <vector>

// The read-only data package "vardle.vrd" (little-endian, packed):
//   int32 N; int32 nameOffset[N]; int32 S; char names[S] (zero-terminated names);
//   int32 reserved; int32 size[N]; int32 reserved[N]; int32 offset[N] (from the file start);
//   then the entries' bytes, uncompressed.
// Names are relative paths with `\` separators, compared without regard to case; the first
// entry of a name wins. Construction validates the whole directory against the file length and
// ends the program with a fatal error on a missing or malformed package.
class cLomar_PACKAGE {
public:
    explicit cLomar_PACKAGE(const char* path);
    ~cLomar_PACKAGE();
    cLomar_PACKAGE(const cLomar_PACKAGE&) = delete;
    cLomar_PACKAGE& operator=(const cLomar_PACKAGE&) = delete;

    // Finds the first entry named like name (any case). On a match gives the package's
    // descriptor (owned by the package; read it with pread only), the entry's size in bytes and
    // its absolute offset. False when no entry matches.
    bool OpenEntry(const char* name, int& descriptor, int32_t& size, int32_t& offset) const;
    bool HasEntry(const char* name) const;

    int GetEntryCount() const { return static_cast<int>(sizes.size()); }

private:
    int FindEntry(const char* name) const;  // index or -1
    const char* ReadDirectory();            // null when valid, else what is wrong
    void CloseDescriptor();

    std::vector<char> names;           // the names block
    std::vector<int32_t> nameOffsets;  // per entry, into names
    std::vector<int32_t> sizes;        // per entry, bytes
    std::vector<int32_t> offsets;      // per entry, absolute file positions
    int descriptor;                    // the package file, open for the package's lifetime
};

// Closes the open package (if any), then opens path as the one global package. The package file
// is looked for on disk only.
void OpenPackage(const char* path);
// Destroys the global package, if any.
void ClosePackage();
// The global package, null when none is open.
cLomar_PACKAGE* GetOpenPackage();
