// CPU cost of mixing looping voices, as the share of one core that one second of audio takes.
// SDL's disk driver with no delay mixes as fast as it can into /dev/null; the mixing thread's
// own CPU time per second of mixed audio is the cost. Goal: 64 voices under 2 % of one core.
#include "foundation/app/sound_manager.h"
#include "platform/audio/mixer.h"
#include "tests/app/wave_fixture.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr uint64_t kBytesPerSecond = uint64_t{audio::kMixRate} * audio::kMixChannels * 2;

std::atomic<uint64_t> mixedBytes{0};
std::atomic<uint64_t> awaitedBytes{0};
std::atomic<int64_t> mixingThreadNs{0};  // CPU time of the mixing thread at its latest pass

int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Mixing thread: counts what the mixer has produced and wakes the benchmark once it has what
// it waits for (waking it more often would add to the mixing thread's time).
void CountMixed(void*, Uint8*, int length) {
    mixingThreadNs.store(ThreadCpuNs());
    const uint64_t total = mixedBytes.fetch_add(static_cast<uint64_t>(length)) + static_cast<uint64_t>(length);
    if (total >= awaitedBytes.load()) mixedBytes.notify_all();
}

void WaitForMixed(uint64_t target) {
    awaitedBytes.store(target);
    for (uint64_t seen = mixedBytes.load(); seen < target; seen = mixedBytes.load()) mixedBytes.wait(seen);
}

// A scratch working directory with a one-second looping tone in it.
void PrepareScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_audio_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
    wave_fixture::WriteFile("tone.wav", wave_fixture::ToneWave(22050));
}

// Starts looping positional voices around the listener, each with its own pan and level;
// the number started.
int StartVoices(cOrlen_SOUND_MANAGER& sound, int voices) {
    sound.LoadSample(0, "tone.wav", voices, 100.0f, true);
    int started = 0;
    for (int i = 0; i < voices; ++i) {
        const float angle = static_cast<float>(i) * 0.7f;
        const float distance = 1.0f + static_cast<float>(i);
        const cLomar_VECTOR3 position(distance * std::sin(angle), 0.0f, distance * std::cos(angle));
        if (sound.Play3D(0, position, true) >= 0) ++started;
    }
    return started;
}

void BM_MixOneSecondOfLoopingVoices(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    PrepareScratchDirectory();
    CreateSoundManager(nullptr, 10, 64);
    cOrlen_SOUND_MANAGER& sound = *cOrlen_SOUND_MANAGER::GetInstance();
    if (StartVoices(sound, static_cast<int>(state.range(0))) != state.range(0))
        state.SkipWithError("voices did not start");
    Mix_SetPostMix(&CountMixed, nullptr);
    WaitForMixed(mixedBytes.load() + kBytesPerSecond / 10);  // warm up
    const uint64_t startBytes = mixedBytes.load();
    const int64_t startNs = mixingThreadNs.load();
    for (auto _ : state) WaitForMixed(mixedBytes.load() + kBytesPerSecond);
    const double audioSeconds = static_cast<double>(mixedBytes.load() - startBytes) / kBytesPerSecond;
    const double cpuSeconds = static_cast<double>(mixingThreadNs.load() - startNs) * 1e-9;
    Mix_SetPostMix(nullptr, nullptr);
    DestroySoundManager();
    // CPU seconds of the mixing thread per second of audio, as a percentage of one core.
    state.counters["core_percent"] = 100.0 * cpuSeconds / audioSeconds;
}
BENCHMARK(BM_MixOneSecondOfLoopingVoices)->Arg(0)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
