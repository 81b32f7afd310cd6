/*
 * Copies the file-name part of a path, after its last '\' or '/', and cuts it at its last or first
 * dot. A dot before the last separator is never taken, so "x.d/m" gives "m".
 */
#include "graphics/engine/base_name.h"

#include <cstring>

void CopyBaseName(const char* path, char* out, size_t capacity, eBASE_NAME_END end) {
    const char* start = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            start = c + 1;
        }
    }
    const char* dot = end == BASE_NAME_TO_LAST_DOT ? std::strrchr(start, '.') : std::strchr(start, '.');
    size_t length = dot != nullptr ? size_t(dot - start) : std::strlen(start);
    if (length > capacity - 1) {
        length = capacity - 1;
    }
    std::memcpy(out, start, length);
    out[length] = '\0';
}
