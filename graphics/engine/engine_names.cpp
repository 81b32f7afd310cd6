// File name helpers of the engine: extensions after the last '.' of the last path element.
#include <cstring>

#include "graphics/engine/engine.h"

namespace {

// Scans back from the last character to the first '.' or '\' or to the first character.
size_t ScanBack(const char* name, size_t length) {
    size_t i = length - 1;
    while (i > 0 && name[i] != '.' && name[i] != '\\') --i;
    return i;
}

}  // namespace

void cTavik_ENGINE::CopyName(char* to, size_t capacity, const char* text) {
    if (capacity == 0) return;
    size_t length = text != nullptr ? strnlen(text, capacity - 1) : 0;
    if (length > 0) std::memcpy(to, text, length);
    to[length] = '\0';
}

void cTavik_ENGINE::StripExtension(char* name) {
    if (name == nullptr || name[0] == '\0') return;
    size_t i = ScanBack(name, std::strlen(name));
    if (name[i] == '.') name[i] = '\0';
}

void cTavik_ENGINE::ReplaceExtension(char* name, const char* extension, size_t capacity) {
    if (name == nullptr || extension == nullptr || name[0] == '\0' || capacity == 0) return;
    if (extension[0] == '.') ++extension;
    size_t length = strnlen(name, capacity - 1);
    name[length] = '\0';
    size_t i = ScanBack(name, length);
    size_t keep;  // characters kept before the extension, its dot included
    if (name[i] == '.' && i > 0) {
        keep = i + 1;
    } else {
        if (length + 1 >= capacity) return;  // no room for the dot
        name[length] = '.';
        keep = length + 1;
    }
    size_t room = capacity - 1 - keep;
    size_t extensionLength = strnlen(extension, room);
    std::memcpy(name + keep, extension, extensionLength);
    name[keep + extensionLength] = '\0';
}
