/*
 * Holds one open package file and its directory, parsed into memory. Lookups scan the names and
 * hand out the file's descriptor with an entry's size and offset, so readers pread the entry's
 * bytes without copying them. Construction resolves the path, opens the file and reads the
 * directory through a bounded reader, ending the program on any failure, so a constructed package
 * always has a directory that passed validation. A single global instance is kept: OpenPackage
 * replaces it, and ClosePackage destroys it, which closes the descriptor.
 */
#include "foundation/base/package.h"

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/errors.h"
#include "platform/system/path.h"

namespace {

std::unique_ptr<cLomar_PACKAGE> openPackage;  // the one global package

// Sequential little-endian reads of the package directory that never pass the file's end.
class cDirectoryReader {
public:
    cDirectoryReader(int descriptor, int64_t length) : descriptor(descriptor), length(length), position(0) {}

    // The check against length - position means a count read from the file cannot make the reader
    // allocate or read past the file's end; a negative count fails the same way.
    bool ReadBytes(std::vector<char>& bytes, int64_t count) {
        if (count < 0 || count > length - position) {
            return false;
        }
        bytes.resize(static_cast<size_t>(count));
        size_t done = 0;
        while (done < bytes.size()) {
            // pread at the tracked position, so the descriptor's own offset is never used.
            const ssize_t got = pread(descriptor, bytes.data() + done, bytes.size() - done, position + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            done += static_cast<size_t>(got);
        }
        position += count;
        return true;
    }

    bool ReadInt32s(std::vector<int32_t>& values, int64_t count) {
        std::vector<char> bytes;
        // count * 4 is computed in int64_t, so a count near INT32_MAX cannot overflow before the
        // length check.
        if (count < 0 || !ReadBytes(bytes, count * 4)) {
            return false;
        }
        values.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < values.size(); ++i) {
            const auto* b = reinterpret_cast<const uint8_t*>(&bytes[i * 4]);
            // The value is assembled byte by byte, so the result does not depend on the host's
            // byte order.
            values[i] = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
        }
        return true;
    }

    bool ReadInt32(int32_t& value) {
        std::vector<int32_t> one;
        if (!ReadInt32s(one, 1)) {
            return false;
        }
        value = one[0];
        return true;
    }

private:
    int descriptor;
    int64_t length;    // bytes in the file
    int64_t position;  // next byte to read
};

int64_t FileLength(int descriptor) {
    struct stat info {};
    // A file that is not regular gets length 0, which the constructor treats as not found.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return info.st_size;
}

}  // namespace

cLomar_PACKAGE::cLomar_PACKAGE(const char* path) : descriptor(-1) {
    std::string diskPath;
    if (platform::ResolveDataPath(path, diskPath)) {
        descriptor = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // An empty package is refused like a missing one.
    if (descriptor < 0 || FileLength(descriptor) == 0) {
        CloseDescriptor();
        FatalError("", 0, "Package file not found: '%s'", path);
    }
    if (const char* fault = ReadDirectory()) {
        CloseDescriptor();
        FatalError("", 0, "Package file is malformed: '%s' (%s)", path, fault);
    }
}

cLomar_PACKAGE::~cLomar_PACKAGE() { CloseDescriptor(); }

void cLomar_PACKAGE::CloseDescriptor() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

const char* cLomar_PACKAGE::ReadDirectory() {
    const int64_t length = FileLength(descriptor);
    cDirectoryReader reader(descriptor, length);
    int32_t count = 0;
    int32_t namesSize = 0;
    int32_t reserved = 0;
    std::vector<int32_t> reservedPerEntry;
    // The reads follow the layout in order, each starting where the previous one ended; the
    // reserved fields are read only to step over them.
    if (!reader.ReadInt32(count) || !reader.ReadInt32s(nameOffsets, count) || !reader.ReadInt32(namesSize) ||
        !reader.ReadBytes(names, namesSize) || !reader.ReadInt32(reserved) || !reader.ReadInt32s(sizes, count) ||
        !reader.ReadInt32s(reservedPerEntry, count) || !reader.ReadInt32s(offsets, count)) {
        return "directory runs past the end of the file";
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t name = nameOffsets[i];
        // memchr within the namesSize - name bytes proves a terminator lies inside the block, so
        // strcasecmp in FindEntry stays within names.
        if (name < 0 || name >= namesSize || std::memchr(&names[name], '\0', namesSize - name) == nullptr) {
            return "entry name outside the names block";
        }
        // The sum is done in int64_t. Example: offset 2,000,000,000 plus size 500,000,000 exceeds
        // int32, yet it is compared correctly against length.
        if (sizes[i] < 0 || offsets[i] < 0 || static_cast<int64_t>(offsets[i]) + sizes[i] > length) {
            return "entry data outside the file";
        }
    }
    return nullptr;
}

int cLomar_PACKAGE::FindEntry(const char* name) const {
    for (size_t i = 0; i < nameOffsets.size(); ++i) {
        // Linear scan; the first equal name wins when names repeat.
        if (strcasecmp(&names[nameOffsets[i]], name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool cLomar_PACKAGE::OpenEntry(const char* name, int& entryDescriptor, int32_t& size, int32_t& offset) const {
    const int entry = FindEntry(name);
    if (entry < 0) {
        return false;
    }
    // The descriptor stays owned by the package, and every entry handle shares it.
    entryDescriptor = descriptor;
    size = sizes[entry];
    offset = offsets[entry];
    return true;
}

bool cLomar_PACKAGE::HasEntry(const char* name) const { return FindEntry(name) >= 0; }

void OpenPackage(const char* path) {
    // The old package's descriptor is released before the new file is opened.
    ClosePackage();
    openPackage = std::make_unique<cLomar_PACKAGE>(path);
}

void ClosePackage() { openPackage.reset(); }

cLomar_PACKAGE* GetOpenPackage() { return openPackage.get(); }
