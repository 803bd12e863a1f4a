#pragma once

#include <cstdint>
#include <string>

namespace eng {

class Sound;

// Plays a Sound through the computer's audio device with SDL: mono floats at 44.1 kHz, pulled
// by SDL's audio thread. Where there is no audio device, or SDL's audio cannot start, it stays
// closed and silent, says why in problem(), and the game plays on. Close it before the Sound
// it plays goes away.
class AudioOutput {
public:
    explicit AudioOutput(Sound& sound);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& problem() const { return problem_; }
    // Samples the device has pulled so far.
    uint64_t samplesPulled() const;

private:
    static void Pull(void* self, uint8_t* stream, int bytes);

    Sound& sound_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
    std::string problem_;
    uint64_t pulled_ = 0;
};

}  // namespace eng
