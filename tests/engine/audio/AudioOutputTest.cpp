// The sound effects through SDL's dummy audio driver (set by the test run).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/sound/Sound.h"
#include "engine/sound/Synth.h"

namespace {

TEST(AudioOutput, PlaysThroughTheDummyDriverWithoutError) {
    ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr) << "the test run sets the dummy driver";
    eng::Sound sound;
    sound.Register("pay", eng::Synth::Tone({880, 880, 0.2f, 0.5f}));
    eng::AudioOutput out(sound);
    ASSERT_TRUE(out.open()) << out.problem();
    EXPECT_TRUE(out.problem().empty());
    EXPECT_TRUE(sound.Play("pay"));
    // The driver pulls the mix on its own thread, in real time: the voice plays out and ends.
    // The wait's bound only stops a driver that never pulls; it is far above the 0.2 s of sound
    // so that a busy machine, whose audio thread gets the processor late, still passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (sound.voiceCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sound.voiceCount(), 0);
    EXPECT_GE(out.samplesPulled(), uint64_t(0.2f * eng::SoundClip::kSampleRate));
}

TEST(AudioOutput, WithNoUsableDriverItStaysClosedAndHarmless) {
    eng::Sound sound;
    sound.Register("pay", eng::Synth::Tone({880, 880, 0.2f, 0.5f}));
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv below may invalidate the pointer from getenv.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The output lives in a block of its own, so it is destroyed before the driver's name is
        // put back.
        eng::AudioOutput out(sound);
        EXPECT_FALSE(out.open());
        EXPECT_FALSE(out.problem().empty());
        EXPECT_TRUE(sound.Play("pay")) << "the game still asks; nobody hears it";
        EXPECT_EQ(out.samplesPulled(), 0u);
    }
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
