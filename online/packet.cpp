/*
 * Size, CRC and header checks for the packet layout declared in the header.
 */
#include "online/packet.h"

#include <algorithm>

#include "foundation/base/crc32.h"

// Example: a header that claims 2000 bytes still gives 16 + 1008 = 1024, the size of the whole
// struct.
size_t cPACKET::GetWireSize() const { return PACKET_HEADER_SIZE + std::min<size_t>(header.length, PACKET_MAX_PAYLOAD); }

uint32_t PayloadCrc(const void* payload, size_t length) { return Crc32(PACKET_CRC_START, payload, length); }

bool IsHeaderValid(const sPACKET_HEADER& header) {
    return header.magic == PACKET_MAGIC && header.length >= 1 && header.length <= PACKET_MAX_PAYLOAD;
}
