#pragma once
#include <memory>

namespace audio {
class MusicStream;
}

// Plays one media file at a time (the game's background music), streamed from its path on
// disk (never from the data package). A file that ends starts again from its beginning.
// Volume 0..100 maps to an attenuation in hundredths of a decibel. One instance, created by
// the framework, which calls Update once per frame while the window is active.
class cOrlen_MEDIA_PLAYER {
public:
    // Opens the audio mixer; failure is fatal.
    explicit cOrlen_MEDIA_PLAYER(void* window);
    ~cOrlen_MEDIA_PLAYER();
    cOrlen_MEDIA_PLAYER(const cOrlen_MEDIA_PLAYER&) = delete;
    cOrlen_MEDIA_PLAYER& operator=(const cOrlen_MEDIA_PLAYER&) = delete;

    // The instance made by CreateMediaPlayer, or null.
    static cOrlen_MEDIA_PLAYER* GetInstance();

    // Stops what plays, then plays the file at `path`; false (with an error box) when it cannot.
    bool Play(const char* path, bool loop);
    void Stop();
    void ReleaseGraph();

    int GetVolume() const;
    // Stores the volume (not clamped) and applies it at once when something plays.
    void SetVolume(int volume);
    void ApplyVolume();
    // Attenuation for a volume, hundredths of a decibel in -10000..0.
    static int VolumeToAttenuation(int volume);

    // Once per frame: restarts a file that has ended.
    void Update();

    bool IsPlaying() const { return playing; }

private:
    std::unique_ptr<audio::MusicStream> stream;  // null when no file is open
    void* window = nullptr;
    bool playing = false;
    bool loop = false;
    int volume = 100;
    bool mixerAcquired = false;
};

// Creates the instance unless one exists.
void CreateMediaPlayer(void* window);
// Destroys the instance, if any, and clears the pointer.
void DestroyMediaPlayer();
