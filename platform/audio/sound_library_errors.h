#pragma once

// The ALSA library, which SDL's audio driver loads, writes its own lines to stderr when it cannot
// open a device (a machine without a sound card writes a dozen). This turns them off, so that the
// one line the mixer writes for a missing device is all the user sees. Does nothing when the
// library is not installed.
namespace audio {

void SilenceSoundLibraryErrors();

}  // namespace audio
