#pragma once
#include <cstddef>
#include <cstdint>

// Standard CRC-32 (reflected, polynomial 0xEDB88320, register inverted before and after), the
// checksum of ZIP and PNG. Continues from `start`: 0 begins a new checksum, and passing the result
// of one call as the start of the next gives the CRC-32 of the concatenated bytes.
// Returns 0 for a null data pointer whatever the start; a length of 0 returns the start unchanged.
uint32_t Crc32(uint32_t start, const void* data, size_t length);
