/*
 * Reads the score records into voices, bars, parts and a song, then mixes the song into
 * interleaved stereo floats at kMusicRate. Each song entry fills one bar's length, and every bar
 * named by its part is added in from that start. Notes ring past their steps by the release plus a
 * quarter second and are cut at the end of the buffer. One pseudo-random state, seeded the same
 * each run, feeds all drum hits in order. The mix is soft-limited, and WriteMusic turns it into
 * 16-bit samples.
 */
#include "tools/worldart/music.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <map>

#include "tools/demo/wave_writer.h"

namespace worldart {

namespace {

constexpr float kTau = 6.2831853f;

struct VoiceSound {
    std::string wave;
    float attack, decay, sustain, release, volume, pan;
};

// Frequency of a note name such as "C4", "F#3" or "Bb5"; 0 for anything else.
float NoteFrequency(const std::string& name) {
    static const std::map<char, int> semitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !semitone.count(name[0])) return 0;
    int n = semitone.at(name[0]);
    size_t i = 1;
    if (name[i] == '#')
        ++n, ++i;
    else if (name[i] == 'b')
        --n, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    int octave = name[i] - '0';
    // This is the MIDI note number n + 12*(octave+1), with note 69 at 440 Hz. Example: "C4" gives
    // 60, or about 261.6 Hz, and "Bb5" gives 82, or about 932 Hz. Only one octave digit is read.
    return 440.0f * std::pow(2.0f, float(n + 12 * (octave + 1) - 69) / 12.0f);
}

float Oscillator(const std::string& wave, float f, float t) {
    float phase = f * t;
    if (wave == "pulse") return std::tanh(3.0f * (std::sin(kTau * phase) + 0.5f)) * 0.8f;
    // Example: phase 0 gives -1, phase 0.25 gives 0, and phase 0.5 gives 1.
    if (wave == "triangle") return 2 * std::fabs(2 * (phase - std::floor(phase + 0.5f))) - 1;
    if (wave == "organ")  // a few harmonics, soft like a small organ
        return 0.6f * std::sin(kTau * phase) + 0.25f * std::sin(2 * kTau * phase) + 0.12f * std::sin(3 * kTau * phase) +
               0.06f * std::sin(4 * kTau * phase);
    // Any other wave name plays a plain sine.
    return std::sin(kTau * phase);
}

// The attack rises linearly. The decay falls exponentially toward the sustain level with time
// constant decay. After the held time, the release multiplies the level by e^-3 once release
// seconds have passed (about 0.05).
float Adsr(const VoiceSound& v, float t, float held) {
    float level;
    if (t < v.attack)
        level = t / std::max(v.attack, 1e-4f);
    else
        level = v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / std::max(v.decay, 1e-3f));
    if (t > held) level *= std::exp(-(t - held) / std::max(v.release, 1e-3f) * 3);
    return level;
}

// One drum hit at time t after it starts: k kick, s snare, h hat.
float Drum(char kind, float t, uint32_t& noise) {
    // The state advances on every sample of every hit, including kicks.
    noise = noise * 1664525u + 1013904223u;
    float white = float(noise >> 8) / float(1 << 24) * 2 - 1;
    // The phase's rate is 55 + 60*e^(-30t) Hz, a pitch falling from 115 toward 55.
    if (kind == 'k') return std::sin(kTau * (55 * t + 60 * (1 - std::exp(-t * 30)) / 30)) * std::exp(-t * 9);
    if (kind == 's') return (0.6f * white + 0.4f * std::sin(kTau * 185 * t)) * std::exp(-t * 18);
    if (kind == 'h') return 0.35f * white * std::exp(-t * 60);
    return 0;
}

struct Score {
    float stepSeconds = 0.125f;
    std::map<std::string, VoiceSound> voices;
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> bars;  // voice, steps
    std::map<std::string, std::vector<std::string>> parts;
    std::vector<std::string> song;
};

// Unknown keys are ignored, and a later record with the same name replaces an earlier one. A bar's
// voice must already be read when the bar line comes, so voices must precede their bars in the
// file.
bool ReadScore(const ParamFile& file, Score* s, std::string* error) {
    for (const Record& r : file.records) {
        const std::string& key = r.Word(0);
        if (key == "tempo") {
            // Beats per minute with four steps per beat, floored at 20; the default of 120 gives
            // 0.125 s per step.
            s->stepSeconds = 60.0f / std::max(20.0f, r.Number(1, 120)) / 4;
        } else if (key == "voice") {
            // Words 2 to 8 are wave, attack, decay, sustain, release, volume and pan; a missing
            // number reads as 0.
            s->voices[r.Word(1)] = {r.Word(2),   r.Number(3), r.Number(4), r.Number(5),
                                    r.Number(6), r.Number(7), r.Number(8)};
        } else if (key == "bar") {
            // The steps start at word 3; min keeps the start inside a short record.
            std::vector<std::string> steps(r.words.begin() + std::min<size_t>(3, r.words.size()), r.words.end());
            if (steps.size() != 16 || !s->voices.count(r.Word(2))) {
                *error = "music line " + std::to_string(r.line) + ": a bar needs a known voice and 16 steps";
                return false;
            }
            s->bars[r.Word(1)] = {r.Word(2), steps};
        } else if (key == "part") {
            s->parts[r.Word(1)] = std::vector<std::string>(r.words.begin() + 2, r.words.end());
        } else if (key == "song") {
            s->song = std::vector<std::string>(r.words.begin() + 1, r.words.end());
        }
    }
    // Every part named by the song and every bar in those parts must exist, so rendering can index
    // the maps without checking.
    for (const std::string& part : s->song) {
        if (!s->parts.count(part)) {
            *error = "music: the song names an unknown part '" + part + "'";
            return false;
        }
        for (const std::string& bar : s->parts[part])
            if (!s->bars.count(bar)) {
                *error = "music: part '" + part + "' names an unknown bar '" + bar + "'";
                return false;
            }
    }
    if (s->song.empty()) *error = "music: no song line";
    return !s->song.empty();
}

// Adds one bar of one voice into the stereo buffer from `start` (in samples).
void RenderBar(const VoiceSound& v, const std::vector<std::string>& steps, float stepSeconds, size_t start,
               std::vector<float>* out, uint32_t& noise) {
    // Pan runs from -1 to 1: pan 0 gives full volume on both sides, and pan 0.5 gives half on the
    // left and full on the right.
    const float left = v.volume * std::min(1.0f, 1 - v.pan), right = v.volume * std::min(1.0f, 1 + v.pan);
    const size_t frames = out->size() / 2;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        // "-" continues the previous note and "." is a rest.
        if (step == "-" || step == ".") continue;
        size_t length = 1;
        while (i + length < steps.size() && steps[i + length] == "-") ++length;
        const float held = float(length) * stepSeconds;
        const size_t begin = start + size_t(float(i) * stepSeconds * kMusicRate);
        // The tail covers the release plus a quarter second, but is cut at the end of the song.
        const size_t end = std::min(frames, begin + size_t((held + v.release + 0.25f) * kMusicRate));
        // The first letter of the step picks the drum, with no envelope and no panning.
        if (v.wave == "drums") {
            for (size_t f = begin; f < end; ++f) {
                float s = Drum(step[0], float(f - begin) / kMusicRate, noise) * v.volume;
                (*out)[2 * f] += s, (*out)[2 * f + 1] += s;
            }
            continue;
        }
        std::vector<float> notes;
        // Notes of a chord are joined by '+', as in "C4+E4+G4"; a name that NoteFrequency does not
        // know is dropped.
        for (size_t p = 0, q; p <= step.size(); p = q + 1) {
            q = step.find('+', p);
            if (q == std::string::npos) q = step.size();
            if (float f = NoteFrequency(step.substr(p, q - p)); f > 0) notes.push_back(f);
        }
        for (size_t f = begin; f < end; ++f) {
            float t = float(f - begin) / kMusicRate, s = 0;
            for (float freq : notes) s += Oscillator(v.wave, freq, t);
            s *= Adsr(v, t, held);
            (*out)[2 * f] += s * left, (*out)[2 * f + 1] += s * right;
        }
    }
}

}  // namespace

std::vector<float> RenderMusic(const ParamFile& file, std::string* error) {
    Score score;
    if (!ReadScore(file, &score, error)) return {};
    // A bar is sixteen steps: at 120 bpm that is 2 s, or 44100 frames.
    const size_t barFrames = size_t(16 * score.stepSeconds * kMusicRate);
    // All bars of a part start together at the same song slot.
    std::vector<float> out(barFrames * score.song.size() * 2, 0.0f);
    uint32_t noise = 12345;
    for (size_t b = 0; b < score.song.size(); ++b)
        for (const std::string& barName : score.parts[score.song[b]]) {
            const auto& [voice, steps] = score.bars[barName];
            RenderBar(score.voices[voice], steps, score.stepSeconds, b * barFrames, &out, noise);
        }
    // Soft limit, so that loud chords bend instead of clipping.
    for (float& s : out) s = std::tanh(s * 1.1f) * 0.9f;
    return out;
}

bool WriteMusic(const ParamFile& score, const std::string& path, std::string* error) {
    std::vector<float> samples = RenderMusic(score, error);
    if (samples.empty()) return false;
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000));
    if (!WriteWaveFile(path.c_str(), 2, kMusicRate, pcm)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace worldart
