// Any bytes as the data package: the directory check, then a lookup and a whole read of every
// entry it lists, and one lookup of a name it does not hold.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/file.h"
#include "foundation/base/package.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

int32_t ReadInt32At(const uint8_t* data, size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(data[offset + i]) << (8 * i);
    return int32_t(value);
}

// Names of the directory, taken from the bytes themselves once the package accepted them (so
// every count and offset has been checked against the file).
std::vector<std::string> ListedNames(const uint8_t* data, int count) {
    const size_t namesSize = size_t(ReadInt32At(data, 4 + 4 * size_t(count)));
    const size_t namesStart = 8 + 4 * size_t(count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const size_t offset = size_t(ReadInt32At(data, 4 + 4 * size_t(i)));
        const char* name = reinterpret_cast<const char*>(data + namesStart + offset);
        names.emplace_back(name, strnlen(name, namesSize - offset));
    }
    return names;
}

void ReadEntry(const std::string& name) {
    cLomar_FILE file(name.c_str(), FILE_READ);
    if (!file.IsOpen() || file.GetLength() <= 0) return;
    std::vector<uint8_t> bytes(size_t(file.GetLength()) + 1);
    file.ReadData(bytes.data(), file.GetLength());
    file.ReadData(bytes.data(), 1);  // past the end of the entry: refused
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("fuzz.vrd", data, size);
    fuzz::RunCaptured([&] {
        OpenPackage("fuzz.vrd");
        const cLomar_PACKAGE* package = GetOpenPackage();
        for (const std::string& name : ListedNames(data, package->GetEntryCount())) {
            if (!package->HasEntry(name.c_str())) __builtin_trap();  // a listed name must be found
            ReadEntry(name);
        }
        ReadEntry("no\\such\\entry.bin");
    });
    ClosePackage();
    return 0;
}
