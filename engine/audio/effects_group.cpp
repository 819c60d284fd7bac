/*
 * Sends one-shots straight to the device under this group's address and leaves restartable sounds
 * to its AudioVoice, which also holds the mute flag for both. End times are kept here, so the
 * active count comes from the clock and not from the mixer.
 */
#include "engine/audio/effects_group.hpp"

#include <algorithm>

#include "engine/audio/audio_device.hpp"

namespace engine {

// The device knows the group only by address, so its sounds are cut before that address can be
// reused.
EffectsGroup::~EffectsGroup() { AudioDevice::Instance().StopOneShots(this); }

void EffectsGroup::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = AudioDevice::Instance();
    int channel = -1;
    if (!IsMuted()) {
        channel = device.PlayOneShot(this, clip, volume);
        const double now = AudioVoice::Now();
        // Ended entries are dropped at each audible play, which keeps the list from growing.
        std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
        oneShotEnds_.push_back(now + clip->Duration());
    }
    device.Recorder().Record(AudioVoice::Stamped({.kind = AudioEventKind::Play, .source = Name(), .clip = clip->name,
                                                  .volume = volume, .oneShot = true, .audible = !IsMuted(),
                                                  .voice = channel}));
}

int EffectsGroup::ActiveOneShots() const {
    const double now = AudioVoice::Now();
    return static_cast<int>(std::count_if(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return end > now; }));
}

void EffectsGroup::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    voice_.Play(std::move(clip), volume, loop);
}

void EffectsGroup::SetMute(bool muted) {
    if (muted) {
        AudioDevice::Instance().StopOneShots(this);
        oneShotEnds_.clear();
    }
    voice_.SetMuted(muted);
}

}  // namespace engine
