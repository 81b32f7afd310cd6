/*
 * Unit tests for cMESSAGE_DATA, a little-endian body writer and reader with a 1008-byte capacity,
 * plus the message builders, the result-code text table and sTIME_STAMP formatting. The limit
 * tables first fill the body with one filler block and then try a single put or get. They check
 * acceptance and require the cursor, length and room to agree. Each edge case is pinned in two
 * forms: an exact fit at the capacity, and one byte over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/message_data.h"
#include "online/result_codes.h"
#include "online/time_stamp.h"

namespace {

// One put or get of a kind at a given fill level of the body.
struct sLimitCase {
    const char* name;
    uint32_t filled;  // bytes put before the tried put
    char kind;        // '1' U8, '2' U16, '4' U32, 's' string "abc", 'b' 8-byte block
    bool accepted;
    // Expected cursor after the try; the test also requires the length to equal it and the room to
    // be 1008 minus it, so a refused put must leave both at filled.
    uint32_t cursorAfter;
};

// Maps a table letter to its put; any letter not listed, including 'b', puts the 8 zero bytes.
bool PutKind(cMESSAGE_DATA& data, char kind) {
    const uint8_t block[8] = {};
    switch (kind) {
    case '1':
        return data.PutU8(1);
    case '2':
        return data.PutU16(2);
    case '4':
        return data.PutU32(4);
    case 's':
        return data.PutString("abc");
    default:
        return data.PutBlock(block, sizeof block);
    }
}

TEST(MessageData, PutLimitsTable) {
    // Each pair is an exact fit followed by one byte over. A U32 put at 1004 ends at 1008, but at
    // 1005 it would need 1009. "abc" needs 4 bytes with its NUL, so it fits at 1004 and not at
    // 1005.
    const sLimitCase cases[] = {
        {"u32 fits exactly", 1004, '4', true, 1008},    {"u32 one byte short", 1005, '4', false, 1005},
        {"u8 last byte", 1007, '1', true, 1008},        {"u8 into a full body", 1008, '1', false, 1008},
        {"u16 fits exactly", 1006, '2', true, 1008},    {"u16 one byte short", 1007, '2', false, 1007},
        {"string with its NUL", 1004, 's', true, 1008}, {"string without room for NUL", 1005, 's', false, 1005},
        {"block fits", 1000, 'b', true, 1008},          {"block too big", 1001, 'b', false, 1001},
    };
    for (const sLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        cMESSAGE_DATA data;
        std::string filler(c.filled, 'x');
        // The filler goes in as one block, so the cursor starts exactly at filled.
        ASSERT_TRUE(data.PutBlock(filler.data(), filler.size()));
        EXPECT_EQ(PutKind(data, c.kind), c.accepted);
        EXPECT_EQ(data.GetCursor(), c.cursorAfter);
        EXPECT_EQ(data.GetLength(), c.cursorAfter);
        // GetRoom is signed, and a full body gives 0.
        EXPECT_EQ(data.GetRoom(), static_cast<int32_t>(1008 - c.cursorAfter));
    }
}

TEST(MessageData, FullPayloadRoundTripsThroughAPacket) {
    cMESSAGE_DATA data;
    uint8_t bytes[1008];
    for (int i = 0; i < 1008; ++i) {
        // i * 7 truncated to a byte gives a varied pattern, so a shifted or lost byte would show
        // in the CRC and the memcmp.
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(data.PutBlock(bytes, sizeof bytes));
    EXPECT_EQ(data.GetRoom(), 0);
    EXPECT_FALSE(data.PutU8(0));
    cPACKET packet{};
    ASSERT_EQ(data.ToPacket(packet, MSG_HS_REPLY, 9), RESULT_OK);
    EXPECT_EQ(packet.GetPayloadLength(), 1008);
    // The header CRC must match PayloadCrc over the same 1008 bytes.
    EXPECT_EQ(uint32_t{packet.header.crc}, PayloadCrc(bytes, sizeof bytes));
    cMESSAGE_DATA read;
    ASSERT_EQ(read.FromPacket(packet), RESULT_OK);
    uint8_t back[1008];
    ASSERT_TRUE(read.GetBlock(back, sizeof back));
    EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
    // Once all 1008 bytes are read, any further get fails.
    EXPECT_FALSE(read.GetU8(back));
    // A header length one past the capacity makes FromPacket refuse the packet.
    packet.header.length = 1009;
    EXPECT_EQ(read.FromPacket(packet), RESULT_INVALID_MESSAGE_DATA);
}

TEST(MessageData, ValuesAreLittleEndianAndGetsStopAtTheLength) {
    cMESSAGE_DATA data;
    // The empty string still writes its NUL, so the body is 4 + 2 + 1 + 1 = 8 bytes, lowest byte
    // of each value first.
    ASSERT_TRUE(data.PutU32(0x04030201u) && data.PutU16(0x0605) && data.PutU8(7) && data.PutString(""));
    const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 0};
    ASSERT_EQ(data.GetLength(), sizeof expected);
    EXPECT_EQ(std::memcmp(data.GetBody(), expected, sizeof expected), 0);
    data.Rewind();
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    EXPECT_TRUE(data.GetU32(&u32) && data.GetU16(&u16) && data.GetU8(&u8));
    EXPECT_EQ(u32, 0x04030201u);
    EXPECT_EQ(u16, 0x0605);
    EXPECT_EQ(u8, 7);
    EXPECT_TRUE(data.GetU8(&u8));
    EXPECT_FALSE(data.GetU8(&u8));  // past the length, though the body goes on
}

TEST(MessageData, GetStringCases) {
    // A string cut to its buffer still consumes the source through its NUL: with "abcdef\0z" and 4
    // bytes the buffer gets "abc", and the cursor moves to 7. Failed reads leave both the cursor
    // and the buffer as they were.
    struct sCase {
        const char* name;
        std::string bytes;  // the data
        int32_t advance;    // cursor moved before reading
        size_t size;        // buffer size
        bool read;
        const char* text;
        uint32_t cursorAfter;
    } const cases[] = {
        {"whole string", std::string("abc\0", 4), 0, 16, true, "abc", 4},
        {"cut to the buffer", std::string("abcdef\0z", 8), 0, 4, true, "abc", 7},
        {"empty string", std::string("\0", 1), 0, 4, true, "", 1},
        {"no NUL in the data", "abc", 0, 16, false, "?", 0},
        {"size 0", std::string("abc\0", 4), 0, 0, false, "?", 0},
        {"cursor past the length", std::string("abc\0", 4), 6, 16, false, "?", 6},
        {"cursor at the length", std::string("abc\0", 4), 4, 16, false, "?", 4},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cMESSAGE_DATA data;
        ASSERT_TRUE(data.PutBlock(c.bytes.data(), c.bytes.size()));
        data.Rewind();
        // Advance is relative and may move past the length, which is how the last two cases put
        // the cursor at or beyond the data.
        ASSERT_TRUE(data.Advance(c.advance));
        // The buffer starts as "?" so an untouched buffer stays visible after a failed read.
        char buffer[16] = "?";
        EXPECT_EQ(data.GetString(buffer, c.size), c.read);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(data.GetCursor(), c.cursorAfter);
    }
}

TEST(MessageData, AdvanceStaysInsideTheBody) {
    cMESSAGE_DATA data;
    // The cursor may move to 1008, one past the last byte, but not below 0 or beyond 1008. At 1008
    // it counts as invalid, and even an empty PutBlock is refused there.
    EXPECT_FALSE(data.Advance(-1));
    EXPECT_TRUE(data.Advance(1008));
    EXPECT_FALSE(data.IsCursorValid());
    EXPECT_FALSE(data.Advance(1));
    EXPECT_FALSE(data.PutBlock("", 0));  // no put at an invalid cursor
    EXPECT_TRUE(data.Advance(-1008));
    EXPECT_TRUE(data.IsCursorValid());
}

TEST(MessageData, Builders) {
    cMESSAGE_DATA data;
    // Each builder returns 0 on success and 1 when a field is null or too long for the body; both
    // names keep their NULs.
    EXPECT_EQ(BuildLoginData(data, "al", "pw"), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetBody()), data.GetLength()), std::string("al\0pw\0", 6));
    // The value goes out little-endian, then the flag byte, and a null text comes out as "nt" with
    // its NUL.
    EXPECT_EQ(BuildValueFlagTextData(data, 0x01020304u, 9, nullptr), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetBody()), data.GetLength()),
              std::string("\x04\x03\x02\x01\x09nt\0", 8));
    // 1 + 0 + 1 characters plus three NULs gives 5 bytes.
    EXPECT_EQ(BuildStringTripleData(data, "a", "", "c"), 0);
    EXPECT_EQ(data.GetLength(), 5u);
    // An ack body is the 4-byte value alone.
    EXPECT_EQ(BuildAckData(data, 7), 0);
    EXPECT_EQ(data.GetLength(), 4u);
    // 1100 characters cannot fit in the 1008-byte body.
    const std::string tooLong(1100, 'x');
    EXPECT_EQ(BuildLoginData(data, tooLong.c_str(), "pw"), 1);
    EXPECT_EQ(BuildLoginData(data, "al", nullptr), 1);
}

TEST(ResultText, TableForEveryCode) {
    const char* const expected[] = {
        "OK",
        "Failed",
        "Invalid message",
        "Invalid identifier",
        "Invalid size",
        "unknown return code",
        "Timeout",
        "Invalid adress",
        "Connection failed",
        "Socket already in use",
        "Socket creation failed",
        "Username already taken",
        "Email already taken",
        "unknown return code",
        "Invalid message data",
        "Invalid username",
        "Invalid password",
        "Account locked by administration",
        "User already online",
        "Too many user online",
        "unknown return code",
        "unknown return code",
    };
    // Codes 0 to 21 in order; 5, 13, 20 and 21 have no text of their own, and neither do negative
    // codes.
    for (int code = 0; code <= 21; ++code) {
        EXPECT_STREQ(ResultText(code), expected[code]) << code;
    }
    EXPECT_STREQ(ResultText(-1), "unknown return code");
}

TEST(TimeStamp, FormatAndClock) {
    // minuteOfDay 9 * 60 + 5 = 545 prints as 09:05, and with seconds 2 the time reads 09:05:02.
    sTIME_STAMP stamp{2, 9 * 60 + 5, 5, 7, 3, 2003};
    char text[32];
    stamp.Format(text, sizeof text);
    EXPECT_STREQ(text, "[07.03.2003 09:05:02]");
    char small[8];
    // Format cuts to the buffer: 8 bytes hold seven characters and the NUL.
    stamp.Format(small, sizeof small);
    EXPECT_STREQ(small, "[07.03.");
    // The current clock is read here, so only ranges can be checked.
    stamp.FromSystemTime();
    EXPECT_GE(stamp.year, 2024);
    EXPECT_GE(stamp.month, 1);
    EXPECT_LE(stamp.month, 12);
    EXPECT_LT(stamp.minuteOfDay, 24 * 60);
}

}  // namespace
