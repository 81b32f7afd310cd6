#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Per-user store standing in for HKEY_LOCAL_MACHINE: key paths ("SOFTWARE\\Maker\\Product\\",
// any case, leading and trailing `\` ignored) with named binary values. Kept in the file
// RegistryFilePath(), rewritten whole through a temporary file and a rename, mode 0600.

enum class eRegistryResult {
    OK,
    NOT_FOUND,  // no such key or value
    MORE_DATA,  // the value is larger than the buffer; nothing copied
    FAILED,     // the store could not be read or written
};

// "$XDG_CONFIG_HOME/lomar/registry" ($XDG_CONFIG_HOME defaults to "$HOME/.config").
std::string RegistryFilePath();

bool RegistryKeyExists(const char* keyPath);
// Creates the key when missing and sets the value to size bytes of data.
eRegistryResult RegistrySetValue(const char* keyPath, const char* valueName, const void* data, uint32_t size);
// On OK copies the value into buffer and sets size to its length in bytes; with MORE_DATA sets
// size to the length needed. size gives the buffer's capacity on entry.
eRegistryResult RegistryQueryValue(const char* keyPath, const char* valueName, void* buffer, uint32_t& size);

}  // namespace platform
