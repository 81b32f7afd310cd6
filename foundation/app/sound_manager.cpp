/*
 * Owns fixed arrays of voices and sample slots, sized once at construction, and opens the mixer
 * with one channel per voice. LoadSample, which LoadSoundList calls for each entry, fills a slot.
 * Play2D and Play3D take the first free voice, have the slot's sample attach its own buffer, and
 * record the slot in the voice, which marks the voice busy. Update runs each frame: it frees
 * voices whose buffers have stopped and places positional ones using the listener from SetListener
 * and the factors from SetVolume. A busy voice's slot names the sample whose voicesInUse count
 * StopVoice lowers, so voices are stopped through their sample before the slot empties.
 */
#include "foundation/app/sound_manager.h"

#include "foundation/app/sound_sample.h"
#include "foundation/app/sound_voice.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Set by CreateSoundManager and cleared by the destructor or DestroySoundManager.
cOrlen_SOUND_MANAGER* instance = nullptr;

// 127 is also the volume at which the sample's Play skips setting a level.
constexpr int kFullVolume = 127;  // Play2D volume that plays at the buffer's full level

}  // namespace

cOrlen_SOUND_MANAGER* cOrlen_SOUND_MANAGER::GetInstance() { return instance; }

void CreateSoundManager(void* window, int sampleCount, int voiceCount) {
    if (instance == nullptr) instance = new cOrlen_SOUND_MANAGER(window, sampleCount, voiceCount);
}

void DestroySoundManager() {
    delete instance;
    instance = nullptr;
}

// Negative counts become empty arrays, so every loop does nothing and GetSample returns null for
// any slot.
cOrlen_SOUND_MANAGER::cOrlen_SOUND_MANAGER(void* window, int sampleCount, int voiceCount)
    : voices(new cOrlen_SOUND_VOICE[static_cast<size_t>(std::max(voiceCount, 0))]),
      samples(new std::unique_ptr<cOrlen_SOUND_SAMPLE>[static_cast<size_t>(std::max(sampleCount, 0))]),
      sampleCount(std::max(sampleCount, 0)),
      voiceCount(std::max(voiceCount, 0)),
      window(window) {
    InitDirectSound();
    // Master 100 gives linearFactor 1 and logFactor 1, so 2D volumes pass through unchanged until
    // SetVolume is called again.
    SetVolume(100);
}

cOrlen_SOUND_MANAGER::~cOrlen_SOUND_MANAGER() {
    // Voices are cleared before the samples, because each voice buffer plays from its sample's
    // static buffer.
    for (int i = 0; i < voiceCount; ++i) voices[i].Clear();
    for (int slot = 0; slot < sampleCount; ++slot) samples[slot].reset();
    audio::ReleaseMixer();
    if (instance == this) instance = nullptr;
}

// Opens the mixer with one channel per voice.
void cOrlen_SOUND_MANAGER::InitDirectSound() {
    if (!audio::AcquireMixer()) FatalError("", 0, "Failed to create direct sound");
    // Fewer channels than voices is fatal, since voice index i plays on channel i.
    if (audio::AllocateVoices(voiceCount) < voiceCount) FatalError("", 0, "Failed to create primary sound buffer");
}

cOrlen_SOUND_SAMPLE* cOrlen_SOUND_MANAGER::GetSample(int slot) const {
    if (slot < 0 || slot >= sampleCount) return nullptr;
    return samples[slot].get();
}

int cOrlen_SOUND_MANAGER::FindFreeVoice() const {
    for (int i = 0; i < voiceCount; ++i) {
        if (voices[i].IsFree()) return i;
    }
    return -1;
}

// Only called for a busy voice, whose slot names a loaded sample; the sample clears the voice and
// lowers its count.
void cOrlen_SOUND_MANAGER::StopVoice(int index) {
    cOrlen_SOUND_VOICE& voice = voices[index];
    samples[voice.sampleSlot]->StopVoice(voice);
}

// Voices still playing the slot's sample stop with it: they play from its buffer.
void cOrlen_SOUND_MANAGER::EmptySlot(int slot) {
    for (int i = 0; i < voiceCount; ++i) {
        if (voices[i].sampleSlot == slot) StopVoice(i);
    }
    samples[slot].reset();
}

bool cOrlen_SOUND_MANAGER::LoadSample(int slot, const char* file, int maximumVoices, float range, bool loop) {
    if (slot < 0 || slot >= sampleCount) return false;
    // Emptying the slot first stops the old sample's voices, so no voice outlives the buffer it
    // plays from.
    EmptySlot(slot);
    // A missing file is fatal even after the old sample has been dropped.
    if (!FileExists(file)) FatalError("", 0, "Soundfile not found: '%s'", file);
    samples[slot] = std::make_unique<cOrlen_SOUND_SAMPLE>(file, maximumVoices);
    samples[slot]->SetRange(range);
    samples[slot]->SetLoop(loop);
    return true;
}

int cOrlen_SOUND_MANAGER::Play2D(int slot, int volume, int pan) {
    cOrlen_SOUND_SAMPLE* sample = GetSample(slot);
    if (sample == nullptr) return -1;
    const int index = FindFreeVoice();
    if (index < 0) return -1;
    // This clears the loop flag set by LoadSample for this play and all later 2D plays of the
    // sample.
    sample->SetLoop(false);
    // Below master 10 the log factor is negative (minus infinity at 0): silence.
    int effective = 0;
    // Master 50 gives logFactor 1 + log10(0.5) ≈ 0.699, so volume 127 plays at 88; master 100
    // keeps 127, and master 5 gives about -0.301, which means silence.
    if (logFactor > 0.0f) effective = static_cast<int>(std::clamp(volume * logFactor, 0.0f, float(kFullVolume)));
    // The slot is recorded only after a successful play, so a refused play leaves the voice free.
    if (!sample->Play(voices[index], index, effective, pan)) return -1;
    voices[index].sampleSlot = slot;
    return index;
}

int cOrlen_SOUND_MANAGER::Play3D(int slot, const cLomar_VECTOR3& position, bool loop) {
    cOrlen_SOUND_SAMPLE* sample = GetSample(slot);
    if (sample == nullptr) return -1;
    const int index = FindFreeVoice();
    if (index < 0) return -1;
    const cLomar_VECTOR3 offset = listenerPosition - position;
    const float range = sample->GetRange();
    // The negated comparison also refuses a NaN distance; range 0, as Add2DSFX entries have,
    // always refuses. For range 10 and offset (6,0,8), 100 is not below 100, so the result is -1.
    if (!(offset.Dot(offset) < range * range)) return -1;
    cOrlen_SOUND_VOICE& voice = voices[index];
    if (!sample->Attach3D(voice, index)) return -1;
    voice.positional = true;
    voice.position = position;
    voice.sampleSlot = slot;
    // Placing the voice before Play means the first audible frame already has its distance volume
    // and pan.
    voice.Update3D(listenerPosition, listenerHeading, linearFactor);
    // This uses the caller's loop; the sample's loop flag plays no part in 3D plays.
    voice.buffer->Play(loop);
    return index;
}

void cOrlen_SOUND_MANAGER::SetListener(const cLomar_VECTOR3& position, float heading) {
    listenerPosition = position;
    listenerHeading = heading;
}

int cOrlen_SOUND_MANAGER::GetVolume() const { return masterVolume; }

// 150 is stored as 100 and -5 as 0.
void cOrlen_SOUND_MANAGER::SetVolume(int master) {
    masterVolume = std::clamp(master, 0, 100);
    linearFactor = static_cast<float>(masterVolume) * 0.01f;
    logFactor = std::log10(linearFactor) + 1.0f;
}

void cOrlen_SOUND_MANAGER::Update() {
    for (int i = 0; i < voiceCount; ++i) {
        cOrlen_SOUND_VOICE& voice = voices[i];
        if (voice.IsFree()) continue;
        // A buffer that has finished frees its voice here; looping buffers keep playing and keep
        // their voice.
        if (!voice.buffer->IsPlaying()) {
            StopVoice(i);
        } else if (voice.positional) {
            voice.Update3D(listenerPosition, listenerHeading, linearFactor);
        }
    }
}

const cOrlen_SOUND_VOICE* cOrlen_SOUND_MANAGER::GetVoice(int index) const {
    if (index < 0 || index >= voiceCount) return nullptr;
    return &voices[index];
}
