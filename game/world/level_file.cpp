// Level files (index form ".lvl" and name form) and the level's path slots.
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "game/world/byte_reader.h"
#include "game/world/level.h"
#include "platform/system/path.h"

namespace {

constexpr int MAX_FILE_NAME = 512;

// Three floats are read in x, y, z order, and reading stops at the first one that runs short.
bool ReadVector(cBYTE_READER& reader, cLomar_VECTOR3& v) {
    return reader.ReadFloat(v.x) && reader.ReadFloat(v.y) && reader.ReadFloat(v.z);
}

bool WriteVector(cLomar_FILE& file, const cLomar_VECTOR3& v) {
    const float xyz[3] = {v.x, v.y, v.z};
    // The vector is written as 12 raw bytes in x, y, z order, matching ReadVector.
    return file.WriteData(xyz, sizeof xyz);
}

bool ExistsOnDisk(const char* name) {
    std::string diskPath;
    struct stat info {};
    // True only when the name resolves to a data path and that path is a regular file.
    return platform::ResolveDataPath(name, diskPath) && stat(diskPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file: editor files (name form) from disk first, built-in levels from the package first.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
    // A name-form file found on disk is built unopened and then opened for reading; any other name
    // is opened by the constructor itself.
    const bool diskFirst = !IsIndexFormName(fileName) && ExistsOnDisk(fileName);
    cLomar_FILE file(fileName, diskFirst ? FILE_NONE : FILE_READ);
    if (diskFirst && !file.Open(FILE_READ)) return false;
    if (!file.IsOpen()) return false;
    const int length = file.GetLength();
    // An empty file counts as a successful read with no bytes; a negative length is a failure.
    if (length <= 0) return length == 0;
    bytes.resize(static_cast<size_t>(length));
    return file.ReadData(bytes.data(), length);
}

}  // namespace

bool IsIndexFormName(const char* fileName) {
    // Only the text after the last dot is compared, so "a.lvl.bak" and names with no dot are name
    // form.
    const char* dot = std::strrchr(fileName, '.');
    return dot != nullptr && strcasecmp(dot + 1, "lvl") == 0;
}

// ---- Paths ----

int cLEVEL::AllocatePath() {
    // The first empty slot is taken and given a new, empty path; -1 when every slot is in use.
    for (int slot = 0; slot < MAX_PATHS; ++slot) {
        if (paths[slot] == nullptr) {
            paths[slot] = std::make_unique<sPATH>();
            return slot;
        }
    }
    return -1;
}

void cLEVEL::FreePath(int slot) {
    // Slots outside 0..MAX_PATHS-1, -1 among them, are ignored.
    if (slot >= 0 && slot < MAX_PATHS) paths[slot].reset();
}

sPATH* cLEVEL::GetPath(int slot) { return slot >= 0 && slot < MAX_PATHS ? paths[slot].get() : nullptr; }

// ---- Reading ----

bool cLEVEL::LoadLevel(int levelNumber) {
    char name[32];
    // Level 7 becomes "levels\\007.lvl"; numbers above 999 take more digits.
    std::snprintf(name, sizeof name, "levels\\%03d.lvl", levelNumber);
    return LoadLevelFile(name);
}

bool cLEVEL::LoadLevelFile(const char* fileName) {
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(fileName, bytes);
    // The image is read even when the file read fails, with size 0, so the level is always
    // cleared; the result is false when either step fails.
    return ReadLevelImage(bytes.data(), read ? bytes.size() : 0, fileName) && read;
}

// One element record; false when the data runs short. A record whose type is unknown is dropped
// (badIndex tells an index-form record whose index lies outside the type table).
bool cLEVEL::ReadElementRecord(cBYTE_READER& reader, bool nameForm, bool& badIndex) {
    // The buffer is one byte longer than the name field and zeroed, so a name that fills the field
    // is still terminated.
    char name[ELEMENT_NAME_SIZE + 1] = {};
    int32_t typeIndex = -1;
    cLomar_VECTOR3 start, second;
    int32_t quarterTurns = 0, pathSlot = -1;
    // A record is the type (name field or int32 index), start and second vectors, quarter turns
    // and path slot, in that order.
    const bool typeRead = nameForm ? reader.Read(name, ELEMENT_NAME_SIZE) : reader.ReadInt32(typeIndex);
    if (!typeRead || !ReadVector(reader, start) || !ReadVector(reader, second) || !reader.ReadInt32(quarterTurns) ||
        !reader.ReadInt32(pathSlot)) {
        return false;
    }
    int index = -1;
    if (nameForm) {
        index = AddInstanceByName(name, start, second, quarterTurns);
    } else if (typeIndex >= 0 && uint32_t(typeIndex) < typeCount) {
        // An index-form record makes its type current before adding, so the current type is left
        // at the last record's type.
        currentType = typeIndex;
        index = AddInstance(start, quarterTurns);
    } else {
        badIndex = true;
    }
    if (index >= 0) {
        sELEMENT_INSTANCE& e = instances[index];
        // Only path followers keep the stored slot; ReadLevelImage later clears it when no path
        // was loaded there.
        e.pathSlot = e.type->FollowsPath() ? pathSlot : -1;
        e.secondPosition = second;
    }
    return true;
}

bool cLEVEL::ReadLevelImage(const uint8_t* data, size_t size, const char* fileName) {
    ClearInstances();
    FreeAllPaths();
    const bool nameForm = !IsIndexFormName(fileName);
    cBYTE_READER reader(data, size);
    bool complete = true, badIndex = false;
    int32_t elementCount = 0, pathCount = 0;
    complete = reader.ReadInt32(elementCount);
    // Reading stops at the first short record; dropped records of unknown type have still used up
    // their bytes, so the next record lines up.
    for (int32_t i = 0; complete && i < elementCount; ++i) complete = ReadElementRecord(reader, nameForm, badIndex);
    complete = complete && reader.ReadInt32(pathCount);
    for (int32_t i = 0; complete && i < pathCount; ++i) {
        int32_t slot = -1;
        auto path = std::make_unique<sPATH>();
        // A path is read even for an out-of-range slot and then discarded, so the following paths
        // stay aligned.
        complete = reader.ReadInt32(slot) && path->Read(reader);
        if (complete && slot >= 0 && slot < MAX_PATHS)
            paths[slot] = std::move(path);  // a repeated slot: the later path
    }
    for (uint32_t i = 0; i < instanceCount; ++i) {
        // Slots that point to no loaded path are cleared, whether the slot was never written or
        // was out of range.
        if (GetPath(instances[i].pathSlot) == nullptr) instances[i].pathSlot = -1;
    }
    if (badIndex) ErrorBox(__FILE__, __LINE__, "Level file '%s': records of unknown element types dropped", fileName);
    // A zero-size image, which is also what a failed file read passes, clears the level without
    // this message.
    if (!complete && size > 0) ErrorBox(__FILE__, __LINE__, "Level file '%s' ends inside a record", fileName);
    // Sectors and bonus totals are rebuilt even for a partial level, so whatever was read is
    // usable.
    BuildSectors();
    CountBonuses();
    return complete;
}

// ---- Writing ----

bool cLEVEL::WriteImage(cLomar_FILE& file, bool nameForm) {
    // The layout matches the reader: count, records, path count, then slot and path pairs.
    bool ok = file.WriteInt32(static_cast<int>(instanceCount));
    for (uint32_t i = 0; ok && i < instanceCount; ++i) {
        const sELEMENT_INSTANCE& e = instances[i];
        if (nameForm) {
            char name[ELEMENT_NAME_SIZE] = {};
            // The name is padded with zeros to the fixed field; a name of ELEMENT_NAME_SIZE
            // characters fills it with no terminator, which the reader's extra byte handles.
            std::memcpy(name, e.type->name, strnlen(e.type->name, ELEMENT_NAME_SIZE));
            ok = file.WriteData(name, ELEMENT_NAME_SIZE);
        } else {
            // The index form stores the type's position in the table, taken from the pointer
            // difference.
            ok = file.WriteInt32(static_cast<int>(e.type - types.get()));
        }
        ok = ok && WriteVector(file, e.startPosition) && WriteVector(file, e.secondPosition) &&
             file.WriteInt32(e.quarterTurns) && file.WriteInt32(e.pathSlot);
    }
    int pathCount = 0;
    for (const auto& path : paths) pathCount += path != nullptr ? 1 : 0;
    ok = ok && file.WriteInt32(pathCount);
    // Paths are written in ascending slot order after their count.
    for (int slot = 0; ok && slot < MAX_PATHS; ++slot) {
        if (paths[slot] != nullptr) ok = file.WriteInt32(slot) && paths[slot]->Write(file);
    }
    return ok;
}

bool cLEVEL::SaveLevelFile(const char* fileName) {
    char temporary[MAX_FILE_NAME];
    // A return value of MAX_FILE_NAME or more means the temporary name would be cut off.
    if (std::snprintf(temporary, sizeof temporary, "%s.tmp", fileName) >= MAX_FILE_NAME) return false;
    bool written = false;
    {
        // The inner block ends the file object's life before the rename.
        cLomar_FILE file(temporary, FILE_NONE);
        if (!file.Open(FILE_WRITE)) return false;
        written = WriteImage(file, !IsIndexFormName(fileName));
    }
    std::string from, to;
    // On any failure the temporary file is removed and the target file keeps its earlier contents.
    if (!written || !platform::ResolveDataPath(temporary, from) || !platform::ResolveDataPath(fileName, to) ||
        std::rename(from.c_str(), to.c_str()) != 0) {
        if (platform::ResolveDataPath(temporary, from)) std::remove(from.c_str());
        return false;
    }
    return true;
}
