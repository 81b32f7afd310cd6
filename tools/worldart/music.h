#pragma once
// The background tune: a small step sequencer over the score in "music.txt" (voices, bars of
// sixteenth-note steps, parts and the song), rendered to stereo samples.
#include <string>
#include <vector>

#include "tools/worldart/params.h"

namespace worldart {

constexpr int kMusicRate = 22050;

// Interleaved stereo samples (-1..1) of the whole song; empty with `error` set on a bad score.
std::vector<float> RenderMusic(const ParamFile& score, std::string* error);

// Renders the score into PATH as a 16-bit stereo WAV file.
bool WriteMusic(const ParamFile& score, const std::string& path, std::string* error);

}  // namespace worldart
