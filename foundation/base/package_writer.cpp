/*
 * Builds a package in the layout that package.h reads. First the sizes of all items are fixed,
 * then the whole directory is built in memory, then the file is written as the directory followed
 * by each item's bytes in item order. An item either carries its bytes or names a source file,
 * which is copied in 64 KiB chunks. CollectPackageItems fills the list from a folder walk: it
 * skips hidden names, refuses links it cannot pack, and returns the items sorted by name,
 * rejecting names that differ only in case. Every failure gives false with a message in error.
 */
#include "foundation/base/package_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using FilePointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// In-memory items count their bytes. File items use stat now, and -1 (not a regular file, or stat
// failed) stops the write.
int64_t ItemSize(const sLomar_PACKAGE_ITEM& item) {
    if (item.sourceFile.empty()) {
        return static_cast<int64_t>(item.bytes.size());
    }
    struct stat info {};
    return stat(item.sourceFile.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

void AppendInt32(std::vector<char>& out, int64_t value) {
    // Values are narrowed through uint32_t and emitted low byte first, the little-endian order the
    // reader expects.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>(bits >> shift));
    }
}

// The directory for the given entry sizes; false when the package would not fit int32 offsets.
bool BuildDirectory(const std::vector<sLomar_PACKAGE_ITEM>& items, const std::vector<int64_t>& sizes,
                    std::vector<char>& directory) {
    const int64_t count = static_cast<int64_t>(items.size());
    std::vector<char> names;
    std::vector<int64_t> nameOffsets;
    for (const sLomar_PACKAGE_ITEM& item : items) {
        // Each name's offset is the size of the names block before that name is appended, so names
        // run back to back, each with its terminator.
        nameOffsets.push_back(static_cast<int64_t>(names.size()));
        names.insert(names.end(), item.name.begin(), item.name.end());
        names.push_back('\0');
    }
    const int64_t namesSize = static_cast<int64_t>(names.size());
    // 12 covers the count, the names size and the single reserved field; 12 * count + 4 * count
    // covers the four per-entry arrays. Example: items "a" and "bc" give a names size of 5 and a
    // first offset of 12 + 24 + 5 + 8 = 49.
    int64_t offset = 12 + 12 * count + namesSize + 4 * count;  // first byte after the directory
    AppendInt32(directory, count);
    for (const int64_t nameOffset : nameOffsets) AppendInt32(directory, nameOffset);
    AppendInt32(directory, namesSize);
    directory.insert(directory.end(), names.begin(), names.end());
    // The single reserved field is written as zero, and the per-entry reserved fields below are
    // zero too.
    AppendInt32(directory, 0);
    for (const int64_t size : sizes) AppendInt32(directory, size);
    for (int64_t i = 0; i < count; ++i) AppendInt32(directory, 0);
    for (const int64_t size : sizes) {
        // Checked before each offset is written, so no value beyond int32 goes out; the check
        // after the loop covers the end of the final entry.
        if (offset > INT32_MAX) {
            return false;
        }
        AppendInt32(directory, offset);
        offset += size;
    }
    return offset <= INT32_MAX;
}

bool CopyFileInto(const std::string& sourceFile, int64_t expectedSize, std::FILE* output) {
    FilePointer source(std::fopen(sourceFile.c_str(), "rb"), std::fclose);
    if (!source) {
        return false;
    }
    char chunk[1 << 16];
    int64_t copied = 0;
    size_t got;
    // fread returns 0 both at end of file and on a read error; either ends the loop, and the size
    // comparison below catches a short copy.
    while ((got = std::fread(chunk, 1, sizeof chunk, source.get())) > 0) {
        if (std::fwrite(chunk, 1, got, output) != got) {
            return false;
        }
        copied += static_cast<int64_t>(got);
    }
    return copied == expectedSize;  // a file that changed size meanwhile would break the directory
}

}  // namespace

bool WritePackageFile(const char* outputPath, const std::vector<sLomar_PACKAGE_ITEM>& items, std::string& error) {
    std::vector<int64_t> sizes;
    for (const sLomar_PACKAGE_ITEM& item : items) {
        sizes.push_back(ItemSize(item));
        // All sizes are fixed before any byte is written, because the directory at the front of
        // the file needs them.
        if (sizes.back() < 0) {
            error = "cannot read '" + item.sourceFile + "'";
            return false;
        }
    }
    std::vector<char> directory;
    if (!BuildDirectory(items, sizes, directory)) {
        error = "package would exceed 2 GB";
        return false;
    }
    // The output is opened only after the directory is built, so a failed size or limit check
    // creates no output file.
    FilePointer output(std::fopen(outputPath, "wb"), std::fclose);
    if (!output || std::fwrite(directory.data(), 1, directory.size(), output.get()) != directory.size()) {
        error = std::string("cannot write '") + outputPath + "'";
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const sLomar_PACKAGE_ITEM& item = items[i];
        // In-memory items are written directly; file items are copied and checked against the size
        // recorded in the directory.
        const bool copied = item.sourceFile.empty() ? item.bytes.empty() ||  // an empty vector's data() may be null
                                                          std::fwrite(item.bytes.data(), 1, item.bytes.size(),
                                                                      output.get()) == item.bytes.size()
                                                    : CopyFileInto(item.sourceFile, sizes[i], output.get());
        if (!copied) {
            error = "cannot copy entry '" + item.name + "'";
            return false;
        }
    }
    // fclose is called explicitly on the released pointer, because buffered data can fail to reach
    // the file only at close, and the deleter would drop that result.
    if (std::fclose(output.release()) != 0) {
        error = std::string("cannot write '") + outputPath + "'";
        return false;
    }
    return true;
}

namespace {

// The path below folder as a package name: `\` between the components. False when a component
// holds a `\` itself (the name would read as other folders).
bool EntryName(const std::filesystem::path& relative, std::string& name) {
    name.clear();
    for (const std::filesystem::path& component : relative) {
        const std::string part = component.string();
        if (part.find('\\') != std::string::npos) {
            return false;
        }
        if (!name.empty()) {
            name += '\\';
        }
        name += part;
    }
    return true;
}

// Any name that begins with a dot counts, for files and folders alike.
bool IsHidden(const std::filesystem::path& path) { return path.filename().string().starts_with("."); }

// The folder as the base that entry paths are taken relative to, lexically ("data/" as "data").
std::filesystem::path LexicalBase(const char* folder) {
    std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
    // "data/" normalizes to a path with an empty filename; parent_path then gives "data", so
    // entries are made relative to the folder itself.
    return base.has_filename() ? base : base.parent_path();
}

// One entry of the walk: a regular file (or a link to one, packed under the link's own name)
// becomes an item; a link to nothing or to a folder is refused, since neither can be packed.
bool CollectEntry(const std::filesystem::directory_entry& entry, const std::filesystem::path& base,
                  std::vector<sLomar_PACKAGE_ITEM>& items, std::string& error) {
    std::error_code failure;
    // Both sides are normalized lexically, so the relative path is computed without touching the
    // file system.
    const std::filesystem::path relative = entry.path().lexically_normal().lexically_relative(base);
    // With an error_code, query errors make these calls return false instead of throwing.
    const bool link = entry.is_symlink(failure);
    if (link && !entry.exists(failure)) {
        error = "symbolic link to nothing: '" + relative.string() + "'";
        return false;
    }
    // is_directory follows the link, so this catches links whose target is a folder, which the
    // walk does not enter.
    if (link && entry.is_directory(failure)) {
        error = "symbolic link to a folder (not followed): '" + relative.string() + "'";
        return false;
    }
    // Folders and other entries that are not regular files add nothing; the walk descends into
    // folders on its own.
    if (!entry.is_regular_file(failure)) {
        return true;
    }
    std::string name;
    if (!EntryName(relative, name)) {
        error = "file name holds a backslash: '" + relative.string() + "'";
        return false;
    }
    // The entry name uses the relative path, while the source is the walk's path, so for a link
    // the link itself is opened and read through to its target.
    items.push_back(sLomar_PACKAGE_ITEM{name, entry.path().string(), {}});
    return true;
}

}  // namespace

bool CollectPackageItems(const char* folder, std::vector<sLomar_PACKAGE_ITEM>& items, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path base = LexicalBase(folder);
    std::error_code failure;
    // Errors from construction and from each increment go into failure, which ends the loop and is
    // reported below.
    fs::recursive_directory_iterator walk(folder, failure);
    for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
        if (IsHidden(walk->path())) {
            // A hidden folder is skipped together with its whole subtree; a hidden file is simply
            // skipped.
            walk.disable_recursion_pending();
        } else if (!CollectEntry(*walk, base, items, error)) {
            return false;
        }
    }
    if (failure) {
        error = std::string("cannot read folder '") + folder + "': " + failure.message();
        return false;
    }
    // Byte-wise name order gives the package a fixed entry order, whatever order the walk
    // produced.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // The reader compares names without case, so of two names that are equal once lowered, the
    // second could never be found; the lowered copies are sorted so equal ones sit side by side.
    std::vector<std::string> folded;
    for (const sLomar_PACKAGE_ITEM& item : items) {
        folded.push_back(item.name);
        std::transform(folded.back().begin(), folded.back().end(), folded.back().begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    std::sort(folded.begin(), folded.end());
    const auto clash = std::adjacent_find(folded.begin(), folded.end());
    // The message shows the lowered form of the clashing name.
    if (clash != folded.end()) {
        error = "two names differ only in case: '" + *clash + "'";
        return false;
    }
    return true;
}
