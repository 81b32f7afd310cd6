/*
 * Records clears, draws and presents in CPU memory instead of rendering, and provides an adapter
 * that creates such devices. DoClear and DoDraw each call StartFrameRecords first. That call
 * empties both lists only when a Present has happened since the last record, so the lists always
 * hold the current frame. A draw copies its user vertex and index memory and points the recorded
 * call at the copies, so records stay readable after the caller's buffers go.
 */
#include "platform/render/null_device.h"

#include <cstring>

namespace render {

NullDevice::NullDevice(const Caps& caps, const DisplayMode& desktop, const PresentParameters& parameters)
    : Device(caps, desktop, parameters) {}

Result NullDevice::DoClear(uint32_t, const Rect*, uint32_t flags, Color color, float z) {
    StartFrameRecords();
    clears_.push_back({flags, color, z});
    return kOk;
}

Result NullDevice::DoPresent() {
    ++presents_;
    presented_ = true;
    return kOk;
}

void NullDevice::StartFrameRecords() {
    // presented_ is set only by DoPresent, so several records within one frame accumulate.
    if (!presented_) return;
    presented_ = false;
    draws_.clear();
    clears_.clear();
}

Result NullDevice::DoDraw(const DrawCall& call) {
    StartFrameRecords();
    DrawRecord record;
    record.call = call;
    record.state = state();
    record.intoBackBuffer = targetIsBackBuffer();
    if (call.userVertices != nullptr) {
        // An indexed draw copies from vertex 0 through minIndex plus numVertices; for example,
        // minIndex 10, numVertices 4 and stride 32 copy 448 bytes.
        const uint32_t first = call.indexed ? call.minIndex : 0;
        const uint32_t count = call.indexed ? call.numVertices : call.VertexCount();
        record.userVertices.assign(call.userVertices, call.userVertices + size_t(first + count) * call.userStride);
        record.call.userVertices = record.userVertices.data();
    }
    if (call.userIndices != nullptr) {
        // One index per counted vertex, each 4 bytes for Index32 and otherwise 2.
        const size_t bytes = size_t(call.VertexCount()) * (call.userIndexFormat == Format::Index32 ? 4 : 2);
        record.userIndices.assign(call.userIndices, call.userIndices + bytes);
        record.call.userIndices = record.userIndices.data();
    }
    draws_.push_back(std::move(record));
    return kOk;
}

NullAdapter::NullAdapter() {
    modes_ = DoubleModes(
        {{640, 480, 60, Format::X8R8G8B8}, {800, 600, 60, Format::X8R8G8B8}, {1024, 768, 60, Format::X8R8G8B8}});
    desktop_ = {1024, 768, 60, Format::X8R8G8B8};
    caps_ = StandardCaps();
}

Result NullAdapter::CreateDevice(uint32_t adapter, DeviceType type, void*, uint32_t, PresentParameters* parameters,
                                 Device** device) {
    if (!ValidAdapter(adapter, type) || parameters == nullptr || device == nullptr) return kErrInvalidCall;
    // A zero width or height is replaced by the desktop mode's size and written back into the
    // caller's parameters.
    if (parameters->backBufferWidth == 0) parameters->backBufferWidth = desktop_.width;
    if (parameters->backBufferHeight == 0) parameters->backBufferHeight = desktop_.height;
    lastDevice_ = new NullDevice(caps_, desktop_, *parameters);
    *device = lastDevice_;
    return kOk;
}

}  // namespace render
