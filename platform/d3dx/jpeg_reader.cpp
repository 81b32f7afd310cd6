/*
 * Decodes JPEG data with libjpeg into a one-level Image: L8 for greyscale sources, X8R8G8B8 for
 * everything else via BGRA output. Fatal libjpeg errors go through ErrorExit, which formats the
 * message into the ErrorManager and longjmps back to the setjmp in Decompress; that path destroys
 * the decompressor and fails. DecodeJpeg owns the ErrorManager and the result Image, and moves the
 * result into *image only after a successful decode; otherwise it reports the libjpeg message.
 */
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/d3dx/image_internal.h"

namespace d3dx {

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// decoder with the message kept.
struct ErrorManager {
    // base is the first member, so the err pointer libjpeg hands back can be cast to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    // The message is formatted before the jump, while info is still alive; the jump target then
    // destroys it.
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped; only fatal errors reach ErrorExit.
void IgnoreMessage(j_common_ptr, int) {}

// Decodes into level (already sized once the header is read). No C++ object lives in this
// frame, so the jump skips no destructor.
bool Decompress(const uint8_t* data, size_t size, Format* format, ImageLevel* level, ErrorManager* errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ErrorExit;
    errors->base.emit_message = IgnoreMessage;
    // setjmp returns nonzero when ErrorExit jumps here, which any libjpeg call below may trigger.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    // The size is checked after the header but before any allocation, so an 8192 x 8192 limit
    // bounds the buffer.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageEdge ||
        info.image_height > kMaxImageEdge) {
        std::snprintf(errors->message, sizeof errors->message, "JPEG size out of range");
        jpeg_destroy_decompress(&info);
        return false;
    }
    *format = grey ? Format::L8 : Format::X8R8G8B8;
    level->width = info.image_width;
    level->height = info.image_height;
    level->pitch = render::RowPitch(*format, level->width);
    // The buffer is sized for the whole image before decompression, since scanlines are written
    // straight into it.
    level->bits.resize(render::LevelBytes(*format, level->width, level->height));
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // Each scanline lands directly in its row of the level, at the level's pitch.
        JSAMPROW row = level->bits.data() + size_t(info.output_scanline) * level->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Result DecodeJpeg(const void* data, size_t size, Image* image, std::string* why) {
    if (!data || size == 0) return Refuse(image, why, Result::kInvalidData, "JPEG data empty");
    ErrorManager errors{};
    Image result;
    result.levels.emplace_back();
    if (!Decompress(static_cast<const uint8_t*>(data), size, &result.format, &result.levels[0], &errors)) {
        Result r = Refuse(image, why, Result::kInvalidData, "JPEG not readable");
        // Refuse set a generic reason; it is replaced with libjpeg's (or the size-check) message,
        // which every false return from Decompress has written.
        if (why) *why = std::string("JPEG: ") + errors.message;
        return r;
    }
    *image = std::move(result);
    return Result::kOk;
}

}  // namespace d3dx
