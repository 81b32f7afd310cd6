#pragma once
// Bounded UTF-16 text helpers of the game's screens. Every writer takes the capacity of its
// buffer in code units, writes at most capacity - 1 of them and always a terminating zero
// (nothing for a capacity below 1). A text of the text library is only ever an argument here,
// never a format.
#include <cstdint>

// Formats into out. Directives: %s (const char16_t*, null taken as empty), %d and %i (int, with
// an optional zero flag and width, as in "%02d"), %% (a percent sign). Other characters of the
// format are copied. Returns the code units written, without the terminator.
int FormatText(char16_t* out, int capacity, const char* format, ...);

// Copies at most maxUnits code units of text (null taken as empty), stopping at a zero.
int CopyText(char16_t* out, int capacity, const char16_t* text, int maxUnits = 0x7FFFFFFF);
// 8-bit text to UTF-16, byte by byte (Latin-1), at most maxChars characters.
int WidenText(char16_t* out, int capacity, const char* text, int maxChars = 0x7FFFFFFF);
// UTF-16 to 8-bit text: units above 0xFF become '?'. At most maxUnits units are read.
int NarrowText(char* out, int capacity, const char16_t* text, int maxUnits = 0x7FFFFFFF);
// Length of a zero-terminated UTF-16 text, at most maxUnits; 0 for null.
int TextLength(const char16_t* text, int maxUnits = 0x7FFFFFFF);

// A text of fixed capacity, for building one line.
template <int N>
struct tTEXT {
    char16_t units[N] = {};
    const char16_t* c_str() const { return units; }
};
