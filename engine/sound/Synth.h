#pragma once

#include <cstdint>

#include "engine/sound/SoundClip.h"

namespace eng {

// Makes sound clips from nothing: notes that glide in pitch under an attack and an exponential
// decay, bursts of noise, and the sum of clips. Everything is deterministic (the noise has its
// own seed), so the same recipe gives the same samples on every run.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square };

    struct Note {
        float startHz = 440.0f;
        float endHz = 440.0f;  // the pitch glides from startHz to endHz over the note
        float seconds = 0.1f;
        float gain = 0.5f;
        Wave wave = Wave::Sine;
        float attackSeconds = 0.003f;
        float decayPerSecond = 10.0f;  // the envelope falls as exp(-decay * t) after the attack
    };

    static SoundClip Tone(const Note& note);
    static SoundClip Noise(float seconds, float gain, float decayPerSecond, uint32_t seed);
    // Adds b into a, starting offsetSeconds into a; a grows as needed.
    static void Add(SoundClip& a, const SoundClip& b, float offsetSeconds = 0.0f);
    // The largest absolute sample.
    static float Peak(const SoundClip& clip);
};

}  // namespace eng
