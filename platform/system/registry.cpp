/*
 * Keeps the per-user registry as a single text file. Every public call loads the whole store with
 * LoadStore and then looks up or edits it in memory. The setter writes the whole store back with
 * SaveStore. Nothing is cached between calls, so each call sees the file as it stands, and a
 * failed load stops the setter before anything is written. The file's location is worked out from
 * the environment on every call, so a change to XDG_CONFIG_HOME or HOME takes effect on the next
 * call.
 */
#include "platform/system/registry.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/registry_store.h"

namespace platform {
namespace {

// A relative XDG_CONFIG_HOME is ignored. With HOME unset as well, the result is "./.config", which
// is relative to the working directory.
std::string ConfigHome() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config";
}

std::string RegistryDirectory() { return ConfigHome() + "/lomar"; }

// mkdir -p with mode 0700 for the folders it creates.
bool CreateDirectories(const std::string& path) {
    // The search starts at index 1 so a leading slash gives no empty prefix. For example,
    // "/home/u/.config/lomar" creates "/home", then "/home/u", then "/home/u/.config". The last
    // pass, with slash at npos, takes the whole path and ends the loop.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST counts as success, so folders that already exist keep their mode.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// False when the file exists but cannot be read; a missing file is an empty store.
bool LoadStore(sRegistryStore& store) {
    std::FILE* file = std::fopen(RegistryFilePath().c_str(), "rb");
    if (file == nullptr) {
        return errno == ENOENT;
    }
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    // After a read error the text read so far is still decoded, but the false result makes every
    // caller drop it.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    store = DecodeStore(text);
    return ok;
}

bool WriteAll(int descriptor, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        // A write cut short by a signal is retried from the same offset.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes written counts as failure, so the loop cannot spin forever.
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes a temporary file of mode 0600 beside the store and renames it over the store.
bool SaveStore(const sRegistryStore& store) {
    if (!CreateDirectories(RegistryDirectory())) {
        return false;
    }
    std::string temporary = RegistryFilePath() + ".XXXXXX";
    // mkstemp replaces the six X characters in the string itself, so temporary then holds the real
    // name.
    const int descriptor = mkstemp(temporary.data());  // created with mode 0600
    if (descriptor < 0) {
        return false;
    }
    // fsync runs before the rename so the new contents are on disk before the store's name points
    // to them.
    const bool written = WriteAll(descriptor, EncodeStore(store)) && fsync(descriptor) == 0;
    // close runs first in every case, so the descriptor is closed even after a failed write. Any
    // failure removes the temporary file and leaves the old store untouched.
    if (close(descriptor) != 0 || !written || rename(temporary.c_str(), RegistryFilePath().c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string RegistryFilePath() { return RegistryDirectory() + "/registry"; }

bool RegistryKeyExists(const char* keyPath) {
    sRegistryStore store;
    return LoadStore(store) && store.FindKey(NormalizeKeyPath(keyPath)) != nullptr;
}

eRegistryResult RegistrySetValue(const char* keyPath, const char* valueName, const void* data, uint32_t size) {
    sRegistryStore store;
    // An unreadable store returns FAILED before saving, so it is never replaced by a store holding
    // only this value.
    if (!LoadStore(store)) {
        return eRegistryResult::FAILED;
    }
    sRegistryKey& key = store.FindOrAddKey(NormalizeKeyPath(keyPath));
    const std::string bytes(static_cast<const char*>(data), size);
    // Value names match without regard to case; an existing value keeps its stored spelling and
    // only its data changes.
    if (sRegistryValue* value = FindValue(key, valueName)) {
        value->data = bytes;
    } else {
        key.values.push_back(sRegistryValue{valueName, bytes});
    }
    return SaveStore(store) ? eRegistryResult::OK : eRegistryResult::FAILED;
}

eRegistryResult RegistryQueryValue(const char* keyPath, const char* valueName, void* buffer, uint32_t& size) {
    sRegistryStore store;
    if (!LoadStore(store)) {
        return eRegistryResult::FAILED;
    }
    sRegistryKey* key = store.FindKey(NormalizeKeyPath(keyPath));
    const sRegistryValue* value = key != nullptr ? FindValue(*key, valueName) : nullptr;
    if (value == nullptr) {
        return eRegistryResult::NOT_FOUND;
    }
    // Example: with a capacity of 4 and an 8-byte value, size becomes 8 and MORE_DATA is returned,
    // so the caller can retry with an 8-byte buffer.
    const uint32_t capacity = size;
    size = static_cast<uint32_t>(value->data.size());
    if (value->data.size() > capacity) {
        return eRegistryResult::MORE_DATA;
    }
    // An empty value copies nothing, so buffer may be null when the value is empty.
    if (!value->data.empty()) {
        std::memcpy(buffer, value->data.data(), value->data.size());
    }
    return eRegistryResult::OK;
}

}  // namespace platform
