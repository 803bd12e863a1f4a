/*
 * Opens an SDL playback device and feeds it from a Sound through the Pull callback. SDL runs Pull
 * on its audio thread, so samplesPulled takes the device lock to read the counter they share.
 */
#include "engine/audio/AudioOutput.h"

#include <SDL2/SDL.h>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundClip.h"

namespace eng {

AudioOutput::AudioOutput(Sound& sound) : sound_(sound) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    // Set only once SDL's audio has started, so the destructor quits exactly what was started,
    // even if opening the device fails below.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioOutput::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        problem_ = std::string("no audio device: ") + SDL_GetError();
        return;
    }
    // SDL opens devices paused; Pull is not called until this.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing comes first: it ends the callbacks that use this object.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t AudioOutput::samplesPulled() const {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    const uint64_t n = pulled_;
    SDL_UnlockAudioDevice(device_);
    return n;
}

void AudioOutput::Pull(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    const int frames = bytes / int(sizeof(float));
    out->sound_.Mix(reinterpret_cast<float*>(stream), frames);
    out->pulled_ += uint64_t(frames);
}

}  // namespace eng
