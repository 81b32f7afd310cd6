#pragma once
class cLomar_VECTOR3;

// A positional, non-looping sound of the world through the sound manager; nothing is played
// when no sound manager exists.
void PlayWorldSound(int slot, const cLomar_VECTOR3& position);

// Sees every world sound before it is played (null: none). Lets tests and tools follow the world's
// sound events without an audio device.
using WorldSoundObserver = void (*)(int slot, const cLomar_VECTOR3& position);
void SetWorldSoundObserver(WorldSoundObserver observer);
