#pragma once
#include <string>
#include <vector>

// In-memory form of the registry file and its text encoding; private to platform/system.
namespace platform {

struct sRegistryValue {
    std::string name;
    std::string data;  // raw bytes
};

struct sRegistryKey {
    std::string path;  // without leading and trailing `\`
    std::vector<sRegistryValue> values;
};

struct sRegistryStore {
    std::vector<sRegistryKey> keys;

    sRegistryKey* FindKey(const std::string& path);
    sRegistryKey& FindOrAddKey(const std::string& path);
};

// Key paths compare without regard to case and without their outer `\`.
std::string NormalizeKeyPath(const char* keyPath);
sRegistryValue* FindValue(sRegistryKey& key, const char* name);

// One line per key ("K\t<path>") and per value ("V\t<path>\t<name>\t<data>"); every byte of a
// field outside 0x21..0x7E, and "%", is written as %XX. Lines that do not parse are skipped.
std::string EncodeStore(const sRegistryStore& store);
sRegistryStore DecodeStore(const std::string& text);

}  // namespace platform
