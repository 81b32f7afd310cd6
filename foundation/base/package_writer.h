#pragma once
#include <string>
#include <vector>

// Writes data packages in the layout that cLomar_PACKAGE reads (see package.h). Used by the
// package builder tool and by tests that need package fixtures; the game never writes packages.

struct sLomar_PACKAGE_ITEM {
    std::string name;        // entry name as the game asks for it, `\` separators
    std::string sourceFile;  // file whose bytes the entry holds; empty: `bytes` holds them
    std::vector<char> bytes;
};

// Writes the items, in the given order, to outputPath (a plain path, not a data name); the
// reserved directory fields are written as 0. False, with a reason in error, when a source
// cannot be read, the package would pass 2 GB, or the output cannot be written.
bool WritePackageFile(const char* outputPath, const std::vector<sLomar_PACKAGE_ITEM>& items, std::string& error);

// Every regular file below folder (a plain path), names relative to it with `\` separators, in
// byte order of the names; files and folders whose names begin with "." are left out. Names are
// taken lexically: a symbolic link to a file is packed under the link's own name. False, with a
// reason in error, when the folder cannot be read, a link leads to nothing or to a folder, a
// file name holds a `\`, or two names differ only in case (the package could give only the first
// of them).
bool CollectPackageItems(const char* folder, std::vector<sLomar_PACKAGE_ITEM>& items, std::string& error);
