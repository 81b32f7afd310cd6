#pragma once
#include <cstdint>
#include <vector>

// Writes 16-bit PCM samples (interleaved when stereo) as a RIFF/WAVE file. False when the file
// cannot be written.
bool WriteWaveFile(const char* path, int channels, int sampleRate, const std::vector<int16_t>& samples);
