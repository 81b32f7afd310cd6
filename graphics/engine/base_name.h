#pragma once
#include <cstddef>

// Where a base name taken from a file name ends.
enum eBASE_NAME_END {
    BASE_NAME_TO_LAST_DOT,   // "a.b.tga" -> "a.b"
    BASE_NAME_TO_FIRST_DOT,  // "a.b.tga" -> "a"
};

// The part of path after its last '\' or '/', without its extension, cut to capacity - 1
// characters and terminated.
void CopyBaseName(const char* path, char* out, size_t capacity, eBASE_NAME_END end);
