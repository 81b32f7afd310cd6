#pragma once
// Synthesised sound effects and the sound list "sfx.txt".
#include <string>
#include <vector>

#include "tools/worldart/params.h"

namespace worldart {

constexpr int kSampleRate = 22050;

// Samples (-1..1, mono, kSampleRate) of one recipe line of "sounds.txt"; empty on an unknown
// recipe (error set).
std::vector<float> Synthesize(const Record& line, std::string* error);

// Writes every sound to FOLDER/sfx/FILE.wav and the list to FOLDER/sfx.txt.
bool WriteSounds(const ParamFile& sounds, const std::string& folder, std::string* error);

}  // namespace worldart
