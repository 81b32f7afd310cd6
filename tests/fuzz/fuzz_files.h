#pragma once
// Fuzz input as a file of the current (scratch) folder, for readers that take a file name.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace fuzz {

inline void WriteInputFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    if (file == nullptr) __builtin_trap();  // the scratch folder must be writable
    if (size != 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    std::fclose(file);
}

}  // namespace fuzz
