// Writes the demo's sounds into the folder given as the only argument: "beep.wav" (a short
// sine tone), "noise.wav" (a decaying noise burst) and "music.wav" (a looping stereo arpeggio).
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/base/random.h"
#include "tools/demo/wave_writer.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int EFFECT_RATE = 22050;  // samples per second
constexpr int MUSIC_RATE = 44100;

int16_t ToSample(double value) {
    return static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * 32767.0));
}

// A sine tone with a short attack and a linear release, so it starts and ends without a click.
std::vector<int16_t> Beep(double frequency, double seconds) {
    const int count = static_cast<int>(seconds * EFFECT_RATE);
    std::vector<int16_t> samples(count);
    for (int index = 0; index < count; ++index) {
        const double t = static_cast<double>(index) / EFFECT_RATE;
        const double envelope = std::fmin(1.0, t / 0.005) * (1.0 - static_cast<double>(index) / count);
        samples[index] = ToSample(0.6 * envelope * std::sin(2.0 * PI * frequency * t));
    }
    return samples;
}

std::vector<int16_t> Noise(double seconds) {
    cLomar_RANDOM random(12345);
    const int count = static_cast<int>(seconds * EFFECT_RATE);
    std::vector<int16_t> samples(count);
    for (int index = 0; index < count; ++index) {
        const double value = static_cast<double>(random.Next()) / cLomar_RANDOM::MAX_VALUE * 2.0 - 1.0;
        samples[index] = ToSample(0.5 * value * std::exp(-8.0 * index / count));
    }
    return samples;
}

// Four bars of a plucked arpeggio, the right voice a third below the left; every note has died
// away before the next starts, so the file loops without a click.
std::vector<int16_t> Music() {
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23};
    const int stepSamples = MUSIC_RATE / 4;
    std::vector<int16_t> samples;
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const double left = notes[step];
            const double right = notes[(step + 2) % 8] / 2.0;
            for (int index = 0; index < stepSamples; ++index) {
                const double t = static_cast<double>(index) / MUSIC_RATE;
                const double envelope = std::exp(-6.0 * t) * std::fmin(1.0, t / 0.003);
                samples.push_back(ToSample(0.35 * envelope * std::sin(2.0 * PI * left * t)));
                samples.push_back(ToSample(0.35 * envelope * std::sin(2.0 * PI * right * t)));
            }
        }
    }
    return samples;
}

bool Write(const std::string& folder, const char* name, int channels, int rate, const std::vector<int16_t>& samples) {
    const std::string path = folder + "/" + name;
    if (!WriteWaveFile(path.c_str(), channels, rate, samples)) {
        fprintf(stderr, "demo_sounds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: demo_sounds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder, "beep.wav", 1, EFFECT_RATE, Beep(880.0, 0.3)) &&
                         Write(folder, "noise.wav", 1, EFFECT_RATE, Noise(0.25)) &&
                         Write(folder, "music.wav", 2, MUSIC_RATE, Music());
    return written ? 0 : 1;
}
