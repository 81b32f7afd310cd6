/*
 * Wraps one SDL_mixer music object, which Open loads and the destructor frees. Run plays it on the
 * mixer's single music channel, so starting one stream replaces any other.
 */
#include "platform/audio/music_stream.h"

#include "platform/audio/mixer.h"

#include <SDL_mixer.h>

#include <cmath>

namespace audio {

std::unique_ptr<MusicStream> MusicStream::Open(const char* path) {
    Mix_Music* music = path != nullptr ? Mix_LoadMUS(path) : nullptr;
    if (music == nullptr) return nullptr;
    return std::unique_ptr<MusicStream>(new MusicStream(music));
}

MusicStream::~MusicStream() {
    Mix_FreeMusic(music);  // halts it when it is the one playing
}

// SDL_mixer plays the music once for a loop count of 1 and forever for -1.
bool MusicStream::Run(bool loop) { return Mix_PlayMusic(music, loop ? -1 : 1) == 0; }

void MusicStream::Stop() { Mix_HaltMusic(); }

bool MusicStream::IsRunning() const { return Mix_PlayingMusic() != 0; }

void MusicStream::SetAttenuation(int level) {
    // Example: level -2000 gives gain 0.1, times MIX_MAX_VOLUME (128) is 12.8, which rounds to 13.
    Mix_VolumeMusic(static_cast<int>(std::lround(GainFromLevel(level) * MIX_MAX_VOLUME)));
}

}  // namespace audio
