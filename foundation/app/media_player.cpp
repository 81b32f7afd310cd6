#include "foundation/app/media_player.h"

#include "foundation/base/errors.h"
#include "platform/audio/mixer.h"
#include "platform/audio/music_stream.h"
#include "platform/system/path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

cOrlen_MEDIA_PLAYER* instance = nullptr;

constexpr size_t kMaxPathLength = 511;  // characters of a media path; longer ones are cut

}  // namespace

cOrlen_MEDIA_PLAYER* cOrlen_MEDIA_PLAYER::GetInstance() { return instance; }

void CreateMediaPlayer(void* window) {
    if (instance == nullptr) instance = new cOrlen_MEDIA_PLAYER(window);
}

void DestroyMediaPlayer() {
    delete instance;
    instance = nullptr;
}

cOrlen_MEDIA_PLAYER::cOrlen_MEDIA_PLAYER(void* window) : window(window) {
    if (!audio::AcquireMixer()) FatalError("", 0, "Failed to initialize com objects");
    instance = this;
}

cOrlen_MEDIA_PLAYER::~cOrlen_MEDIA_PLAYER() {
    ReleaseGraph();
    audio::ReleaseMixer();
    if (instance == this) instance = nullptr;
}

bool cOrlen_MEDIA_PLAYER::Play(const char* path, bool loopRequested) {
    const std::string name(path, std::min(std::strlen(path), kMaxPathLength));
    Stop();
    // Media files are opened on disk by path, never from the data package.
    stream = audio::MusicStream::Open(platform::MatchPathCase(name.c_str()).c_str());
    if (!stream) {
        ErrorBox("", 0, "Failed to play media file: '%s'", path);
        return false;
    }
    playing = true;
    loop = loopRequested;
    ApplyVolume();
    // A file that ends starts again whatever loop was asked for, so the stream always loops.
    if (!stream->Run(true)) {
        Stop();
        ErrorBox("", 0, "Failed to play media file: '%s'", path);
        return false;
    }
    return true;
}

void cOrlen_MEDIA_PLAYER::Stop() {
    if (stream) stream->Stop();
    ReleaseGraph();
    playing = false;
}

void cOrlen_MEDIA_PLAYER::ReleaseGraph() { stream.reset(); }

int cOrlen_MEDIA_PLAYER::GetVolume() const { return volume; }

void cOrlen_MEDIA_PLAYER::SetVolume(int newVolume) {
    volume = newVolume;
    ApplyVolume();
}

void cOrlen_MEDIA_PLAYER::ApplyVolume() {
    if (!playing || !stream) return;
    stream->SetAttenuation(VolumeToAttenuation(volume));
}

int cOrlen_MEDIA_PLAYER::VolumeToAttenuation(int volume) {
    const float v = static_cast<float>(volume) * 0.01f;
    if (v >= 1.0f) return 0;
    // At or below -0.1 the logarithm has no value: silence.
    if (v + 0.1f <= 0.0f) return -10000;
    return static_cast<int>(std::clamp(10000.0f * std::log10(v + 0.1f), -10000.0f, 0.0f));
}

void cOrlen_MEDIA_PLAYER::Update() {
    if (!playing || !stream) return;
    // The stream loops by itself; one that has stopped anyway starts again from its beginning.
    if (!stream->IsRunning()) stream->Run(true);
}
