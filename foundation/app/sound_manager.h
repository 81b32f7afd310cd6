#pragma once
#include <memory>

#include "foundation/base/vector3.h"

class cOrlen_SOUND_SAMPLE;
class cOrlen_SOUND_VOICE;

// The game's sound effects: samples loaded once into numbered slots (from the sound list
// "sfx.txt"), each play taking one of a fixed number of voices. A voice is two-dimensional
// (volume and pan given by the caller) or positional (volume falls off with the distance to
// the listener, pan follows the listener's heading, both recomputed by Update every frame).
// A master volume (0..100) scales both kinds. One instance, created by the framework.
class cOrlen_SOUND_MANAGER {
public:
    // Creates the audio mixer with `voiceCount` voices; failure is fatal.
    cOrlen_SOUND_MANAGER(void* window, int sampleCount, int voiceCount);
    ~cOrlen_SOUND_MANAGER();
    cOrlen_SOUND_MANAGER(const cOrlen_SOUND_MANAGER&) = delete;
    cOrlen_SOUND_MANAGER& operator=(const cOrlen_SOUND_MANAGER&) = delete;

    // The instance made by CreateSoundManager, or null.
    static cOrlen_SOUND_MANAGER* GetInstance();

    // Reads the sound list: a missing file is an error box, a syntax error is fatal.
    void LoadSoundList(const char* file);
    // Replaces the slot's sample with the WAV file; false (nothing done) for a slot out of range.
    bool LoadSample(int slot, const char* file, int maximumVoices, float range, bool loop);

    // volume 0..127 (127 full), pan -127 (left)..127 (right). Voice index, or -1.
    int Play2D(int slot, int volume, int pan);
    // Positional play at a fixed position; -1 when the listener is not within the sample's range.
    int Play3D(int slot, const cLomar_VECTOR3& position, bool loop);
    // heading in radians, the convention of cLomar_VECTOR3::GetHeading.
    void SetListener(const cLomar_VECTOR3& position, float heading);

    int GetVolume() const;  // master volume 0..100
    // Clamps to 0..100; affects later plays and later positional updates only.
    void SetVolume(int master);

    // Once per frame: frees finished voices and updates positional ones.
    void Update();

    // Read access to a voice (null when out of range), for inspection.
    const cOrlen_SOUND_VOICE* GetVoice(int index) const;

private:
    void InitDirectSound();
    cOrlen_SOUND_SAMPLE* GetSample(int slot) const;  // null for an empty slot or one out of range
    int FindFreeVoice() const;
    void StopVoice(int index);
    void EmptySlot(int slot);

    std::unique_ptr<cOrlen_SOUND_VOICE[]> voices;                     // voiceCount entries
    std::unique_ptr<std::unique_ptr<cOrlen_SOUND_SAMPLE>[]> samples;  // sampleCount slots
    int sampleCount = 0;
    int voiceCount = 0;
    void* window = nullptr;
    cLomar_VECTOR3 listenerPosition;
    float listenerHeading = 0.0f;  // radians
    int masterVolume = 0;          // 0..100
    float linearFactor = 0.0f;     // master * 0.01
    float logFactor = 0.0f;        // log10(master * 0.01) + 1; -infinity at master 0
};

// Creates the instance unless one exists.
void CreateSoundManager(void* window, int sampleCount, int voiceCount);
// Destroys the instance, if any, and clears the pointer.
void DestroySoundManager();
