/*
 * Reads a parameter file line by line into Records of blank-separated words. Each line is cut at
 * its first '#', and lines left empty are dropped, while the others keep their 1-based line
 * numbers for messages. Key lookups scan the records in file order and take the first match. The
 * typed accessors fall back to a default when the key or the word is missing.
 */
#include "tools/worldart/params.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/worldart/image.h"

namespace worldart {

const std::string& Record::Word(size_t i) const {
    // A static empty string, so the returned reference stays valid after the call.
    static const std::string empty;
    return i < words.size() ? words[i] : empty;
}

float Record::Number(size_t i, float fallback) const {
    // strtof yields 0 for a word that is not a number; the fallback is used only past the end.
    return i < words.size() ? std::strtof(words[i].c_str(), nullptr) : fallback;
}

Color Record::Colour(size_t i) const { return FromHex(Word(i)); }

bool ParamFile::Load(const std::string& file, std::string* error) {
    path = file;
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file;
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        Record record;
        record.line = line;
        for (std::string w; words >> w;) record.words.push_back(w);
        if (!record.words.empty()) records.push_back(record);
    }
    return true;
}

const Record* ParamFile::Find(const std::string& key) const {
    for (const Record& r : records)
        if (r.Word(0) == key) return &r;
    return nullptr;
}

Color ParamFile::Colour(const std::string& key, Color fallback) const {
    const Record* r = Find(key);
    return r ? r->Colour(1) : fallback;
}

float ParamFile::Number(const std::string& key, float fallback) const {
    const Record* r = Find(key);
    return r ? r->Number(1, fallback) : fallback;
}

}  // namespace worldart
