// Any bytes as the configuration file "config.txt"; what is read is written and read again and
// must come back the same.
#include <cstdint>

#include "foundation/app/application.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// A minimal application whose constructor takes the configuration path. Run and Render do nothing,
// so only reading and writing the configuration is exercised.
class cConfigApplication : public cOrlen_APPLICATION {
public:
    explicit cConfigApplication(const char* path) : cOrlen_APPLICATION(0, path) {}
    void Run() override {}
    void Render(int) override {}
};

// Compares the six settings that a configuration round trip must keep.
bool SameSettings(const cOrlen_APPLICATION& a, const cOrlen_APPLICATION& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.GetBitDepth() == b.GetBitDepth() &&
           a.IsFullscreen() == b.IsFullscreen() && a.GetLanguage() == b.GetLanguage() && a.IsFogUsed() == b.IsFogUsed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("config.txt", data, size);
    fuzz::RunCaptured([] {
        cConfigApplication application("config.txt");
        application.ReadConfig();
        // Writing must succeed for anything that was read. Reading it back must then give the same
        // settings, otherwise the fuzzer traps.
        if (!application.WriteConfig("again.txt")) __builtin_trap();
        cConfigApplication again("again.txt");
        again.ReadConfig();
        if (!SameSettings(application, again)) __builtin_trap();
    });
    return 0;
}
