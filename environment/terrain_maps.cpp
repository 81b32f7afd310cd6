// Export and import of the colour, height and layer maps as uncompressed TGA images. The top
// image row is grid row 0; the files store their rows bottom-up.
#include <algorithm>
#include <cstring>
#include <vector>

#include "environment/terrain.h"
#include "foundation/base/bitmap.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

namespace {

// Size of the fixed TGA header that precedes any image ID field and the pixel rows.
constexpr int TGA_HEADER_BYTES = 18;
// Each tile's colour texture is 512 texels square, two texels per cell, so a tile covers 256
// cells.
constexpr int TILE_TEXELS = 512;

// Writes an uncompressed true-colour header (type 2) with no ID field or colour map, at 24 bits
// per pixel. Width and height are stored little-endian in bytes 12..15, and the zero descriptor
// byte marks a bottom-up origin.
bool WriteHeader(cLomar_FILE& file, int width, int height) {
    uint8_t header[TGA_HEADER_BYTES] = {};
    header[2] = 2;
    header[12] = uint8_t(width), header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height), header[15] = uint8_t(height >> 8);
    header[16] = 24;
    return file.WriteData(header, TGA_HEADER_BYTES);
}

// A bitmap of an existing file, or null (an image the loader refuses comes back empty).
std::unique_ptr<cLomar_BITMAP> LoadImage(const char* path) {
    // A missing file or null path yields null without touching the bitmap loader.
    if (!path || !FileExists(path)) return nullptr;
    return std::make_unique<cLomar_BITMAP>(path);
}

}  // namespace

// Writes the tile colour textures as one 24-bit TGA at two texels per cell. A grid 300 cells wide
// gives 600 pixels.
bool cTavik_TERRAIN::ExportColorMap(const char* path) {
    if (!IsBuilt() || !path) return false;
    const int width = 2 * params.width, height = 2 * params.depth;
    // TGA stores each dimension in 16 bits, so larger maps are refused before the file is created.
    if (width > 0xFFFF || height > 0xFFFF) return false;
    cLomar_FILE file(path, FILE_WRITE);
    if (!file.IsOpen() || !WriteHeader(file, width, height)) return false;
    std::vector<uint8_t> line(size_t(width) * 3);
    bool ok = true;
    // Rows are written from the last texel row to the first because the file stores them
    // bottom-up. The loop stops after the first failed write.
    for (int v = height - 1; v >= 0 && ok; --v) {
        std::fill(line.begin(), line.end(), 0);  // texels without a tile, or of an unlockable one: black
        // Texel rows past the last tile row skip every column and leave the line black.
        for (int column = 0; column < tilesAcross && v / TILE_TEXELS < tilesDeep; ++column) {
            sTavik_TEXTURE_LOCK lock{};
            if (!engine->LockTexture(tileColorTextures[size_t(column + v / TILE_TEXELS * tilesAcross)], &lock))
                continue;
            const uint8_t* texel = static_cast<const uint8_t*>(lock.bits) + (v % TILE_TEXELS) * lock.pitch;
            // Each 4-byte texel gives up its first three bytes to the pixel and drops the fourth.
            for (int u = 0; u < TILE_TEXELS && column * TILE_TEXELS + u < width; ++u)
                std::memcpy(&line[size_t(column * TILE_TEXELS + u) * 3], texel + u * 4, 3);
            engine->UnlockTexture();
        }
        ok = file.WriteData(line.data(), int(line.size()));
    }
    file.Close();
    // A failed write returns false but leaves a partial file behind.
    return ok;
}

// Checks the header (uncompressed 24-bit) and the length before anything changes.
bool cTavik_TERRAIN::ImportColorMap(const char* path) {
    if (!IsBuilt() || !path || !FileExists(path)) return false;
    cLomar_FILE file(path, FILE_READ);
    uint8_t header[TGA_HEADER_BYTES];
    if (!file.IsOpen() || file.GetLength() < TGA_HEADER_BYTES || !file.ReadData(header, TGA_HEADER_BYTES)) return false;
    // Dimensions are read little-endian from bytes 12..15, the same layout WriteHeader produces.
    const int fileWidth = header[12] | header[13] << 8, fileHeight = header[14] | header[15] << 8;
    const size_t rowBytes = size_t(fileWidth) * 3;
    // Besides the type, colour-map and depth bytes, the file must be long enough for the header,
    // the ID field of header[0] bytes, and every stored row. Truncated files are therefore
    // rejected before any texture is locked.
    if (header[2] != 2 || header[1] != 0 || header[16] != 24 || fileWidth == 0 || fileHeight == 0 ||
        size_t(file.GetLength()) < TGA_HEADER_BYTES + size_t(header[0]) + rowBytes * size_t(fileHeight))
        return false;
    // One extra byte keeps the buffer non-empty when there is no ID field.
    std::vector<uint8_t> skip(header[0] + 1);
    if (header[0] != 0 && !file.ReadData(skip.data(), header[0])) return false;
    // The file is clipped to the terrain's texel size, and any extra columns or rows are ignored.
    const int width = std::min(fileWidth, 2 * params.width), height = std::min(fileHeight, 2 * params.depth);
    std::vector<uint8_t> rows(rowBytes * size_t(height));  // the first `height` stored rows
    if (!file.ReadData(rows.data(), int(rows.size()))) return false;
    for (int row = 0; row * TILE_TEXELS < height && row < tilesDeep; ++row) {
        for (int column = 0; column * TILE_TEXELS < width && column < tilesAcross; ++column) {
            sTavik_TEXTURE_LOCK lock{};
            if (!engine->LockTexture(tileColorTextures[size_t(column + row * tilesAcross)], &lock)) continue;
            for (int v = row * TILE_TEXELS; v < std::min(height, (row + 1) * TILE_TEXELS); ++v) {
                // Stored rows run bottom-up, so grid row v reads stored row height - 1 - v. With
                // fileHeight 1024 and height 512, stored rows 0..511 are read and grid row 0 takes
                // stored row 511.
                const uint8_t* source = &rows[size_t(height - 1 - v) * rowBytes];
                uint8_t* texel = static_cast<uint8_t*>(lock.bits) + (v % TILE_TEXELS) * lock.pitch;
                for (int u = column * TILE_TEXELS; u < std::min(width, (column + 1) * TILE_TEXELS); ++u) {
                    uint8_t* out = texel + (u % TILE_TEXELS) * 4;
                    std::memcpy(out, source + size_t(u) * 3, 3);
                    // Three bytes come from the file, and the fourth byte of every written texel
                    // is set to 0.
                    out[3] = 0;
                }
            }
            engine->UnlockTexture();
        }
    }
    // Tiles that cannot be locked are skipped and keep their old texels, yet the import still
    // reports success.
    return true;
}

bool cTavik_TERRAIN::ExportHeightMap(const char* path) {
    if (!IsBuilt() || !path) return false;
    // Starting values for the minimum and maximum height before the scan over all cells.
    float low = 1000000.0f, high = -1000000.0f;
    const size_t count = size_t(verticesAcross) * size_t(verticesDeep);
    for (size_t i = 0; i < count; ++i) low = std::min(low, cells[i].height), high = std::max(high, cells[i].height);
    cLomar_FILE file(path, FILE_WRITE);
    if (!file.IsOpen() || !WriteHeader(file, verticesAcross, verticesDeep)) return false;
    std::vector<uint8_t> line(size_t(verticesAcross) * 3);
    bool ok = true;
    for (int z = verticesDeep - 1; z >= 0 && ok; --z) {
        for (int x = 0; x < verticesAcross; ++x) {
            // Heights are normalised over the map's own range. With low -10 and high 90, a height
            // of 40 writes 127. A flat map writes 0 everywhere.
            const uint8_t grey = high > low ? uint8_t((GetCellHeight(x, z) - low) / (high - low) * 255.0f) : 0;
            std::fill_n(&line[size_t(x) * 3], 3, grey);
        }
        ok = file.WriteData(line.data(), int(line.size()));
    }
    file.Close();
    return ok;
}

bool cTavik_TERRAIN::ImportHeightMap(const char* path) {
    if (!IsBuilt()) return false;
    std::unique_ptr<cLomar_BITMAP> image = LoadImage(path);
    // Only 24-bit RGB images are taken; other formats return false with no message.
    if (!image || image->GetFormat() != BITMAP_FORMAT_RGB) return false;
    // Only the overlap of image and grid is written, and cells beyond the image keep their
    // heights.
    for (int z = 0; z < std::min(image->GetHeight(), verticesDeep); ++z)
        for (int x = 0; x < std::min(image->GetWidth(), verticesAcross); ++x)
            GetCell(x, z)->height = float(image->GetPixel(x, z)[0]) * 4.0f - 500.0f;
    // Heights feed the horizons and ambient shade, the height bounds and the cached module
    // vertices, so all three are rebuilt after the change.
    ComputeHorizons();
    ComputeHeightBounds();
    ResetModuleCache();
    return true;
}

// Writes one 32-bit pixel per cell holding the four bytes that start at the cell's weight0.
bool cTavik_TERRAIN::ExportLayerMap(const char* path) {
    if (!IsBuilt() || !path) return false;
    cLomar_BITMAP image(verticesAcross, verticesDeep, BITMAP_FORMAT_ARGB);
    for (int z = 0; z < verticesDeep; ++z)
        for (int x = 0; x < verticesAcross; ++x) std::memcpy(image.GetPixel(x, z), &GetCell(x, z)->weight0, 4);
    return image.SaveTGA(path);
}

bool cTavik_TERRAIN::ImportLayerMap(const char* path) {
    if (!IsBuilt()) return false;
    std::unique_ptr<cLomar_BITMAP> image = LoadImage(path);
    if (!image) return false;
    // A missing or unloadable file returns false quietly. A loaded image in the wrong format also
    // raises an error box.
    if (image->GetFormat() != BITMAP_FORMAT_ARGB) {
        ErrorBox("", 0, "Wrong format");
        return false;
    }
    // Only the overlap of image and grid is copied, four bytes per cell starting at weight0.
    for (int z = 0; z < std::min(image->GetHeight(), verticesDeep); ++z)
        for (int x = 0; x < std::min(image->GetWidth(), verticesAcross); ++x)
            std::memcpy(&GetCell(x, z)->weight0, image->GetPixel(x, z), 4);
    ResetModuleCache();  // the cached vertices carry these bytes
    return true;
}
