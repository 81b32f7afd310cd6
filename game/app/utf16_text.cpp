/*
 * Implements the bounded UTF-16 helpers on a small writer that appends one code unit at a time.
 * The writer rewrites the terminator after each unit, so the buffer is terminated at every point
 * and anything past capacity - 1 is silently dropped. FormatText walks its 8-bit format byte by
 * byte and hands %s, %% and integer directives to the writer. Integers are formatted by snprintf
 * into ASCII and then widened. The copy, widen and narrow helpers loop over their input under the
 * same bounds.
 */
#include "game/app/utf16_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Appends units to out while room is left; keeps the position of the terminator.
class cWRITER {
public:
    cWRITER(char16_t* out, int capacity) : out(out), capacity(capacity) {
        // A capacity of 0 or less leaves out untouched.
        if (capacity > 0) {
            out[0] = 0;
        }
    }
    void Put(char16_t unit) {
        // With capacity 4, at most three units fit: the fourth Put finds length + 1 == 4 and drops
        // its unit.
        if (length + 1 < capacity) {
            out[length++] = unit;
            out[length] = 0;
        }
    }
    void PutText(const char16_t* text, int maxUnits) {
        for (int i = 0; text != nullptr && i < maxUnits && text[i] != 0; ++i) {
            Put(text[i]);
        }
    }
    void PutAscii(const char* text) {
        for (int i = 0; text[i] != 0; ++i) {
            Put(static_cast<unsigned char>(text[i]));
        }
    }
    int Length() const { return length; }

private:
    char16_t* out;
    int capacity;
    int length = 0;
};

// Reads an integer directive after '%': optional '0' flag and width, then 'd' or 'i'.
// Returns the position after the directive, or null when it is not one.
const char* PutInteger(cWRITER& writer, const char* spec, va_list& args) {
    bool zero = false;
    int width = 0;
    if (*spec == '0') {
        zero = true;
        ++spec;
    }
    // Digits stop being read once width reaches 32. So "%0100d" reads width 100, while in "%1000d"
    // the fourth digit ends the directive and the whole is copied as text.
    while (*spec >= '0' && *spec <= '9' && width < 32) {
        width = width * 10 + (*spec++ - '0');
    }
    if (*spec != 'd' && *spec != 'i') {
        return nullptr;
    }
    char digits[48];
    // snprintf cuts a wider result at 47 characters.
    snprintf(digits, sizeof digits, zero ? "%0*d" : "%*d", width, va_arg(args, int));
    writer.PutAscii(digits);
    return spec + 1;
}

}  // namespace

int FormatText(char16_t* out, int capacity, const char* format, ...) {
    cWRITER writer(out, capacity);
    va_list args;
    va_start(args, format);
    for (const char* p = format; p != nullptr && *p != 0;) {
        if (*p != '%') {
            writer.Put(static_cast<unsigned char>(*p++));
            continue;
        }
        if (p[1] == 's') {
            writer.PutText(va_arg(args, const char16_t*), 0x7FFFFFFF);
            p += 2;
        } else if (p[1] == '%') {
            writer.Put(u'%');
            p += 2;
        } else if (const char* next = PutInteger(writer, p + 1, args)) {
            p = next;
        } else {
            writer.Put(u'%');
            ++p;
        }
    }
    va_end(args);
    return writer.Length();
}

int CopyText(char16_t* out, int capacity, const char16_t* text, int maxUnits) {
    cWRITER writer(out, capacity);
    writer.PutText(text, maxUnits);
    return writer.Length();
}

int WidenText(char16_t* out, int capacity, const char* text, int maxChars) {
    cWRITER writer(out, capacity);
    for (int i = 0; text != nullptr && i < maxChars && text[i] != 0; ++i) {
        writer.Put(static_cast<unsigned char>(text[i]));
    }
    return writer.Length();
}

int NarrowText(char* out, int capacity, const char16_t* text, int maxUnits) {
    if (capacity < 1) {
        return 0;
    }
    int length = 0;
    for (int i = 0; text != nullptr && i < maxUnits && text[i] != 0 && length + 1 < capacity; ++i) {
        // Units up to 0xFF map byte for byte; for example, 0xE9 becomes byte 0xE9.
        out[length++] = text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
    }
    out[length] = 0;
    return length;
}

int TextLength(const char16_t* text, int maxUnits) {
    int length = 0;
    while (text != nullptr && length < maxUnits && text[length] != 0) {
        ++length;
    }
    return length;
}
