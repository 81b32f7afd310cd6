#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Compiles the source of a text library into the library file's bytes.
//
// Source: UTF-8 text, one entry per line: a decimal text number (0..65535), one blank or tab,
// then the text to the end of the line (a carriage return before the line feed is dropped).
// Empty lines and lines starting with "#" are skipped. Numbers may come in any order and leave
// gaps (which get no text); a number may appear once. Equal texts share one stored copy.
//
// Library: "mtys", N = highest number + 1, S = text block bytes, N offsets (0x0000FFFF for a
// number without text), then the zero-terminated UTF-16LE texts.
namespace textlib {

// False with `error` ("line <n>: <reason>") when the source is malformed.
bool CompileTextLibrary(std::string_view source, std::vector<uint8_t>& library, std::string& error);

}  // namespace textlib
