#pragma once

#include <vector>

namespace eng {

// A short mono sound: samples from -1 to 1 at a sample rate.
struct SoundClip {
    static constexpr int kSampleRate = 44100;

    std::vector<float> samples;
    int sampleRate = kSampleRate;

    float seconds() const { return float(samples.size()) / float(sampleRate); }
};

}  // namespace eng
