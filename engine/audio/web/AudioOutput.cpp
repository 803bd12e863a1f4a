// The page's sound: the same Sound mixed into the browser's Web Audio. Browsers start audio only
// from a user's gesture, so the output opens on the page's first touch, click or key: a
// audio node (web/page.js) pulls mono floats at 44.1 kHz through idleward_audio_pull (on
// the main thread, between frames). Where the page has no Web Audio it stays closed and silent.

#include "engine/audio/AudioOutput.h"

#include <emscripten.h>

#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundClip.h"

namespace eng {

namespace {

AudioOutput* current = nullptr;
Sound* currentSound = nullptr;
std::vector<float> buffer;
uint64_t pulledTotal = 0;

}  // namespace

AudioOutput::AudioOutput(Sound& sound) : sound_(sound) {
    current = this;
    currentSound = &sound;
    // web/page.js opens the browser's audio on the first gesture; 0 without Web Audio.
    const int ok =
        EM_ASM_INT({ return Module.openAudioOnGesture ? Module.openAudioOnGesture($0) : 0; },
                   SoundClip::kSampleRate);
    if (ok) {
        device_ = 1;
    } else {
        problem_ = "no audio: this browser has no Web Audio";
    }
}

AudioOutput::~AudioOutput() {
    EM_ASM({
        if (Module.closeAudio) Module.closeAudio();
    });
    if (current == this) {
        current = nullptr;
        currentSound = nullptr;
    }
}

uint64_t AudioOutput::samplesPulled() const {
    return pulledTotal;
}

void AudioOutput::Pull(void*, uint8_t*, int) {}

}  // namespace eng

// Mixes `frames` samples for the page's audio node; the address of the floats, or 0 when no
// output is open.
extern "C" EMSCRIPTEN_KEEPALIVE float* idleward_audio_pull(int frames) {
    if (!eng::currentSound || frames <= 0) return nullptr;
    eng::buffer.resize(size_t(frames));
    eng::currentSound->Mix(eng::buffer.data(), frames);
    eng::pulledTotal += uint64_t(frames);
    return eng::buffer.data();
}
