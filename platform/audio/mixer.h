#pragma once

// The process-wide audio mixer: one output of 44100 Hz, 16-bit signed stereo, shared by the
// sample voices and the music stream. The stand-in for the sound device and its primary buffer.
namespace audio {

inline constexpr int kMixRate = 44100;   // frames per second
inline constexpr int kMixChannels = 2;   // interleaved left, right
inline constexpr int kSilence = -10000;  // hundredths of a decibel: the quietest level
inline constexpr int kPanLeft = -10000;  // hundredths of a decibel on the right channel
inline constexpr int kPanRight = 10000;  // hundredths of a decibel on the left channel

// Opens the mixer on the first call (reference counted). When no audio device can be opened,
// falls back to SDL's dummy driver and logs one line. False only when even that fails.
bool AcquireMixer();
// Closes the mixer when the last holder releases it.
void ReleaseMixer();
// Sets the number of voices (mixer channels, numbered from 0); returns how many there are.
int AllocateVoices(int count);

// Linear gain of a level in hundredths of a decibel: 10^(level / 2000); 0 at kSilence or below.
float GainFromLevel(int level);

}  // namespace audio
