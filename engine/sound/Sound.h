#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/SoundClip.h"

namespace eng {

// The world's sound effects: clips registered by name, started by name as voices, and mixed
// into one mono stream that an audio device pulls (the windowed program's AudioOutput; headless
// runs have none, so nothing is heard and nothing fails). Many starts in a short time never
// stack into noise or clip: a clip does not start again within cooldownSeconds of its last
// start (in mixed time), at most voicesPerClip voices of one clip and voices in all play (the
// oldest gives way), and the sum goes through a soft limiter that keeps it below full scale.
// Muted, it starts nothing and mixes silence. Play and Mix may run on different threads. A world
// service (world.Install<Sound>()).
class Sound {
public:
    struct Limits {
        int voices = 8;
        int voicesPerClip = 3;
        float cooldownSeconds = 0.06f;
    };

    void Register(const std::string& name, SoundClip clip);
    bool Has(std::string_view name) const;
    // Starts the clip; false when muted, unknown, cooling down or given no room.
    bool Play(std::string_view name, float gain = 1.0f);
    // Off stops every voice and mixes silence until it is on again.
    void SetEnabled(bool on);
    bool enabled() const;
    // Writes the next `frames` samples of the mix into out.
    void Mix(float* out, int frames);
    int voiceCount() const;
    // The voices of one clip.
    int voiceCount(std::string_view name) const;

    // Keeps |x| below 1: unchanged up to the knee, then bent smoothly towards full scale.
    static float SoftLimit(float x);

    Limits limits;
    float masterGain = 0.7f;

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::string name;
        size_t position = 0;
        float gain = 1.0f;
    };

    // Makes room for one more voice of this clip; false when the clip must not start.
    bool MakeRoom(const std::string& name);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    std::map<std::string, uint64_t, std::less<>> lastStart_;  // in mixed samples
    std::vector<Voice> voices_;                               // oldest first
    uint64_t mixed_ = 0;                                      // samples mixed so far
    bool enabled_ = true;
};

}  // namespace eng
