#pragma once
#include <cstddef>

// UTF-16 texts of the GUI are char16_t strings (wchar_t is 32-bit here). Every copy is cut to the
// destination's capacity in characters (terminator included) and always terminated; a null
// source gives an empty text.

size_t Utf16Length(const char16_t* text);  // 0 for null
void Utf16Copy(char16_t* to, size_t capacity, const char16_t* from);
// Byte-wise widening of 8-bit (Latin-1) text, as file names are shown.
void Utf16FromLatin1(char16_t* to, size_t capacity, const char* from);
// Byte-wise narrowing; characters above 255 become '?'.
void Utf16ToLatin1(char* to, size_t capacity, const char16_t* from);
// printf-style formatting of numbers into UTF-16 text (at most 255 characters are formatted).
void Utf16Format(char16_t* to, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A new heap copy (new[]) of the text; null for null.
char16_t* Utf16Duplicate(const char16_t* text);
