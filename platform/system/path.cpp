/*
 * Maps paths given in any case and with either separator onto existing disk entries. MatchPathCase
 * splits a path and resolves it component by component, each matched name becoming the directory
 * searched for the next. ResolveDataPath first refuses names that could escape the current
 * directory.
 */
#include "platform/system/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Components between separators, empty ones dropped.
std::vector<std::string> SplitComponents(const char* path) {
    std::vector<std::string> components;
    std::string component;
    for (const char* p = path;; ++p) {
        // Both separators split, and runs such as a//b give no empty component.
        if (*p != '\0' && !IsSeparator(*p)) {
            component += *p;
            continue;
        }
        if (!component.empty()) {
            components.push_back(component);
        }
        component.clear();
        if (*p == '\0') {
            return components;
        }
    }
}

bool IsRefusedDataName(const char* name) {
    if (name == nullptr || name[0] == '\0' || IsSeparator(name[0])) {
        return true;  // empty or absolute
    }
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        return true;  // drive letter
    }
    // A ".." anywhere refuses the name, as in data/../x, while "." components are allowed.
    for (const std::string& component : SplitComponents(name)) {
        if (component == "..") {
            return true;
        }
    }
    return false;
}

// directory + "/" + name; an empty directory is the current one.
std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // Uses lstat, so a dangling symlink still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of directory that equals component without regard to case: the exact name when it
// exists, else the first match in byte order, else component itself.
std::string MatchComponent(const std::string& directory, const std::string& component) {
    // An existing exact name wins without reading the directory; "." and ".." are never looked up.
    if (component == "." || component == ".." || Exists(JoinPath(directory, component))) {
        return component;
    }
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return component;
    }
    std::string best;
    while (const dirent* entry = readdir(listing)) {
        // Keeps the smallest match in byte order: with README and readme present, a request for
        // Readme picks README.
        if (strcasecmp(entry->d_name, component.c_str()) == 0 && (best.empty() || best > entry->d_name)) {
            best = entry->d_name;
        }
    }
    closedir(listing);
    return best.empty() ? component : best;
}

}  // namespace

std::string MatchPathCase(const char* path) {
    // A leading separator keeps the result absolute.
    std::string matched = IsSeparator(path[0]) ? "/" : "";
    for (const std::string& component : SplitComponents(path)) {
        matched = JoinPath(matched, MatchComponent(matched, component));
    }
    return matched.empty() ? "." : matched;
}

bool ResolveDataPath(const char* name, std::string& diskPath) {
    if (IsRefusedDataName(name)) {
        return false;
    }
    diskPath = MatchPathCase(name);
    // A name made only of "." components resolves to "." and is refused.
    return diskPath != ".";
}

}  // namespace platform
