/*
 * Parses the animation-list layout into cTavik_ANIMATION_LIST. Read loads the whole file into
 * memory and hands it to ReadImage, which walks it with cByteReader through ReadAnimation and
 * ReadTrack. Every read checks the bytes left first, and an animation is kept only once all of its
 * tracks have been read.
 */
#include "graphics/engine/animation_list.h"

#include <cstring>
#include <memory>

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

namespace {

// Bounds-checked little-endian reading of a file image.
class cByteReader {
public:
    cByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool ReadCount(int32_t* value) {
        // The check is written as a subtraction so that a reader at the end cannot wrap; offset
        // never passes size.
        if (size - offset < 4) {
            return false;
        }
        const uint8_t* p = data + offset;
        *value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        offset += 4;
        // The four bytes are consumed even when the value is negative, and false then stops the
        // caller just as a short file does.
        return *value >= 0;
    }
    // count elements of elementSize bytes, when that many bytes are left.
    const uint8_t* Take(int32_t count, size_t elementSize) {
        // Dividing the bytes left, instead of multiplying by count, keeps a huge count from
        // overflowing: 1000 bytes left hold 12 keys of 80 bytes, so a count of 13 or more returns
        // null.
        if (size_t(count) > (size - offset) / elementSize) {
            return nullptr;
        }
        const uint8_t* start = data + offset;
        offset += size_t(count) * elementSize;
        return start;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

bool ReadTrack(cByteReader& reader, sTavik_ANIMATION_TRACK* track) {
    int32_t keyCount = 0;
    const uint8_t* keys = nullptr;
    if (!reader.ReadCount(&keyCount) || !(keys = reader.Take(keyCount, sizeof(sTavik_ANIMATION_KEY)))) {
        return false;
    }
    track->keys.resize(size_t(keyCount));
    if (keyCount > 0) {
        // Keys are copied byte for byte, so in memory they keep the file's layout exactly.
        std::memcpy(track->keys.data(), keys, size_t(keyCount) * sizeof(sTavik_ANIMATION_KEY));
    }
    return true;
}

bool ReadAnimation(cByteReader& reader, sTavik_ANIMATION* animation) {
    int32_t nameLength = 0;
    const uint8_t* name = nullptr;
    if (!reader.ReadCount(&nameLength) || !(name = reader.Take(nameLength, 1))) {
        return false;
    }
    animation->name.assign(reinterpret_cast<const char*>(name),
                           strnlen(reinterpret_cast<const char*>(name), size_t(nameLength)));
    int32_t trackCount = 0;
    if (!reader.ReadCount(&trackCount)) {
        return false;
    }
    for (int32_t i = 0; i < trackCount; ++i) {
        sTavik_ANIMATION_TRACK track;
        if (!ReadTrack(reader, &track)) {
            return false;
        }
        animation->tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace

bool cTavik_ANIMATION_LIST::Read(const char* path) {
    cLomar_FILE file(path, FILE_READ);
    if (!file.IsOpen()) {
        return false;
    }
    const int length = file.GetLength();
    // At least one byte is allocated so that a zero or negative length still gets a buffer. Those
    // cases, and a failed read, leave an empty list and still return true.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size_t(length > 0 ? length : 1)]);
    if (length <= 0 || !file.ReadData(image.get(), length)) {
        animations.clear();
        return true;
    }
    return ReadImage(image.get(), size_t(length), path);
}

bool cTavik_ANIMATION_LIST::ReadImage(const uint8_t* data, size_t size, const char* name) {
    animations.clear();
    cByteReader reader(data, size);
    int32_t count = 0;
    bool complete = reader.ReadCount(&count);
    for (int32_t i = 0; complete && i < count; ++i) {
        sTavik_ANIMATION animation;
        complete = ReadAnimation(reader, &animation);
        if (complete) {
            animations.push_back(std::move(animation));
        }
    }
    if (!complete) {
        ErrorBox(__FILE__, __LINE__, "Animation file '%s' is damaged after %d animations", name, Count());
    }
    return true;
}

const sTavik_ANIMATION* cTavik_ANIMATION_LIST::Get(int index) const {
    return index >= 0 && index < Count() ? &animations[size_t(index)] : nullptr;
}
