/*
 * Implements the UTF-16 string helpers. The copy functions stop at the terminator, at a null
 * source, or one short of the capacity, and then write the terminator; a capacity of 4 and the
 * source "abcdef" give "abc". Narrowing keeps characters up to 255 and writes '?' for any above.
 * Utf16Format formats into a 256-byte buffer before widening, so longer output is cut to 255
 * characters.
 */
#include "graphics/gui/gui_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

size_t Utf16Length(const char16_t* text) {
    if (text == nullptr) return 0;
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

void Utf16Copy(char16_t* to, size_t capacity, const char16_t* from) {
    if (capacity == 0) return;
    size_t n = 0;
    for (; from != nullptr && n + 1 < capacity && from[n] != 0; ++n) to[n] = from[n];
    to[n] = 0;
}

void Utf16FromLatin1(char16_t* to, size_t capacity, const char* from) {
    if (capacity == 0) return;
    size_t n = 0;
    for (; from != nullptr && n + 1 < capacity && from[n] != 0; ++n)
        to[n] = char16_t(static_cast<unsigned char>(from[n]));
    to[n] = 0;
}

void Utf16ToLatin1(char* to, size_t capacity, const char16_t* from) {
    if (capacity == 0) return;
    size_t n = 0;
    for (; from != nullptr && n + 1 < capacity && from[n] != 0; ++n) to[n] = from[n] > 255 ? '?' : char(from[n]);
    to[n] = 0;
}

void Utf16Format(char16_t* to, size_t capacity, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Utf16FromLatin1(to, capacity, text);
}

char16_t* Utf16Duplicate(const char16_t* text) {
    if (text == nullptr) return nullptr;
    size_t length = Utf16Length(text);
    char16_t* copy = new char16_t[length + 1];
    std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    return copy;
}
