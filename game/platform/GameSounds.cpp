/*
 * Builds five short clips from tones and noise and stores them in the world's sound service under
 * the names that Play takes. Register has to run before those names stand for anything, and it
 * also hooks the button tick into the UI. The clips are made there once, so Play only passes a
 * name on.
 */
#include "game/platform/GameSounds.h"

#include "engine/scene/World.h"
#include "engine/sound/Sound.h"
#include "engine/sound/Synth.h"
#include "engine/ui/UISystem.h"

namespace {

using Note = eng::Synth::Note;
using Wave = eng::Synth::Wave;

// Two bright partials, the second a fourth above and a moment later: a coin.
eng::SoundClip Pay() {
    eng::SoundClip clip =
        eng::Synth::Tone({1318.5f, 1318.5f, 0.12f, 0.35f, Wave::Sine, 0.002f, 22});
    eng::Synth::Add(
        clip, eng::Synth::Tone({1760.0f, 1760.0f, 0.22f, 0.35f, Wave::Sine, 0.002f, 14}), 0.06f);
    return clip;
}

// A quick upward glide.
eng::SoundClip Pop() {
    return eng::Synth::Tone({320.0f, 880.0f, 0.09f, 0.45f, Wave::Sine, 0.002f, 25});
}

// Four notes up a major chord.
eng::SoundClip Upgrade() {
    eng::SoundClip clip;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The notes enter at 0, 0.065, 0.13 and 0.195, which makes a run instead of a chord.
    for (int i = 0; i < 4; ++i) {
        eng::Synth::Add(
            clip, eng::Synth::Tone({notes[i], notes[i], 0.16f, 0.3f, Wave::Triangle, 0.003f, 12}),
            0.065f * float(i));
    }
    return clip;
}

// A soft rush of noise under a bright chord.
eng::SoundClip Unlock() {
    eng::SoundClip clip = eng::Synth::Noise(0.12f, 0.12f, 30, 7);
    // All three tones enter at the same offset, so they sound as one chord. Each drifts up by 2
    // percent, the first from 659.25 to about 672.4.
    for (const float hz : {659.25f, 830.61f, 987.77f}) {
        eng::Synth::Add(clip, eng::Synth::Tone({hz, hz * 1.02f, 0.4f, 0.2f, Wave::Sine, 0.01f, 7}),
                        0.02f);
    }
    return clip;
}

// A short, dry tick.
eng::SoundClip Button() {
    eng::SoundClip clip =
        eng::Synth::Tone({1500.0f, 1100.0f, 0.035f, 0.3f, Wave::Square, 0.001f, 90});
    eng::Synth::Add(clip, eng::Synth::Noise(0.01f, 0.1f, 300, 3));
    return clip;
}

}  // namespace

void GameSounds::Register(eng::World& world) {
    eng::Sound& sound = world.Get<eng::Sound>();
    sound.Register(kPay, Pay());
    sound.Register(kPop, Pop());
    sound.Register(kUpgrade, Upgrade());
    sound.Register(kUnlock, Unlock());
    sound.Register(kButton, Button());
    if (eng::UISystem* ui = world.Find<eng::UISystem>()) {
        // This assignment takes the place of a handler set earlier. The lambda holds the world by
        // reference, so the world must outlive it, and a UI system created after this call gets no
        // tick.
        ui->onAnyClick = [&world](eng::Button&) { Play(world, kButton); };
    }
}

void GameSounds::Play(eng::World& world, const char* name) {
    if (eng::Sound* sound = world.Find<eng::Sound>()) sound->Play(name);
}
