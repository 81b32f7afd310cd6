/*
 * Routes world sounds: an optional observer first sees each slot and position, then the sound
 * manager, when one exists, plays the sound positionally without looping.
 */
#include "game/world/world_sound.h"

#include "foundation/app/sound_manager.h"

namespace {
WorldSoundObserver soundObserver = nullptr;
}

void SetWorldSoundObserver(WorldSoundObserver observer) { soundObserver = observer; }

void PlayWorldSound(int slot, const cLomar_VECTOR3& position) {
    if (soundObserver != nullptr) soundObserver(slot, position);
    if (cOrlen_SOUND_MANAGER* sound = cOrlen_SOUND_MANAGER::GetInstance()) sound->Play3D(slot, position, false);
}
