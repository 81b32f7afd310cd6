/*
 * Keeps one process-wide SDL_mixer output open for as long as anything holds it. The first
 * AcquireMixer opens the device at the fixed rate and format, and if that fails it retries on
 * SDL's dummy driver. The matching last ReleaseMixer closes it, with holders as the shared count
 * between them.
 */
#include "platform/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>

#include "platform/audio/sound_library_errors.h"

namespace audio {
namespace {

constexpr int kChunkFrames = 1024;  // frames per mixing pass
// Plain int, not atomic: the count is only changed through AcquireMixer and ReleaseMixer.
int holders = 0;                    // AcquireMixer calls not yet released

bool OpenOutput() {
    SilenceSoundLibraryErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: the voice gains work on 16-bit stereo frames.
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, kChunkFrames, nullptr, 0) == 0) return true;
    // Undoes the subsystem init on failure, so the dummy retry starts from a clean state.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool OpenDummyOutput() {
    std::fprintf(stderr, "audio: no audio device (%s), mixing to the dummy driver\n", SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return OpenOutput();
}

}  // namespace

bool AcquireMixer() {
    if (holders == 0 && !OpenOutput() && !OpenDummyOutput()) return false;
    ++holders;
    return true;
}

void ReleaseMixer() {
    // A release without a matching acquire is ignored, so the count never goes below zero.
    if (holders == 0 || --holders > 0) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AllocateVoices(int count) { return Mix_AllocateChannels(count); }

float GainFromLevel(int level) {
    if (level <= kSilence) return 0.0f;
    // Example: level -2000 gives 10^-1 = 0.1, and -600 gives about 0.5.
    return static_cast<float>(std::pow(10.0, level / 2000.0));
}

}  // namespace audio
