// The mixer: voices, their limits, muting and the limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/Synth.h"

namespace {

constexpr int kRate = eng::SoundClip::kSampleRate;

// Gives the largest absolute sample, so negative swings count as well; an empty buffer gives 0.
float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (const float s : v) p = std::max(p, std::fabs(s));
    return p;
}

// Sums in double so that thousands of small squares keep their precision; the empty case avoids a
// division by zero.
float Rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (const float s : v) sum += double(s) * s;
    return v.empty() ? 0.0f : float(std::sqrt(sum / double(v.size())));
}

// A loud clip of 0.2 s.
eng::SoundClip Loud() {
    return eng::Synth::Tone({880.0f, 880.0f, 0.2f, 0.9f, eng::Synth::Wave::Sine, 0.001f, 2.0f});
}

// Pulls the given time out of the mixer in one call. The tests use this as their clock: voices run
// out and cooldowns pass as samples are mixed, without any sleeping. The length is cut down to
// whole samples.
std::vector<float> MixSeconds(eng::Sound& sound, float seconds) {
    std::vector<float> out(size_t(seconds * float(kRate)));
    sound.Mix(out.data(), int(out.size()));
    return out;
}

TEST(Sound, APlayedClipIsHeardAndThenTheVoiceEnds) {
    eng::Sound sound;
    sound.Register("pay", Loud());
    EXPECT_TRUE(sound.Play("pay"));
    EXPECT_EQ(sound.voiceCount(), 1);
    EXPECT_GT(Rms(MixSeconds(sound, 0.1f)), 0.1f);
    // Together with the 0.1 s above this makes 0.3 s, past the end of the 0.2 s clip.
    MixSeconds(sound, 0.2f);
    EXPECT_EQ(sound.voiceCount(), 0);
    EXPECT_EQ(Peak(MixSeconds(sound, 0.1f)), 0.0f) << "silence once it has played";
}

TEST(Sound, MutedItStartsNothingAndStopsWhatPlays) {
    eng::Sound sound;
    sound.Register("pay", Loud());
    sound.Play("pay");
    sound.SetEnabled(false);
    EXPECT_EQ(sound.voiceCount(), 0);
    EXPECT_FALSE(sound.Play("pay"));
    // Muting dropped the voice and the refused Play added none, so nothing is left to mix.
    EXPECT_EQ(Peak(MixSeconds(sound, 0.3f)), 0.0f);
    sound.SetEnabled(true);
    EXPECT_TRUE(sound.Play("pay"));
    EXPECT_GT(Peak(MixSeconds(sound, 0.1f)), 0.0f);
}

TEST(Sound, UnknownOrEmptyClipsPlayNothing) {
    eng::Sound sound;
    sound.Register("empty", eng::SoundClip{});
    EXPECT_FALSE(sound.Play("missing"));
    EXPECT_FALSE(sound.Play("empty"));
    EXPECT_EQ(Peak(MixSeconds(sound, 0.05f)), 0.0f);
}

TEST(Sound, AClipDoesNotRestartWithinItsCooldown) {
    eng::Sound sound;
    sound.limits.cooldownSeconds = 0.05f;
    sound.Register("pay", Loud());
    EXPECT_TRUE(sound.Play("pay"));
    EXPECT_FALSE(sound.Play("pay")) << "the same instant";
    MixSeconds(sound, 0.04f);
    EXPECT_FALSE(sound.Play("pay"));
    // 0.04 + 0.011 = 0.051 s, just over the cooldown, with room for the part samples that
    // MixSeconds cuts off.
    MixSeconds(sound, 0.011f);
    EXPECT_TRUE(sound.Play("pay"));
    // The first voice lasts 0.2 s and is still playing beside the new one.
    EXPECT_EQ(sound.voiceCount(), 2);
}

TEST(Sound, VoiceLimitsMakeTheOldestGiveWay) {
    eng::Sound sound;
    // Three voices in all, two per clip, and no cooldown, so repeated plays in the same instant
    // are accepted.
    sound.limits = {3, 2, 0.0f};
    sound.Register("a", Loud());
    sound.Register("b", Loud());
    // Play still returns true at the limit: the new voice starts and an older one makes room.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sound.Play("a"));
    EXPECT_EQ(sound.voiceCount(), 2) << "two of one clip at most";
    sound.Play("b");
    sound.Play("b");
    // Two voices of each clip would make four, so one had to give way to the total limit.
    EXPECT_EQ(sound.voiceCount(), 3) << "three in all";
}

TEST(Sound, SixtyPaymentsInOneSecondNeverClipAndStayNearOnePaymentsLoudness) {
    eng::Sound sound;
    sound.Register("pay", Loud());
    // One payment alone.
    sound.Play("pay");
    // Mixing 0.3 s lets this voice finish, so the loop below starts from silence.
    const float single = Peak(MixSeconds(sound, 0.3f));
    // Sixty in one second, one every 1/60 s, mixed in 1/60 s pieces as a device would pull.
    std::vector<float> all;
    // Without limits, a 0.2 s clip started every 1/60 s would pile up about twelve voices deep.
    for (int i = 0; i < 60; ++i) {
        sound.Play("pay");
        const std::vector<float> piece = MixSeconds(sound, 1.0f / 60.0f);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    EXPECT_LT(Peak(all), 1.0f) << "never at or past full scale";
    EXPECT_LT(Peak(all), single * 2.0f) << "no pile-up far above one payment";
    EXPECT_LE(sound.voiceCount(), sound.limits.voicesPerClip);
}

TEST(Sound, TheLimiterKeepsEverySampleInsideFullScale) {
    const float inputs[] = {0.0f, 0.3f, 0.5f, -0.5f, 0.8f, -2.0f, 10.0f, 1e9f, NAN};
    float last = 0.0f;
    for (const float x : inputs) {
        const float y = eng::Sound::SoftLimit(x);
        // A comparison with NaN is false, so for the NAN input this also fails unless the limiter
        // turns it into a number.
        EXPECT_LT(std::fabs(y), 1.0f) << x;
        if (std::fabs(x) <= 0.5f) {
            EXPECT_EQ(y, x) << "untouched below the knee";
        }
        // Compares only the positive inputs above the knee, here 0.8 and then 10; last carries the
        // earlier output, so the order of inputs matters.
        if (x > 0.5f && x < 1e8f) {
            EXPECT_GT(y, 0.5f);
            EXPECT_GE(y, last) << "still rising";
            last = y;
        }
    }
}

TEST(Synth, ToneGlidesUnderItsEnvelopeAndEndsWithoutAClick) {
    const eng::SoundClip clip =
        eng::Synth::Tone({440.0f, 880.0f, 0.1f, 0.5f, eng::Synth::Wave::Sine, 0.005f, 10.0f});
    ASSERT_EQ(clip.samples.size(), size_t(0.1f * kRate));
    EXPECT_LE(eng::Synth::Peak(clip), 0.5f);
    EXPECT_GT(eng::Synth::Peak(clip), 0.3f);
    EXPECT_EQ(clip.samples.front(), 0.0f) << "the attack starts from silence";
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << "faded out at the end";
    // Zero crossings per half: the second half, at a higher pitch, crosses more often.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        // Starts one past from because each step compares a sample with the one before it; a
        // change of sign adds 1.
        for (size_t i = from + 1; i < to; ++i)
            n += (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f);
        return n;
    };
    const size_t half = clip.samples.size() / 2;
    // If the glide is linear, the halves average 550 Hz and 770 Hz, a ratio of 1.4, which leaves
    // room above the required 5/4.
    EXPECT_GT(crossings(half, clip.samples.size()), crossings(0, half) * 5 / 4);
}

TEST(Synth, NoiseIsTheSameForTheSameSeed) {
    const eng::SoundClip a = eng::Synth::Noise(0.02f, 0.5f, 0.0f, 9);
    const eng::SoundClip b = eng::Synth::Noise(0.02f, 0.5f, 0.0f, 9);
    const eng::SoundClip c = eng::Synth::Noise(0.02f, 0.5f, 0.0f, 10);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    EXPECT_LE(eng::Synth::Peak(a), 0.5f);
}

}  // namespace
