/*
 * Plays clips as voices and sums them into one mono buffer. Play looks the clip up, has MakeRoom
 * apply the cooldown and the voice limits, then appends a voice; Mix advances the voices, drops
 * the finished ones and bends the sum through SoftLimit. The count of mixed samples is the clock
 * for cooldowns, so it stands still while Mix is not called. One mutex guards the private state on
 * both sides.
 */
#include "engine/sound/Sound.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Sound::Register(const std::string& name, SoundClip clip) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Voices already playing the old clip keep it alive through their own shared_ptr and finish on
    // it.
    clips_[name] = std::make_shared<const SoundClip>(std::move(clip));
}

bool Sound::Has(std::string_view name) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return clips_.find(name) != clips_.end();
}

// Expects mutex_ to be held; it is not recursive, so locking here would deadlock Play.
bool Sound::MakeRoom(const std::string& name) {
    auto last = lastStart_.find(name);
    // With 0.06 s this is 2646 samples: a start 2645 samples after the last one is refused.
    const uint64_t cooldown =
        uint64_t(std::max(0.0f, limits.cooldownSeconds) * float(SoundClip::kSampleRate));
    if (last != lastStart_.end() && mixed_ - last->second < cooldown) return false;
    const auto sameClip = [&name](const Voice& v) { return v.name == name; };
    if (int(std::count_if(voices_.begin(), voices_.end(), sameClip)) >=
        std::max(1, limits.voicesPerClip)) {
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), sameClip));
    }
    if (int(voices_.size()) >= std::max(1, limits.voices)) voices_.erase(voices_.begin());
    return true;
}

bool Sound::Play(std::string_view name, float gain) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!enabled_) return false;
    auto clip = clips_.find(name);
    if (clip == clips_.end() || clip->second->samples.empty()) return false;
    const std::string key(name);
    if (!MakeRoom(key)) return false;
    // Set only after a start is granted, so refused calls do not prolong the cooldown.
    lastStart_[key] = mixed_;
    voices_.push_back({clip->second, key, 0, gain});
    return true;
}

void Sound::SetEnabled(bool on) {
    const std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = on;
    if (!on) voices_.clear();
}

bool Sound::enabled() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}

int Sound::voiceCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return int(voices_.size());
}

int Sound::voiceCount(std::string_view name) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [name](const Voice& v) { return v.name == name; }));
}

float Sound::SoftLimit(float x) {
    constexpr float kKnee = 0.5f;
    const float a = std::fabs(x);
    // Written as a negation so that NaN lands here too and becomes silence.
    if (!(a > kKnee)) return std::isnan(x) ? 0.0f : x;
    // The slope is 1 at the knee, so the curve joins without a corner; an input of 1.0 gives 0.5 +
    // 0.5 * tanh(1), about 0.88.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(std::min(bent, 0.999f), x);
}

void Sound::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fill(out, out + frames, 0.0f);
    if (enabled_) {
        for (Voice& v : voices_) {
            const std::vector<float>& s = v.clip->samples;
            // Empty clips are refused and finished voices removed, so position stays below the
            // size and the subtraction cannot wrap.
            const size_t n = std::min(size_t(frames), s.size() - v.position);
            for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * v.gain;
            v.position += n;
        }
        voices_.erase(
            std::remove_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.position >= v.clip->samples.size(); }),
            voices_.end());
        for (int i = 0; i < frames; ++i) out[i] = SoftLimit(out[i] * masterGain);
    }
    // Counted while muted as well, so cooldowns still run out.
    mixed_ += uint64_t(frames);
}

}  // namespace eng
