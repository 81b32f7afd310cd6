#pragma once
#include <cstdint>
#include <memory>

class cLomar_FILE;

// The user-visible texts of one language, from a text library "text%02d.lib":
//   "mtys", N (int32), S (int32), N int32 byte offsets into the text block (0x0000FFFF: no text),
//   then the S-byte text block of zero-terminated UTF-16LE texts.
// The latest constructed manager is the global instance.
class cLomar_TEXT_MANAGER {
public:
    static constexpr int32_t NO_TEXT = 0xFFFF;  // offset table entry of a number without text

    // A missing file or a wrong identifier is fatal. A file that ends before its two counts, or
    // whose counts do not fit in it, gives an empty manager (after an error box).
    explicit cLomar_TEXT_MANAGER(const char* fileName);
    ~cLomar_TEXT_MANAGER();
    cLomar_TEXT_MANAGER(const cLomar_TEXT_MANAGER&) = delete;
    cLomar_TEXT_MANAGER& operator=(const cLomar_TEXT_MANAGER&) = delete;

    // The most recently constructed manager; null once it is destroyed.
    static cLomar_TEXT_MANAGER* GetInstance();

    // count entries, every one NO_TEXT; the text block becomes empty.
    void AllocateTable(uint32_t count);

    // Zero-terminated UTF-16 text of the number (taken as unsigned), owned by the manager; null
    // for a number out of range, without text, or whose offset lies outside the text block or
    // is odd. A text that runs to the block's end without a zero ends there.
    const char16_t* GetText(int number) const;
    uint32_t GetCount() const { return count; }

private:
    void Load(const char* fileName);
    void ReadBlocks(cLomar_FILE& file, int32_t textCount, int32_t size);

    std::unique_ptr<int32_t[]> offsets;  // count entries: byte offsets or NO_TEXT
    uint32_t count = 0;
    std::unique_ptr<char16_t[]> textBlock;  // blockSize / 2 characters and one more zero
    int32_t blockSize = 0;                  // bytes
};
