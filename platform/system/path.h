#pragma once
#include <string>

namespace platform {

// Maps a data name ("data\\elements.txt", "MAPS/GRASS.PNG") to a path on disk under the current
// directory. Separators may be `\` or `/`; each component matches an existing entry without
// regard to case (an exact match first, otherwise the first in byte order); components that do
// not exist are kept as given, so the result also names files about to be created.
// False, diskPath untouched, for names the data layer refuses: empty, absolute, a drive letter,
// or a ".." component. Callers treat that as "not found".
bool ResolveDataPath(const char* name, std::string& diskPath);

// Any path, absolute or relative, `\` or `/` separators: each component that exists in any case
// is matched as ResolveDataPath does; "." and ".." are kept. Used for directories the user picks.
std::string MatchPathCase(const char* path);

}  // namespace platform
