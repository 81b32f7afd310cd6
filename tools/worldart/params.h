#pragma once
// Readable parameter files of the art generator: one record per line, words separated by blanks,
// '#' starts a comment. Records keep their file order.
#include <string>
#include <vector>

#include "tools/worldart/model.h"

namespace worldart {

struct Record {
    std::vector<std::string> words;
    int line = 0;
    const std::string& Word(size_t i) const;  // "" past the end
    float Number(size_t i, float fallback = 0) const;
    Color Colour(size_t i) const;  // hex RRGGBB
};

struct ParamFile {
    std::string path;
    std::vector<Record> records;
    // Reads the file; false (with `error` set) when it cannot be read.
    bool Load(const std::string& file, std::string* error);
    // The first record whose first word is `key`; null when none.
    const Record* Find(const std::string& key) const;
    // Colour of the record `key` (word 1), or `fallback` when it is missing.
    Color Colour(const std::string& key, Color fallback = {}) const;
    float Number(const std::string& key, float fallback = 0) const;
};

}  // namespace worldart
