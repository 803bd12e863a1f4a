/*
 * Builds clips sample by sample at the default rate of SoundClip. Tone multiplies a waveform by an
 * attack, a decay and a closing fade; Noise does the same to seeded random values, without an
 * attack. Add layers the results, and since no step clamps the sum, Peak tells how loud it has
 * become.
 */
#include "engine/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Takes the phase in turns, from 0 up to 1, not in radians; the triangle runs from -1 at 0 to 1 at
// 0.5 and back.
float Sample(Synth::Wave wave, float phase) {
    switch (wave) {
        case Synth::Wave::Triangle:
            return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Synth::Wave::Square:
            return phase < 0.5f ? 0.6f : -0.6f;  // softer than full scale: squares are loud
        case Synth::Wave::Sine:
        default:
            return std::sin(kTwoPi * phase);
    }
}

// A short fade at the very end, so that no clip stops with a click.
float Tail(size_t i, size_t n, int rate) {
    // At 44100 Hz this is 220 samples: the factor falls from 220/221 to 1/221 on the last one.
    const size_t fade = size_t(rate) / 200;  // 5 ms
    return i + fade >= n ? float(n - i) / float(fade + 1) : 1.0f;
}

}  // namespace

SoundClip Synth::Tone(const Note& note) {
    SoundClip clip;
    const int rate = clip.sampleRate;
    const size_t n = size_t(std::max(0.0f, note.seconds) * float(rate));
    clip.samples.resize(n);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(rate);
        // Reaches 1 on the last sample, so the glide ends on endHz; a single sample would divide
        // by zero.
        const float along = n > 1 ? float(i) / float(n - 1) : 0.0f;
        const float hz = note.startHz + (note.endHz - note.startHz) * along;
        const float attack =
            note.attackSeconds > 0.0f ? std::min(1.0f, t / note.attackSeconds) : 1.0f;
        const float decay = std::exp(-note.decayPerSecond * std::max(0.0f, t - note.attackSeconds));
        clip.samples[i] = note.gain * attack * decay * Tail(i, n, rate) * Sample(note.wave, phase);
        // Adding up the phase keeps the wave continuous while the pitch moves; dropping whole
        // turns keeps the float precise.
        phase += hz / float(rate);
        phase -= std::floor(phase);
    }
    return clip;
}

SoundClip Synth::Noise(float seconds, float gain, float decayPerSecond, uint32_t seed) {
    SoundClip clip;
    const int rate = clip.sampleRate;
    const size_t n = size_t(std::max(0.0f, seconds) * float(rate));
    clip.samples.resize(n);
    // Seeds 0 and 1 therefore give the same noise.
    uint32_t state = seed ? seed : 1u;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, map to -1 up to just below 1.
        const float white = float(state >> 8) / float(1u << 23) - 1.0f;
        const float t = float(i) / float(rate);
        clip.samples[i] = gain * std::exp(-decayPerSecond * t) * Tail(i, n, rate) * white;
    }
    return clip;
}

void Synth::Add(SoundClip& a, const SoundClip& b, float offsetSeconds) {
    // A negative offset counts as 0, and b is added sample for sample, without resampling.
    const size_t offset = size_t(std::max(0.0f, offsetSeconds) * float(a.sampleRate));
    if (a.samples.size() < offset + b.samples.size()) a.samples.resize(offset + b.samples.size());
    for (size_t i = 0; i < b.samples.size(); ++i) a.samples[offset + i] += b.samples[i];
}

float Synth::Peak(const SoundClip& clip) {
    float peak = 0.0f;
    for (const float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace eng
