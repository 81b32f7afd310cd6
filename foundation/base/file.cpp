/*
 * Gives one handle type over two byte sources: a file on disk, reached through a resolved data
 * path and its own descriptor, or an entry inside the open package, read with pread from the
 * package's descriptor at the entry's offset. The constructor picks the kind: a read of a name the
 * package holds becomes an entry, and anything else goes through Open to disk. Reads and writes
 * loop until all bytes are moved, retrying on EINTR, and integers are framed little-endian byte by
 * byte. Failed opens and reads show an error box, while failed writes and closes end the program.
 */
#include "foundation/base/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/errors.h"
#include "foundation/base/package.h"
#include "platform/system/directory.h"
#include "platform/system/path.h"

namespace {

constexpr mode_t NEW_FILE_PERMISSIONS = 0666;  // read and write, narrowed by the umask

// fstat on the open descriptor rather than stat on the path, so the check applies to exactly the
// file that was opened.
bool IsRegularFile(int descriptor) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Opens a data name on disk; -1 when it is refused, missing or no regular file.
int OpenOnDisk(const char* path, int flags) {
    // ResolveDataPath turns the data name into a disk path; a name it refuses looks the same to
    // callers as a missing file.
    std::string diskPath;
    if (!platform::ResolveDataPath(path, diskPath)) {
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of child processes; the permissions only matter when
    // O_CREAT makes a new file.
    const int descriptor = open(diskPath.c_str(), flags | O_CLOEXEC, NEW_FILE_PERMISSIONS);
    // A folder or device can open successfully, so it is closed again and reported as -1, like a
    // missing file.
    if (descriptor >= 0 && !IsRegularFile(descriptor)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int OpenWithMode(const char* path, uint8_t mode) {
    // Unknown modes, FILE_NONE included, give -1, which Open reports as a failed open.
    switch (mode) {
    case FILE_READ:
        return OpenOnDisk(path, O_RDONLY);
    case FILE_WRITE:
        return OpenOnDisk(path, O_WRONLY | O_CREAT | O_TRUNC);
    case FILE_CREATE: {
        // Created or emptied, then handed out for reading only.
        const int created = OpenOnDisk(path, O_WRONLY | O_CREAT | O_TRUNC);
        if (created < 0) {
            return -1;
        }
        // The write descriptor only creates or empties the file; closing it before reopening
        // leaves the handle with a single descriptor.
        close(created);
        return OpenOnDisk(path, O_RDONLY);
    }
    case FILE_APPEND:
        return OpenOnDisk(path, O_WRONLY | O_CREAT | O_APPEND);
    default:
        return -1;
    }
}

// Bytes read until length, end of file or an error.
int ReadFully(int descriptor, char* buffer, int length, off_t* position) {
    // With a position, pread reads at *position + done and leaves the shared descriptor's offset
    // alone; without one, read advances the descriptor's own offset. Example: length 10, with a
    // first call giving 6, then 4 read at offset +6.
    int done = 0;
    while (done < length) {
        const ssize_t got = position != nullptr ? pread(descriptor, buffer + done, length - done, *position + done)
                                                : read(descriptor, buffer + done, length - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // 0 is end of file, and any error other than EINTR also ends the loop; the caller compares
        // the count with what it asked for.
        if (got <= 0) {
            break;
        }
        done += static_cast<int>(got);
    }
    return done;
}

}  // namespace

cLomar_FILE::cLomar_FILE(const char* name, uint8_t mode)
    : descriptor(-1), kind(eKind::DISK), entrySize(0), entryOffset(0), entryPosition(0) {
    // snprintf cuts names longer than MAX_PATH_LENGTH and always terminates path.
    std::snprintf(path, sizeof path, "%s", name);
    const cLomar_PACKAGE* package = GetOpenPackage();
    // Only FILE_READ consults the package, so writing modes reach disk even for names the package
    // holds. On a match, descriptor becomes the package's, which this handle does not close.
    if (mode == FILE_READ && package != nullptr && package->OpenEntry(path, descriptor, entrySize, entryOffset)) {
        kind = eKind::PACKAGE_ENTRY;
        return;
    }
    if (mode != FILE_NONE) {
        Open(mode);
    }
}

cLomar_FILE::~cLomar_FILE() {
    // An entry's descriptor belongs to the package, so only disk handles close theirs.
    if (kind == eKind::DISK) {
        Close();
    }
}

bool cLomar_FILE::Open(uint8_t mode) {
    // An entry is never reopened in another mode, and entryPosition is not reset here, so OpenRead
    // does not rewind it.
    if (kind == eKind::PACKAGE_ENTRY) {
        return descriptor >= 0;
    }
    // Closing first lets Open serve as a reopen; a failed close is fatal before the new open is
    // tried.
    Close();
    descriptor = OpenWithMode(path, mode);
    if (descriptor < 0) {
        ErrorBox("", 0, "Opening file '%s'", path);
        return false;
    }
    return true;
}

bool cLomar_FILE::OpenRead() { return Open(FILE_READ); }

void cLomar_FILE::Close() {
    // An interrupted close counts as done. For an entry only the field is cleared, and the
    // package's file stays open.
    if (kind == eKind::DISK && descriptor >= 0 && close(descriptor) != 0 && errno != EINTR) {
        descriptor = -1;
        FatalError("", 0, "Close: Failed to close file ('%s')", path);
    }
    descriptor = -1;
}

bool cLomar_FILE::ReadData(void* buffer, int length) {
    if (length <= 0 || descriptor < 0) {
        return false;
    }
    const bool complete = kind == eKind::PACKAGE_ENTRY ? ReadFromEntry(buffer, length) : ReadFromDisk(buffer, length);
    if (!complete) {
        ErrorBox("", 0, "ReadData: failed to read data (size:%d)", length);
    }
    return complete;
}

bool cLomar_FILE::ReadFromEntry(void* buffer, int length) {
    // Never past the entry's end, so a long read cannot reach the next entry's bytes.
    const int wanted = std::min(length, entrySize - entryPosition);
    // entryOffset is absolute in the package file. Example: an entry at 1000 with 30 bytes already
    // read gives the next pread at 1030.
    off_t position = static_cast<off_t>(entryOffset) + entryPosition;
    const int got = ReadFully(descriptor, static_cast<char*>(buffer), wanted, &position);
    entryPosition += got;
    // Compared with length, not wanted: a read clipped at the entry's end fails even though the
    // clipped bytes were taken and the position advanced. Example: size 100, position 96, length 8
    // gives wanted 4, position 100 and false.
    return got == length;
}

bool cLomar_FILE::ReadFromDisk(void* buffer, int length) {
    return ReadFully(descriptor, static_cast<char*>(buffer), length, nullptr) == length;
}

bool cLomar_FILE::WriteData(const void* data, int length) {
    // A negative length fails; a length of zero writes nothing and returns true.
    if (kind == eKind::PACKAGE_ENTRY || descriptor < 0 || length < 0) {
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    int done = 0;
    while (done < length) {
        const ssize_t written = write(descriptor, bytes + done, length - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes, or any error other than EINTR, ends the program instead of returning
        // false.
        if (written <= 0) {
            FatalError("", 0, "WriteData: Writing failed ('%s')", path);
        }
        done += static_cast<int>(written);
    }
    return true;
}

bool cLomar_FILE::WriteLine(const char* text) {
    if (!WriteData(text, static_cast<int>(std::strlen(text)))) {
        return false;
    }
    // The text and the terminator go out in two separate writes.
    return WriteData("\r\n", 2);
}

bool cLomar_FILE::WriteInt8(int value) {
    const uint8_t bytes[1] = {static_cast<uint8_t>(value)};
    return WriteData(bytes, 1);
}

bool cLomar_FILE::WriteInt16(int value) {
    // Low byte first; bits above 16 are dropped, so 0x12345 writes 45 23.
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return WriteData(bytes, 2);
}

bool cLomar_FILE::WriteInt32(int value) {
    // Going through uint32_t keeps the shifts of a negative value well defined: -2 writes FE FF FF
    // FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return WriteData(bytes, 4);
}

bool cLomar_FILE::ReadInt8(int8_t& value) {
    uint8_t bytes[1];
    if (!ReadData(bytes, 1)) {
        return false;
    }
    value = static_cast<int8_t>(bytes[0]);
    return true;
}

bool cLomar_FILE::ReadInt16(int16_t& value) {
    uint8_t bytes[2];
    if (!ReadData(bytes, 2)) {
        return false;
    }
    // The bytes promote to int before shifting, and the cast to int16_t turns 0xFFFE into -2.
    value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool cLomar_FILE::ReadInt32(int32_t& value) {
    uint8_t bytes[4];
    if (!ReadData(bytes, 4)) {
        return false;
    }
    value =
        static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    return true;
}

int8_t cLomar_FILE::GetInt8() {
    // The 0 default stays when the read fails, since ReadInt8 leaves value untouched then.
    int8_t value = 0;
    ReadInt8(value);
    return value;
}

int32_t cLomar_FILE::GetInt32() {
    int32_t value = 0;
    ReadInt32(value);
    return value;
}

int cLomar_FILE::GetLength() const {
    if (kind == eKind::PACKAGE_ENTRY) {
        return entrySize;
    }
    struct stat info {};
    // Sizes above INT_MAX cannot be returned as int and give -1, like a closed handle.
    if (descriptor < 0 || fstat(descriptor, &info) != 0 || info.st_size > INT_MAX) {
        return -1;
    }
    return static_cast<int>(info.st_size);
}

bool FileExists(const char* path) {
    // Disk comes first; an empty disk file is not taken as present and falls through to the
    // package check.
    const int descriptor = OpenOnDisk(path, O_RDONLY);
    if (descriptor >= 0) {
        struct stat info {};
        const bool hasBytes = fstat(descriptor, &info) == 0 && info.st_size > 0;
        close(descriptor);
        if (hasBytes) {
            return true;
        }
    }
    const cLomar_PACKAGE* package = GetOpenPackage();
    return package != nullptr && package->HasEntry(path);
}

// Both calls forward to the platform layer unchanged.
uint32_t GetCurrentDir(char* buffer, uint32_t length) { return platform::GetCurrentDirectory(buffer, length); }

bool SetCurrentDir(const char* path) { return platform::SetCurrentDirectory(path); }
