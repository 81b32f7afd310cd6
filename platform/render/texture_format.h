#pragma once
#include <cstdint>

#include "platform/render/types.h"

// Sizes and CPU decoding of the texture formats. Storage is rows of pixels, top row first, each
// row `pitch` bytes; compressed (DXT) formats store rows of 4x4 blocks.
namespace render {

bool IsTextureFormat(Format format);       // a format textures may be created in
bool IsRenderTargetFormat(Format format);  // R5G6B5, X8R8G8B8, A8R8G8B8
bool IsDepthFormat(Format format);
bool IsCompressedFormat(Format format);                // DXT1..DXT5
bool IsSignedFormat(Format format);                    // V8U8, L6V5U5, X8L8V8U8
uint32_t BytesPerPixel(Format format);                 // 0 for compressed and unknown formats
uint32_t RowPitch(Format format, uint32_t width);      // bytes of one row (of blocks)
uint32_t StorageRows(Format format, uint32_t height);  // rows (of blocks) a level stores
uint32_t LevelBytes(Format format, uint32_t width, uint32_t height);

// Decodes width x height pixels into ARGB words (row-major, top row first, `width` per row).
// P8 reads the palette (256 entries; null gives a grey ramp); signed formats are decoded by
// DecodeSigned instead (this gives 0 for them).
void DecodeToArgb(Format format, const uint8_t* source, uint32_t pitch, uint32_t width, uint32_t height, uint32_t* out,
                  const PaletteEntry* palette);

// Signed bump formats to four signed bytes per pixel: du, dv, luminance (0..127 for 0..1), 127.
void DecodeSigned(Format format, const uint8_t* source, uint32_t pitch, uint32_t width, uint32_t height, int8_t* out);

// One 4x4 block of DXT1..DXT5 (8 or 16 bytes) to 16 ARGB words, row by row.
void DecodeDxtBlock(Format format, const uint8_t* block, uint32_t out[16]);

}  // namespace render
