#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx/image.h"
#include "platform/d3dx/result.h"
#include "platform/render/constants.h"

namespace render {
class Device;
class Texture;
}  // namespace render

// Device textures made from image files held in memory.
namespace d3dx {

inline constexpr uint32_t kDefault = 0xFFFFFFFF;  // size from the file; full mip chain

// Filters for resizing and for building mip levels.
inline constexpr uint32_t kFilterNone = 1;
inline constexpr uint32_t kFilterPoint = 2;
inline constexpr uint32_t kFilterLinear = 3;
inline constexpr uint32_t kFilterTriangle = 4;
inline constexpr uint32_t kFilterBox = 5;

// Decodes a DDS, PNG, JPEG, TGA or BMP image and creates a texture from it.
// width, height: kDefault or 0 for the file's size (another size resamples level 0 with the
// image filter: point for kFilterNone and kFilterPoint, else box). mipLevels: kDefault or 0 for
// a full chain, else that many levels; levels the file (DDS) does not hold are built with the
// 2 x 2 box filter (for mipFilter kFilterNone too). format: Format::Unknown takes the file's
// format; a format the device does not offer is replaced by A8R8G8B8 (or X8R8G8B8 when the
// image has no alpha). colorKey: 0 for none, else texels of that ARGB colour become
// transparent black. *texture receives one reference.
Result CreateTextureFromFileInMemoryEx(render::Device* device, const void* data, size_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, Format format,
                                       render::Pool pool, uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                       render::Texture** texture, std::string* why);

// An empty texture; mipLevels kDefault or 0 for a full chain; format Format::Unknown takes the
// default, A8R8G8B8.
Result CreateTexture(render::Device* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                     Format format, render::Pool pool, render::Texture** texture);

}  // namespace d3dx
