#pragma once
#include <cstdint>

// File modes of cLomar_FILE (one byte). Disk files are always opened as binary.
constexpr uint8_t FILE_NONE = 0;    // the constructor opens nothing
constexpr uint8_t FILE_READ = 1;    // read only; the data package is searched first
constexpr uint8_t FILE_WRITE = 2;   // write only; created when missing, emptied when present
constexpr uint8_t FILE_CREATE = 3;  // created when missing, emptied when present, opened read only
constexpr uint8_t FILE_APPEND = 4;  // write only, every write at the end; created when missing

// Handle on a disk file or on an entry of the open data package (see package.h).
// Names are data names: relative, `\` or `/` separators, any case (resolved by platform/system).
// Absolute names, drive letters and ".." are refused like a missing file.
// Package entries are read-only; each entry handle has its own position and reads stop at the
// entry's end. A handle on a package entry must not outlive the package.
class cLomar_FILE {
public:
    static constexpr int MAX_PATH_LENGTH = 511;  // longer names are cut to this many characters

    cLomar_FILE(const char* path, uint8_t mode);
    ~cLomar_FILE();
    cLomar_FILE(const cLomar_FILE&) = delete;
    cLomar_FILE& operator=(const cLomar_FILE&) = delete;

    // Disk: (re)opens the path with the mode; a failure shows "Opening file '%s'" and gives false.
    // Package entry: true while the handle is open.
    bool Open(uint8_t mode);
    bool OpenRead();  // Open(FILE_READ): a disk file starts again at its beginning
    // Closes a disk descriptor (a failure is fatal); a package entry just lets go of the package.
    void Close();

    // Reads exactly length bytes. False without message for length 0 or a closed handle;
    // a short read shows "ReadData: failed to read data (size:%d)" and gives false.
    bool ReadData(void* buffer, int length);
    // Writes exactly length bytes to a disk file (a short write is fatal). False for a closed
    // handle and for a package entry.
    bool WriteData(const void* data, int length);
    // The text without its terminator, then "\r\n"; the result of the last write made.
    bool WriteLine(const char* text);

    // Low 1, 2 or 4 bytes of value, little-endian.
    bool WriteInt8(int value);
    bool WriteInt16(int value);
    bool WriteInt32(int value);
    // Little-endian reads into the caller's variable; untouched when the read fails.
    bool ReadInt8(int8_t& value);
    bool ReadInt16(int16_t& value);
    bool ReadInt32(int32_t& value);
    // The value read, 0 when the read failed (its box has been shown).
    int8_t GetInt8();
    int32_t GetInt32();

    // Disk: the file's length in bytes, -1 when not open. Package entry: the entry's size.
    int GetLength() const;

    bool IsOpen() const { return descriptor >= 0; }
    bool IsPackageEntry() const { return kind == eKind::PACKAGE_ENTRY; }
    const char* GetPath() const { return path; }

private:
    enum class eKind : uint8_t { DISK, PACKAGE_ENTRY };

    bool ReadFromEntry(void* buffer, int length);
    bool ReadFromDisk(void* buffer, int length);

    char path[MAX_PATH_LENGTH + 1];
    int descriptor;  // -1 when closed; for an entry the package's descriptor (not owned)
    eKind kind;
    int32_t entrySize;      // bytes, package entry only
    int32_t entryOffset;    // absolute position of the entry in the package file
    int32_t entryPosition;  // bytes already read from the entry
};

// True when the file opens on disk with a length above 0, else whether the open package holds
// the name. A zero-length disk file counts as missing unless the package holds the name.
bool FileExists(const char* path);

// The process's current directory (absolute, `/` separators) into buffer: its length without
// the terminator; when the buffer is too small, the size needed including the terminator;
// 0 on failure.
uint32_t GetCurrentDir(char* buffer, uint32_t length);
// Makes path (absolute or relative, `\` or `/` separators) the current directory.
bool SetCurrentDir(const char* path);
