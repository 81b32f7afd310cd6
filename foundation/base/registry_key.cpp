/*
 * Wraps the platform registry calls for one key path, which is copied at construction. ReadString
 * reads into a local buffer and copies it out only on success, so the caller's buffer changes only
 * then.
 */
#include "foundation/base/registry_key.h"

#include <cstdio>
#include <cstring>

#include "platform/system/registry.h"

cLomar_REGISTRY_KEY::cLomar_REGISTRY_KEY(const char* path) : keyPath() {
    // snprintf cuts a longer path at MAX_KEY_LENGTH characters and always writes the terminating
    // zero.
    std::snprintf(keyPath, sizeof keyPath, "%s", path);
}

cLomar_REGISTRY_KEY::~cLomar_REGISTRY_KEY() { std::memset(keyPath, 0, sizeof keyPath); }

bool cLomar_REGISTRY_KEY::WriteString(const char* valueName, const char* text) {
    const uint32_t bytes = static_cast<uint32_t>(std::strlen(text) + 1);  // with the terminating zero
    return platform::RegistrySetValue(keyPath, valueName, text, bytes) == platform::eRegistryResult::OK;
}

bool cLomar_REGISTRY_KEY::ReadString(const char* valueName, char* text, int maxBytes) const {
    if (!platform::RegistryKeyExists(keyPath)) {
        return false;
    }
    char value[MAX_VALUE_BYTES + 1] = {};  // one zero beyond the capacity ends any stored text
    // The query is given MAX_VALUE_BYTES as its capacity, so value's last byte stays zero.
    uint32_t size = MAX_VALUE_BYTES;
    if (platform::RegistryQueryValue(keyPath, valueName, value, size) != platform::eRegistryResult::OK) {
        return false;
    }
    if (maxBytes > 0) {
        std::snprintf(text, static_cast<size_t>(maxBytes), "%s", value);
    }
    return true;
}
