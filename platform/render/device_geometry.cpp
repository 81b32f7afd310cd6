// The device's geometry, vertex shader and resource calls.
#include <algorithm>
#include <cstring>

#include "platform/render/device.h"
#include "platform/render/texture_format.h"
#include "platform/render/vertex_format.h"
#include "platform/render/vs_code.h"

namespace render {

namespace {

// CreateTexture rejects a width or height above this, before any level sizes are worked out.
constexpr uint32_t kMaxTextureSize = 4096;

// Takes the new reference before dropping the old one, so rebinding the object already in the slot
// never lets its count reach zero between the two calls.
template <typename T>
void Rebind(T** slot, T* value) {
    if (value != nullptr) value->AddRef();
    if (*slot != nullptr) (*slot)->Release();
    *slot = value;
}

// These are the only pools the create calls accept; any other value gives kErrInvalidCall.
bool ValidPool(Pool pool) { return pool == Pool::Default || pool == Pool::Managed || pool == Pool::SystemMem; }

// Halves both sides, each clamped at 1, until both are 1, counting the sizes on the way. For
// example, 8x2 goes to 4x1, 2x1, then 1x1, which is 4 levels.
uint32_t FullChainLevels(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    while ((width | height) > 1) {
        width = std::max(1u, width / 2), height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

// True when `count` vertices from `first` (each `size` bytes from `offset` within a stride)
// fit inside a buffer of `length` bytes.
// (first + count - 1) * stride + offset + size <= length, without the product overflowing.
bool VerticesFit(uint64_t first, uint64_t count, uint64_t stride, uint64_t offset, uint64_t size, uint64_t length) {
    // An empty range reads nothing, so it fits any buffer, even an empty one.
    if (count == 0) return true;
    // This also keeps `length - offset - size` below from going negative.
    if (offset + size > length) return false;
    // Compares the last vertex index with how many whole strides fit before the element's end. For
    // example, length 100, offset 4, size 12 and stride 16 give (100-16)/16 = 5, so vertices 0..5
    // fit (the last ends at byte 96). Stride 0 reads the same bytes for every vertex.
    return stride == 0 || first + count - 1 <= (length - offset - size) / stride;
}

}  // namespace

// ---- Streams and shaders ----

Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    // The stride is not checked here; ValidateDraw checks it against the vertex layout when a draw
    // uses the stream.
    if (stream >= kMaxStreams || (buffer != nullptr && buffer->device() != this)) return kErrInvalidCall;
    Rebind(&state_.streams[stream].buffer, buffer);
    state_.streams[stream].stride = stride;
    return kOk;
}

Result Device::GetStreamSource(uint32_t stream, VertexBuffer** buffer, uint32_t* stride) {
    if (stream >= kMaxStreams || buffer == nullptr || stride == nullptr) return kErrInvalidCall;
    *buffer = state_.streams[stream].buffer;
    // The caller receives its own reference and must release it.
    if (*buffer != nullptr) (*buffer)->AddRef();
    *stride = state_.streams[stream].stride;
    return kOk;
}

Result Device::SetIndices(IndexBuffer* indices, uint32_t baseVertexIndex) {
    // Null unbinds. The base index is added to minIndex when ValidateDraw checks buffered indexed
    // draws.
    if (indices != nullptr && indices->device() != this) return kErrInvalidCall;
    Rebind(&state_.indices, indices);
    state_.baseVertexIndex = baseVertexIndex;
    return kOk;
}

const Device::VertexShader* Device::FindVertexShader(uint32_t handle) const {
    // Handles are odd, and handle / 2 is the slot, so handle 5 is slot 2. A deleted slot stays in
    // the vector with live false, so its handle is refused.
    if (!IsShaderHandle(handle) || handle / 2 >= shaders_.size() || !shaders_[handle / 2].live) return nullptr;
    return &shaders_[handle / 2];
}

Result Device::SetVertexShader(uint32_t handle) {
    const VertexShader* shader = IsShaderHandle(handle) ? FindVertexShader(handle) : nullptr;
    // The same vertex format again changes nothing (a shader may still have constants to load).
    if (handle == state_.vertexShader && !IsShaderHandle(handle) && handle != 0) return kOk;
    // A shader handle must name a live slot; any other value must be a vertex format with a
    // non-zero size.
    if (IsShaderHandle(handle) ? shader == nullptr : VertexFormatSize(handle) == 0) return kErrInvalidCall;
    state_.vertexShader = handle;
    if (shader != nullptr)  // the declaration's constants load as the shader is set
        for (const VsConstantLoad& load : shader->declaration.constants) state_.constants[load.reg] = load.value;
    // Bumps the state version, so a backend rebuilds what it kept for the last draw.
    Touch();
    return kOk;
}

Result Device::GetVertexShader(uint32_t* handle) const {
    if (handle == nullptr) return kErrInvalidCall;
    *handle = state_.vertexShader;
    return kOk;
}

Result Device::CreateVertexShader(const uint32_t* declaration, uint32_t declarationTokens, const uint32_t* function,
                                  uint32_t functionTokens, uint32_t* handle, uint32_t usage) {
    // A null function is refused, so declaration-only shaders on the fixed pipeline never get a
    // handle. The parse error text is dropped.
    if (declaration == nullptr || function == nullptr || handle == nullptr) return kErrInvalidCall;
    VertexShader shader;
    std::string error;
    if (!ParseVsDeclaration({declaration, declarationTokens}, &shader.declaration, &error) ||
        !DecodeVsProgram({function, functionTokens}, &shader.program, &error))
        return kErrInvalidCall;
    shader.usage = usage;
    shader.live = true;
    // Reuses the first deleted slot before growing the vector. For example, with slots live, dead,
    // live, the new shader takes slot 1 and handle 3.
    auto free = std::find_if(shaders_.begin(), shaders_.end(), [](const VertexShader& s) { return !s.live; });
    const size_t index = free - shaders_.begin();
    if (free == shaders_.end())
        shaders_.push_back(std::move(shader));
    else
        *free = std::move(shader);
    *handle = uint32_t(index * 2 + 1);
    // The slot is filled first, so the backend can look the shader up while compiling it.
    OnVertexShaderCreated(*handle);
    return kOk;
}

Result Device::DeleteVertexShader(uint32_t handle) {
    if (FindVertexShader(handle) == nullptr) return kErrInvalidCall;
    // The backend is told while the slot is still live, so it can still find the shader.
    OnVertexShaderDeleted(handle);
    shaders_[handle / 2] = VertexShader{};
    // Deleting the current shader leaves handle 0 set.
    if (state_.vertexShader == handle) state_.vertexShader = 0;
    Touch();
    return kOk;
}

Result Device::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    // Writing `count > max - reg` rather than `reg + count > max` keeps the test from overflowing.
    // A count of 0 copies nothing but still bumps the version.
    if (data == nullptr || reg >= kMaxShaderConstants || count > kMaxShaderConstants - reg) return kErrInvalidCall;
    // Each register is 16 bytes (one vec4), so the copy length is count * 16.
    std::memcpy(state_.constants[reg].data(), data, size_t(count) * 16);
    Touch();
    return kOk;
}

Result Device::GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) const {
    // This uses the same bounds as the setter.
    if (data == nullptr || reg >= kMaxShaderConstants || count > kMaxShaderConstants - reg) return kErrInvalidCall;
    std::memcpy(data, state_.constants[reg].data(), size_t(count) * 16);
    return kOk;
}

// ---- Draws ----

// Checks the primitive, the shader and that every vertex the draw may read lies inside its buffer.
Result Device::ValidateDraw(const DrawCall& call, uint32_t* vertexSpan) const {
    // The primitive limit also keeps every vertex count within 32 bits.
    if (call.type < PrimitiveType::PointList || call.type > PrimitiveType::TriangleFan || call.primitiveCount == 0 ||
        call.primitiveCount > caps_.maxPrimitiveCount || !inScene_)
        return kErrInvalidCall;
    // A user-pointer (UP) draw brings its own vertices and never reads the stream 0 binding.
    const bool user = call.userVertices != nullptr;
    // Buffered indexed draws shift the range by the base vertex index from SetIndices; UP draws do
    // not.
    const uint64_t first =
        call.indexed ? uint64_t(call.minIndex) + (user ? 0 : state_.baseVertexIndex) : call.startVertex;
    // An indexed draw trusts the caller's vertex range; a plain draw derives its range from the
    // primitive count.
    const uint64_t count = call.indexed ? call.numVertices : call.VertexCount();
    *vertexSpan = uint32_t(count);
    if (call.indexed && !user) {
        const IndexBuffer* ib = state_.indices;
        // The bound index buffer must be unlocked and hold every index read. For example, starting
        // at index 10 with 6 indices of 2 bytes needs 32 bytes.
        if (ib == nullptr || ib->locked() ||
            (uint64_t(call.startIndex) + call.VertexCount()) * ib->indexSize() > ib->length())
            return kErrInvalidCall;
    }
    auto streamFits = [&](uint32_t stream, uint32_t offset, uint32_t size) {
        // A UP draw has only stream 0, and each element must fit inside one stride.
        if (user) return stream == 0 && offset + size <= call.userStride;
        const StreamSource& s = state_.streams[stream];
        // A buffered stream must be bound, unlocked and hold the whole vertex range.
        return s.buffer != nullptr && !s.buffer->locked() &&
               VerticesFit(first, count, s.stride, offset, size, s.buffer->length());
    };
    // A shader checks each declared element on its own stream; the stride test below applies only
    // to vertex formats.
    if (const VertexShader* shader = FindVertexShader(state_.vertexShader)) {
        for (const VsInputElement& e : shader->declaration.elements)
            if (!streamFits(uint32_t(e.stream), e.offset, VsDataSize(e.type))) return kErrInvalidCall;
        return kOk;
    }
    // Caches the size of the last format checked; the fields are mutable because this method is
    // const.
    if (sizedFormat_ != state_.vertexShader)
        sizedFormat_ = state_.vertexShader, formatSize_ = VertexFormatSize(sizedFormat_);
    const uint32_t size = formatSize_;
    // Vertex-format elements are packed from offset 0 of stream 0.
    if (size == 0 || !streamFits(0, 0, size)) return kErrInvalidCall;
    // A stride smaller than one vertex would overlap vertices. UP strides are already covered by
    // streamFits.
    if (!user && state_.streams[0].stride < size) return kErrInvalidCall;
    return kOk;
}

Result Device::SubmitDraw(const DrawCall& call) {
    uint32_t span = 0;
    const Result valid = ValidateDraw(call, &span);
    if (Failed(valid)) return valid;
    // While the device is lost, a valid draw reports kOk without reaching the backend.
    return lost_ ? kOk : DoDraw(call);
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    DrawCall call;
    // Fields not set here keep their DrawCall defaults, so indexed stays false.
    call.type = type, call.primitiveCount = primitiveCount, call.startVertex = startVertex;
    return SubmitDraw(call);
}

Result Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                    uint32_t primitiveCount) {
    DrawCall call;
    call.type = type, call.primitiveCount = primitiveCount, call.indexed = true;
    call.minIndex = minIndex, call.numVertices = numVertices, call.startIndex = startIndex;
    return SubmitDraw(call);
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    // Unlike SetStreamSource, a UP draw refuses stride 0.
    if (vertices == nullptr || stride == 0) return kErrInvalidCall;
    DrawCall call;
    call.type = type, call.primitiveCount = primitiveCount;
    call.userVertices = static_cast<const uint8_t*>(vertices), call.userStride = stride;
    const Result r = SubmitDraw(call);
    // Stream 0 is unbound only after a successful draw; a failed call leaves the bindings as they
    // were.
    if (Succeeded(r)) SetStreamSource(0, nullptr, 0);
    return r;
}

Result Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primitiveCount, const void* indices, Format indexFormat,
                                      const void* vertices, uint32_t stride) {
    if (vertices == nullptr || indices == nullptr || stride == 0 ||
        (indexFormat != Format::Index16 && indexFormat != Format::Index32))
        return kErrInvalidCall;
    DrawCall call;
    call.type = type, call.primitiveCount = primitiveCount, call.indexed = true;
    call.minIndex = minIndex, call.numVertices = numVertices;
    call.userVertices = static_cast<const uint8_t*>(vertices), call.userStride = stride;
    call.userIndices = static_cast<const uint8_t*>(indices), call.userIndexFormat = indexFormat;
    const Result r = SubmitDraw(call);
    if (Succeeded(r)) {
        SetStreamSource(0, nullptr, 0);
        // The indexed UP draw also unbinds the index buffer, with base index 0.
        SetIndices(nullptr, 0);
    }
    return r;
}

// ---- Resources ----

Result Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) {
    // A non-zero fvf must be a valid format, and the buffer must hold at least one whole vertex of
    // it.
    if (buffer == nullptr || length == 0 || !ValidPool(pool) || (fvf != 0 && length < VertexFormatSize(fvf)) ||
        (fvf != 0 && VertexFormatSize(fvf) == 0))
        return kErrInvalidCall;
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
    return kOk;
}

Result Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer) {
    // Only 16- and 32-bit index formats are accepted.
    if (buffer == nullptr || length == 0 || !ValidPool(pool) ||
        (format != Format::Index16 && format != Format::Index32))
        return kErrInvalidCall;
    *buffer = new IndexBuffer(this, length, usage, format, pool);
    return kOk;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             Texture** texture) {
    if (texture == nullptr || width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        !ValidPool(pool) || !IsTextureFormat(format))
        return kErrInvalidCall;
    // A render-target texture needs a format that can be drawn to and may not live in system
    // memory.
    if ((usage & usage::RenderTarget) != 0 && (!IsRenderTargetFormat(format) || pool == Pool::SystemMem))
        return kErrInvalidCall;
    const uint32_t chain = FullChainLevels(width, height);
    // Level 0 asks for the full chain, and larger requests are clamped to it. For example, 256x64
    // has 9 levels, so a request for 12 gives 9.
    levels = levels == 0 ? chain : std::min(levels, chain);
    // Render targets always get a single level, whatever was asked for.
    if ((usage & usage::RenderTarget) != 0) levels = 1;
    *texture = new Texture(this, width, height, levels, usage, format, pool);
    // Adds the size of each level's CPU copy, which GetAvailableTextureMem subtracts from.
    for (uint32_t i = 0; i < levels; ++i) textureBytes_ += (*texture)->level(i).bytes.size();
    return kOk;
}

Result Device::CopyRects(Surface* source, const Rect* rects, uint32_t count, Surface* dest, const Point* points) {
    // Surfaces without a texture, or from another device, are refused, and a non-zero count needs
    // rects.
    if (source == nullptr || dest == nullptr || source->texture() == nullptr || dest->texture() == nullptr ||
        source->device() != this || dest->device() != this || (count > 0 && rects == nullptr))
        return kErrInvalidCall;
    Texture* st = source->texture();
    Texture* dt = dest->texture();
    // Both levels must share a format and neither may be locked.
    if (st->format() != dt->format() || st->level(source->level()).locked || dt->level(dest->level()).locked)
        return kErrInvalidCall;
    // Lets the backend bring both CPU copies up to date before they are read and written.
    OnTextureLock(st, source->level());
    OnTextureLock(dt, dest->level());
    const Texture::Level& s = st->level(source->level());
    Texture::Level& d = dt->level(dest->level());
    const Rect whole{0, 0, int32_t(s.width), int32_t(s.height)};
    // With count 0 there is one copy, of the whole source level.
    const uint32_t n = count == 0 ? 1 : count;
    const bool blocks = IsCompressedFormat(st->format());
    const uint32_t unit = blocks ? 4 : 1;  // pixels per stored column and row
    // A DXT1 block is 8 bytes and the other compressed blocks are 16; uncompressed formats step
    // one pixel at a time.
    const uint32_t columnBytes = blocks ? (st->format() == Format::Dxt1 ? 8 : 16) : BytesPerPixel(st->format());
    // Every rect is checked before any copy, so a bad rect leaves the destination untouched.
    for (uint32_t i = 0; i < n; ++i) {  // check everything before copying anything
        const Rect& r = count == 0 ? whole : rects[i];
        // With null points, each rect lands at its own position in the destination.
        const Point p = points != nullptr ? points[i] : Point{r.left, r.top};
        // 64-bit sizes: no coordinate the caller passes can overflow them.
        const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
        if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || uint32_t(r.right) > s.width ||
            uint32_t(r.bottom) > s.height || p.x < 0 || p.y < 0 || p.x + w > int64_t(d.width) ||
            p.y + h > int64_t(d.height))
            return kErrInvalidCall;
        // Compressed copies must start on the 4-pixel block grid in both the source and the
        // destination.
        if (blocks && ((r.left | r.top | p.x | p.y) & 3) != 0) return kErrInvalidCall;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const Rect& r = count == 0 ? whole : rects[i];
        const Point p = points != nullptr ? points[i] : Point{r.left, r.top};
        // Rows and widths round up to whole blocks. For example, a DXT5 rect 6 pixels wide copies
        // (6+3)/4 = 2 blocks, which is 32 bytes per row.
        const uint32_t rows = (uint32_t(r.bottom - r.top) + unit - 1) / unit;
        const uint32_t bytes = (uint32_t(r.right - r.left) + unit - 1) / unit * columnBytes;
        for (uint32_t y = 0; y < rows; ++y)
            std::memcpy(d.bytes.data() + (uint32_t(p.y) / unit + y) * d.pitch + uint32_t(p.x) / unit * columnBytes,
                        s.bytes.data() + (uint32_t(r.top) / unit + y) * s.pitch + uint32_t(r.left) / unit * columnBytes,
                        bytes);
    }
    // Marks the level and the texture for upload, then tells the backend the destination's CPU
    // copy changed.
    d.dirty = true;
    dt->gpuDirty = true;
    OnCopyRects(source, dest);
    return kOk;
}

}  // namespace render
