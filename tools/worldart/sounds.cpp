/*
 * Renders each line of a sound parameter file to mono samples and writes them out as WAV files
 * plus a text list. A line's words give an id, a 2D or 3D mark, a file name, numbers for the list,
 * a recipe name, a length and the recipe's parameters. Synthesize looks the recipe up in a static
 * table of functions and calls it once per sample. Each call gets the time and one noise source
 * whose state carries from sample to sample; the result is then normalised and faded. WriteSounds
 * converts the samples to 16-bit, writes each WAV, and writes the list only after every sound has
 * succeeded.
 */
#include "tools/worldart/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <functional>

#include "tools/demo/wave_writer.h"
#include "tools/worldart/image.h"

namespace worldart {

namespace {

constexpr float kTau = 6.2831853f;

// Attack / decay envelope in seconds over a note of `length` seconds, exponential tail.
float Envelope(float t, float attack, float length) {
    // The level rises linearly over the attack, then decays to e^-5 (about 0.7%) at length seconds
    // past the attack.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / std::max(0.001f, length) * 5.0f);
}

// A one-pole low-pass over white noise, reproducible.
struct NoiseSource {
    uint32_t state;
    float last = 0;
    float White() {
        // This is a linear congruential step; the top 24 bits are mapped to [-1, 1).
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) * 2 - 1;
    }
    float Low(float cutoff) {
        // One-pole coefficient: at a 2000 Hz cutoff and 22050 Hz, k is about 0.43. last carries
        // over between calls, so each call yields one filtered sample and also advances the White
        // sequence.
        float k = 1 - std::exp(-kTau * cutoff / float(kSampleRate));
        last += (White() - last) * k;
        return last;
    }
};

struct Voice {
    float seconds;
    std::vector<float> p;
    // A missing parameter reads as the fallback, which is 0 by default.
    float P(size_t i, float fallback = 0) const { return i < p.size() ? p[i] : fallback; }
};

using Recipe = std::function<float(const Voice&, float t, NoiseSource&)>;

float Bell(float f, float t) {  // FM bell: ratio 3.5, index falling with time
    // At t 0.5 the index is 2.5·e^-3, about 0.12, so the bell settles to almost a plain sine.
    float index = 2.5f * std::exp(-t * 6);
    return std::sin(kTau * f * t + index * std::sin(kTau * f * 3.5f * t));
}

const std::map<std::string, Recipe>& Recipes() {
    // The table is built once on the first call and shared by all later lookups.
    static const std::map<std::string, Recipe> recipes = {
        {"click",
         [](const Voice& v, float t, NoiseSource& n) {
             // A sine at P(0) carries 30% white noise, with a 1 ms attack and a decay over half
             // the length.
             return (std::sin(kTau * v.P(0) * t) * 0.7f + n.White() * 0.3f) * Envelope(t, 0.001f, v.seconds * 0.5f);
         }},
        {"chime",
         [](const Voice& v, float t, NoiseSource&) {
             // The notes one after another, each ringing on.
             const float step = v.seconds / float(v.p.size() + 1);
             // Example: three notes over 1 s give a step of 0.25, so they start at 0, 0.25 and 0.5
             // and each decays over the time left. With no notes the output is silent and is
             // written as all zeros.
             float s = 0;
             for (size_t i = 0; i < v.p.size(); ++i) {
                 float local = t - step * float(i);
                 if (local >= 0) s += Bell(v.p[i], local) * Envelope(local, 0.004f, v.seconds - step * float(i)) * 0.5f;
             }
             return s;
         }},
        {"boing",
         [](const Voice& v, float t, NoiseSource&) {
             // Pitch glides from P(0) to P(1) over the first half, then holds. The wobble adds up
             // to 25% at 14 Hz and dies away.
             float f = v.P(0) + (v.P(1) - v.P(0)) * std::min(1.0f, t / v.seconds * 2);
             float wobble = 1 + 0.25f * std::sin(kTau * 14 * t) * std::exp(-t * 4);
             return std::sin(kTau * f * wobble * t) * Envelope(t, 0.005f, v.seconds);
         }},
        {"sweep",
         [](const Voice& v, float t, NoiseSource&) {
             float k = t / v.seconds, f = v.P(0) + (v.P(1) - v.P(0)) * k;
             // The phase is the integral of the linearly changing frequency, f0·t +
             // (f1−f0)·t²/(2T), so the pitch moves smoothly; sin(2π·f·t) would sweep twice as far.
             // Samples where f is zero or below are muted.
             float phase = kTau * (v.P(0) * t + (v.P(1) - v.P(0)) * t * k * 0.5f);
             float square = std::sin(phase) > 0 ? 0.6f : -0.6f;
             return (0.6f * std::sin(phase) + 0.25f * square) * Envelope(t, 0.005f, v.seconds) * (f > 0 ? 1.0f : 0.0f);
         }},
        {"hurt",
         [](const Voice& v, float t, NoiseSource& n) {
             float k = t / v.seconds, f = v.P(0) + (v.P(1) - v.P(0)) * k;
             // The sawtooth comes from the fractional part of f·t. It carries a 30 Hz tremolo plus
             // noise low-passed at 2000 Hz.
             float saw = 2 * std::fmod(f * t, 1.0f) - 1;
             return (0.5f * saw * (1 + 0.5f * std::sin(kTau * 30 * t)) + 0.3f * n.Low(2000)) *
                    Envelope(t, 0.005f, v.seconds);
         }},
        {"thud",
         [](const Voice& v, float t, NoiseSource& n) {
             // Pitch starts at 2.5·P(0) and falls back to P(0) within about 0.1 s.
             float f = v.P(0) * (1 + 1.5f * std::exp(-t * 40));
             return (std::sin(kTau * f * t) + 0.4f * n.Low(800)) * Envelope(t, 0.002f, v.seconds * 0.6f);
         }},
        {"buzz",
         [](const Voice& v, float t, NoiseSource&) {
             float f = v.P(0) * (1 + 0.04f * std::sin(kTau * 7 * t));
             float saw = 2 * std::fmod(f * t, 1.0f) - 1;
             // There is no envelope: the half-sine swell is zero at both ends. Vibrato is 4% at 7
             // Hz, and a 3 Hz flutter dips the level to 40%.
             float swell = std::sin(kPi * std::min(1.0f, t / v.seconds));
             return 0.5f * saw * swell * (0.7f + 0.3f * std::sin(kTau * 3 * t));
         }},
        {"yip",
         [](const Voice& v, float t, NoiseSource& n) {
             float k = t / v.seconds;
             // Pitch rises to 1.6·P(0) at mid-length and falls back. The second partial at 2.01
             // times the pitch beats slightly against the first.
             float f = v.P(0) * (1 + 0.6f * std::sin(kPi * k));
             return (std::sin(kTau * f * t) * 0.6f + std::sin(kTau * f * 2.01f * t) * 0.3f + 0.1f * n.Low(3000)) *
                    std::sin(kPi * std::min(1.0f, k * 1.2f));
         }},
        {"spit",
         [](const Voice& v, float t, NoiseSource& n) {
             // A pop whose frequency decays fast under a steep fade sits over a short burst of
             // noise.
             float pop = std::sin(kTau * v.P(0) * std::exp(-t * 20) * t) * std::exp(-t * 30);
             return 0.6f * n.Low(4000) * Envelope(t, 0.002f, v.seconds * 0.3f) + 0.6f * pop;
         }},
        {"snuffle",
         [](const Voice& v, float t, NoiseSource& n) {
             // Five sniffs a second: the positive half of the sine, squared, gates noise whose
             // cutoff is P(0). The level falls linearly to zero at the end.
             float sniff = std::max(0.0f, std::sin(kTau * 5 * t));
             return n.Low(v.P(0)) * sniff * sniff * 1.4f * (1 - t / v.seconds);
         }},
        {"creak",
         [](const Voice& v, float t, NoiseSource& n) {
             float f = v.P(0) * (1 + 0.3f * std::sin(kTau * 1.3f * t));
             // Raising to the 12th power turns each positive sine half into a narrow pulse, one
             // per cycle of f. The pulse rate wobbles by up to 30% at 1.3 Hz.
             float pulses = std::pow(std::max(0.0f, std::sin(kTau * f * t)), 12.0f);
             return (pulses * 0.8f + 0.1f * n.Low(600)) * std::sin(kPi * t / v.seconds);
         }},
        {"birds",
         [](const Voice& v, float t, NoiseSource&) {
             // Three chirps: quick falling-rising sweeps.
             float s = 0;
             for (int i = 0; i < 3; ++i) {
                 // Chirps start at 0.1, 0.4 and 0.7 s and last 0.16 s whatever the length, each
                 // 15% higher than the one before. A length under 0.86 s cuts off the later ones.
                 float start = 0.1f + 0.3f * float(i), local = t - start;
                 if (local < 0 || local > 0.16f) continue;
                 float f = v.P(0) * (1 + 0.4f * std::sin(kTau * 12 * local)) * (1 + 0.15f * float(i));
                 s += std::sin(kTau * f * local) * std::sin(kPi * local / 0.16f);
             }
             return s * 0.6f;
         }},
        {"water",
         [](const Voice& v, float t, NoiseSource& n) {
             float lap = 0.5f + 0.5f * std::sin(kTau * 1.4f * t);
             // The cutoff swings between 0.6 and 1.6 times P(0) at 1.4 Hz, and the level follows
             // the same lap.
             return n.Low(v.P(0) * (0.6f + lap)) * 2.0f * lap * std::sin(kPi * t / v.seconds);
         }},
        {"shimmer",
         [](const Voice& v, float t, NoiseSource&) {
             float s = 0;
             // Partials sit at 1, 1.5, 2 and 2.5 times P(0), each with its own tremolo from 3 to 6
             // Hz.
             for (int i = 0; i < 4; ++i)
                 s += std::sin(kTau * v.P(0) * (1 + 0.5f * float(i)) * t) *
                      (0.5f + 0.5f * std::sin(kTau * (3 + float(i)) * t));
             return 0.25f * s * std::sin(kPi * t / v.seconds);
         }},
        {"crackle",
         [](const Voice& v, float t, NoiseSource& n) {
             // White is uniform in [-1, 1), so about 0.25% of samples, some 55 a second, get a
             // pop. This draw and Low's both advance the same sequence.
             float pop = n.White() > 0.995f ? 1.0f : 0.0f;
             return (0.6f * n.Low(900) + pop * 0.8f) * std::sin(kPi * t / v.seconds);
         }},
    };
    return recipes;
}

}  // namespace

std::vector<float> Synthesize(const Record& line, std::string* error) {
    auto it = Recipes().find(line.Word(5));
    Voice voice{line.Number(6, 0.5f), {}};
    // Recipe parameters are words 7 onwards.
    for (size_t i = 7; i < line.words.size(); ++i) voice.p.push_back(line.Number(i));
    // Lengths must lie in (0, 10] seconds; the one message covers both failures.
    if (it == Recipes().end() || voice.seconds <= 0 || voice.seconds > 10) {
        *error = "sounds line " + std::to_string(line.line) + ": unknown recipe or length '" + line.Word(5) + "'";
        return {};
    }
    // The noise seed comes from the id in word 0, so each line renders the same on every run.
    NoiseSource noise{uint32_t(line.Number(0) * 7919 + 17)};
    // The sample count is truncated: 0.3 s gives 6615 samples.
    std::vector<float> out(size_t(voice.seconds * float(kSampleRate)));
    for (size_t i = 0; i < out.size(); ++i) out[i] = it->second(voice, float(i) / float(kSampleRate), noise);
    // Normalise to a common peak, then fade the last 5 ms so that nothing clicks at the end.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // 22050 / 200 is 110 samples, about 5 ms, or the whole sound if it is shorter.
    const size_t fade = std::min(out.size(), size_t(kSampleRate / 200));
    for (size_t i = 0; i < out.size(); ++i) {
        // The peak goes to 0.8, and a silent sound stays all zeros.
        out[i] *= peak > 0 ? 0.8f / peak : 0.0f;
        // Example: with 1000 samples the fade covers samples 890 to 999, scaling 890 by 110/110
        // and 999 by 1/110.
        if (i + fade >= out.size()) out[i] *= float(out.size() - i) / float(fade);
    }
    return out;
}

bool WriteSounds(const ParamFile& sounds, const std::string& folder, std::string* error) {
    std::string list;  // the list has no comment syntax
    for (const Record& line : sounds.records) {
        // The first failing line stops everything: WAVs already written stay on disk and sfx.txt
        // is not written.
        std::vector<float> samples = Synthesize(line, error);
        if (samples.empty()) return false;
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000));
        // The list names the file with a backslash, while the disk path uses a forward slash.
        const std::string file = "sfx\\" + line.Word(2) + ".wav";
        if (!WriteWaveFile((folder + "/sfx/" + line.Word(2) + ".wav").c_str(), 1, kSampleRate, pcm)) {
            *error = "cannot write " + file;
            return false;
        }
        // Only the exact word "3D" selects a 3D entry, which also carries word 4.
        const bool positional = line.Word(1) == "3D";
        // snprintf cuts off any entry longer than 255 characters.
        char entry[256];
        if (positional)
            std::snprintf(entry, sizeof entry, "Add3DSFX %d \"%s\" %d %g 0\n", int(line.Number(0)), file.c_str(),
                          int(line.Number(3)), double(line.Number(4)));
        else
            std::snprintf(entry, sizeof entry, "Add2DSFX %d \"%s\" %d\n", int(line.Number(0)), file.c_str(),
                          int(line.Number(3)));
        list += entry;
    }
    std::FILE* f = std::fopen((folder + "/sfx.txt").c_str(), "wb");
    if (!f) {
        *error = "cannot write sfx.txt";
        return false;
    }
    // The list is written in one piece only after every sound succeeded; "wb" keeps the newlines
    // as written.
    bool ok = std::fwrite(list.data(), 1, list.size(), f) == list.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace worldart
