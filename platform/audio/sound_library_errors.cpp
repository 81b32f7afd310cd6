#include "platform/audio/sound_library_errors.h"

#include <dlfcn.h>

namespace audio {
namespace {

// The library's error handler type: file, line, function, error number, printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void IgnoreError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundLibraryErrors() {
    // The same shared object SDL loads later, kept loaded so the handler stays in place.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (library == nullptr) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(IgnoreError);
    dlclose(library);
}

}  // namespace audio
