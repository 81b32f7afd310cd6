/*
 * Provides current-directory access, directory listing and wildcard matching on POSIX calls. Paths
 * pass through MatchPathCase first, so names given in another case still find existing entries.
 * ListDirectory collects entries with a directory flag and sorts them with ListedBefore.
 * GetCurrentDirectory reports a too-small buffer by returning the size it needs.
 */
#include "platform/system/directory.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/system/path.h"

namespace platform {
namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// "." and ".." first, then without regard to case, then byte order for a stable result.
bool ListedBefore(const sDirectoryEntry& a, const sDirectoryEntry& b) {
    if (IsDotEntry(a.name) != IsDotEntry(b.name)) {
        return IsDotEntry(a.name);
    }
    const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
    return folded != 0 ? folded < 0 : a.name < b.name;
}

}  // namespace

uint32_t GetCurrentDirectory(char* buffer, uint32_t length) {
    // getcwd with a null buffer and size 0 allocates one of the needed size, which is freed below.
    char* current = getcwd(nullptr, 0);
    if (current == nullptr) {
        return 0;
    }
    const size_t size = std::strlen(current);
    uint32_t result = static_cast<uint32_t>(size + 1);  // too small: the size needed
    // A 5-character path returns 5 when length is at least 6; with length 5 it returns 6 and
    // leaves the buffer untouched.
    if (buffer != nullptr && size < length) {
        std::memcpy(buffer, current, size + 1);
        result = static_cast<uint32_t>(size);
    }
    std::free(current);
    return result;
}

bool SetCurrentDirectory(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    return chdir(MatchPathCase(path).c_str()) == 0;
}

bool ListDirectory(const char* directory, std::vector<sDirectoryEntry>& entries) {
    const std::string base = MatchPathCase(directory);
    DIR* listing = opendir(base.c_str());
    if (listing == nullptr) {
        return false;
    }
    entries.clear();
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // Dot entries count as directories without a stat; other entries are stat'ed, so a symlink
        // to a directory also counts as one.
        entries.push_back(sDirectoryEntry{name, IsDotEntry(name) || IsDirectory(base + "/" + name)});
    }
    closedir(listing);
    std::sort(entries.begin(), entries.end(), ListedBefore);
    return true;
}

bool MatchesWildcard(const char* name, const char* pattern) {
    // Special-cased because the general loop would demand a literal dot.
    if (std::strcmp(pattern, "*.*") == 0) {
        return true;
    }
    // Greedy match with backtracking to the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            // Remembers where the star began matching, so a later mismatch can let it absorb one
            // more character: "ab.txt" against "*.TXT" retries at b, then at the dot, and matches.
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                          std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc*".
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

}  // namespace platform
