#pragma once
#include <memory>

typedef struct _Mix_Music Mix_Music;

namespace audio {

// A media file streamed from disk through the mixer: the stand-in for a media graph that
// plays one file. Only one stream plays at a time (the mixer has one music channel).
class MusicStream {
public:
    // Null when the file cannot be opened or decoded, or no mixer is open.
    static std::unique_ptr<MusicStream> Open(const char* path);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts from the beginning; `loop` repeats it without a gap until stopped.
    bool Run(bool loop);
    void Stop();
    // False once a run has reached its end (or was stopped).
    bool IsRunning() const;
    // Attenuation in hundredths of a decibel, -10000..0.
    void SetAttenuation(int level);

private:
    explicit MusicStream(Mix_Music* music) : music(music) {}

    Mix_Music* music;
};

}  // namespace audio
