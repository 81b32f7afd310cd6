/*
 * Loads one language's text library into a table of byte offsets and a UTF-16 text block, and
 * publishes the constructed manager through a file-level pointer that the destructor clears. Load
 * checks the identifier, then checks both counts against the file length before ReadBlocks
 * allocates anything. ReadBlocks reads the offsets straight into the table and decodes the block
 * two bytes per character. GetText checks each offset against the block before it hands out a
 * pointer into it.
 */
#include "foundation/base/text_manager.h"

#include "foundation/base/errors.h"
#include "foundation/base/file.h"

#include <cstring>

namespace {

cLomar_TEXT_MANAGER* instance = nullptr;

constexpr char kIdentifier[4] = {'m', 't', 'y', 's'};
constexpr int kHeaderSize = 12;  // identifier, N, S

bool HasIdentifier(cLomar_FILE& file) {
    char identifier[4];
    return file.ReadData(identifier, 4) && std::memcmp(identifier, kIdentifier, 4) == 0;
}

}  // namespace

cLomar_TEXT_MANAGER* cLomar_TEXT_MANAGER::GetInstance() { return instance; }

cLomar_TEXT_MANAGER::cLomar_TEXT_MANAGER(const char* fileName) {
    if (!FileExists(fileName)) FatalError("", 0, "cLomar_TEXT_MANAGER: file '%s' not found", fileName);
    Load(fileName);
    // The pointer is set after Load, so a load that returns early still registers a manager that
    // is empty or has a table without a block.
    instance = this;
}

cLomar_TEXT_MANAGER::~cLomar_TEXT_MANAGER() { instance = nullptr; }

void cLomar_TEXT_MANAGER::AllocateTable(uint32_t newCount) {
    count = newCount;
    offsets.reset(new int32_t[newCount]);
    for (uint32_t i = 0; i < newCount; ++i) offsets[i] = NO_TEXT;
    textBlock.reset();
    blockSize = 0;
}

void cLomar_TEXT_MANAGER::Load(const char* fileName) {
    cLomar_FILE file(fileName, FILE_READ);
    if (!HasIdentifier(file)) {
        file.Close();
        FatalError("", 0, "cLomar_TEXT_MANAGER: loading/comparing file identifier failed ('%s')", fileName);
    }
    int32_t textCount = 0;
    int32_t size = 0;
    if (!file.ReadInt32(textCount) || !file.ReadInt32(size)) return;  // quietly empty
    // Both counts must fit in what the file holds after its header.
    const int64_t bytesLeft = int64_t{file.GetLength()} - kHeaderSize;
    // 64-bit arithmetic keeps textCount * 4 + size from overflowing. Example: N 10 and S 100 need
    // 140 bytes after the 12-byte header, so the file must hold at least 152 bytes.
    if (textCount < 0 || size < 0 || int64_t{textCount} * 4 + size > bytesLeft) {
        ErrorBox("", 0, "cLomar_TEXT_MANAGER: counts do not fit the file ('%s')", fileName);
        return;
    }
    ReadBlocks(file, textCount, size);
}

void cLomar_TEXT_MANAGER::ReadBlocks(cLomar_FILE& file, int32_t textCount, int32_t size) {
    AllocateTable(static_cast<uint32_t>(textCount));
    // The earlier length check keeps textCount * 4 within int32. An early return here or below
    // leaves textBlock null, so GetText then returns null for every number.
    if (textCount > 0 && !file.ReadData(offsets.get(), textCount * 4)) return;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(size) + 1]);
    if (size > 0 && !file.ReadData(bytes.get(), size)) return;
    // Decoded as little-endian UTF-16; the extra zero cuts a text that runs off the block.
    const int32_t characters = size / 2;
    textBlock.reset(new char16_t[static_cast<size_t>(characters) + 1]);
    for (int32_t i = 0; i < characters; ++i) {
        // Low byte first: the bytes 0x41, 0x00 give u'A'.
        textBlock[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    textBlock[characters] = u'\0';
    blockSize = size;
}

const char16_t* cLomar_TEXT_MANAGER::GetText(int number) const {
    // A negative number becomes a large unsigned index and fails the count test.
    const uint32_t index = static_cast<uint32_t>(number);
    if (index >= count || !offsets) return nullptr;
    const int32_t offset = offsets[index];
    // offset / 2 turns the byte offset into a char16_t index; for example, offset 6 gives
    // textBlock + 3.
    if (offset == NO_TEXT || offset < 0 || offset >= blockSize || offset % 2 != 0 || !textBlock) return nullptr;
    return textBlock.get() + offset / 2;
}
