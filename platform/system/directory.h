#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The process's current directory (absolute, `/` separators) into buffer: its length without
// the terminator; when the buffer is too small, the size needed including the terminator;
// 0 on failure.
uint32_t GetCurrentDirectory(char* buffer, uint32_t length);
// Absolute or relative path, `\` or `/` separators, each component matched without regard to
// case when no exact match exists. False when it is no directory.
bool SetCurrentDirectory(const char* path);

struct sDirectoryEntry {
    std::string name;
    bool isDirectory;
};

// Every entry of the directory, "." and ".." first, then the others sorted without regard to
// case. False when the directory cannot be read.
bool ListDirectory(const char* directory, std::vector<sDirectoryEntry>& entries);

// Wildcard match without regard to case: "*" any run, "?" one character; "*.*" matches every
// name, also those without a dot.
bool MatchesWildcard(const char* name, const char* pattern);

}  // namespace platform
