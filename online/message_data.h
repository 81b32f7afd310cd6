#pragma once
#include <cstddef>
#include <cstdint>

#include "online/packet.h"
#include "online/result_codes.h"

// Payload of one message being built or read: values go in and out at the cursor,
// little-endian; a C string is its characters and one NUL.
class cMESSAGE_DATA {
public:
    cMESSAGE_DATA();

    void Reset() {
        Rewind();
        ClearLength();
    }
    void Rewind() { cursor = 0; }
    void ClearLength() { length = 0; }

    int32_t GetRoom() const { return static_cast<int32_t>(PACKET_MAX_PAYLOAD) - static_cast<int32_t>(cursor); }
    // Bytes between the cursor and the end of the data; negative when the cursor lies past it.
    int32_t GetLeft() const { return static_cast<int32_t>(length) - static_cast<int32_t>(cursor); }
    bool IsCursorValid() const { return cursor < PACKET_MAX_PAYLOAD; }
    uint32_t GetLength() const { return length; }
    uint32_t GetCursor() const { return cursor; }
    const uint8_t* GetBody() const { return body; }
    // Moves the cursor by n when it stays within 0..1008.
    bool Advance(int32_t n);

    // Puts append at the cursor; false, writing nothing, when the cursor is not valid or the room
    // is too small.
    bool PutU8(uint8_t value);
    bool PutU16(uint16_t value);
    bool PutU32(uint32_t value);
    bool PutString(const char* text);  // false for null
    bool PutBlock(const void* data, size_t size);

    // Gets read at the cursor; false, reading nothing, when the cursor is not valid or fewer bytes
    // are left.
    bool GetU8(uint8_t* value);
    bool GetU16(uint16_t* value);
    bool GetU32(uint32_t* value);
    bool GetBlock(void* data, size_t size);
    // The string at the cursor must end with its NUL within the data left; at most size - 1
    // characters and a NUL go to buffer; the cursor moves past the whole string. A size of 0
    // reads nothing and fails.
    bool GetString(char* buffer, size_t size);

    // Result codes: RESULT_INVALID_MESSAGE_DATA when a length exceeds 1008, else RESULT_OK.
    int FromPacket(const cPACKET& packet);
    // Fills the header (magic, flags 0, sequence, type, length, payload CRC) and the payload.
    int ToPacket(cPACKET& packet, uint8_t type, uint32_t sequence) const;

    // Overwrites the body so no secret outlives the message.
    void Wipe();

private:
    bool CanGet(size_t size) const;
    bool CanPut(size_t size) const;

    uint8_t body[PACKET_MAX_PAYLOAD];
    uint32_t length;  // bytes of data in the body
    uint32_t cursor;  // position in the body
};

// Payload builders: each resets data first; 0 on success, 1 when a put fails.
int BuildAckData(cMESSAGE_DATA& data, uint32_t sequence);
int BuildLoginData(cMESSAGE_DATA& data, const char* user, const char* password);
int BuildStringTripleData(cMESSAGE_DATA& data, const char* a, const char* b, const char* c);
// text null gives "nt".
int BuildValueFlagTextData(cMESSAGE_DATA& data, uint32_t value, uint8_t flag, const char* text);
