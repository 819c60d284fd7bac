#pragma once
// Sound effects: overlapping one-shots, plus one voice of the group's own for a sound that must
// restart, loop or be stopped.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_voice.hpp"

namespace engine {

class EffectsGroup {
public:
    explicit EffectsGroup(std::string name = "effects") : voice_(std::move(name)) { oneShotEnds_.reserve(kRinging); }
    ~EffectsGroup();
    EffectsGroup(const EffectsGroup&) = delete;
    EffectsGroup& operator=(const EffectsGroup&) = delete;

    const std::string& Name() const { return voice_.Source(); }

    // Plays over whatever the group is already playing. Muted, it is dropped.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);
    // One-shots still ringing.
    int ActiveOneShots() const;

    // The group's own voice: starts `clip` from its beginning, once or looping.
    void Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false);
    // Stops the group's voice and switches its looping off; one-shots ring out.
    void Stop() { voice_.Stop(); }
    bool IsPlaying() const { return voice_.IsPlaying(); }
    bool IsLooping() const { return voice_.IsLooping(); }
    const std::shared_ptr<const AudioClip>& Clip() const { return voice_.Clip(); }

    // Muted, ringing one-shots are cut, new ones dropped, and the voice runs on silently.
    void SetMute(bool muted);
    bool IsMuted() const { return voice_.IsMuted(); }

private:
    // One-shots that ring at once in a busy moment; more grow the list.
    static constexpr std::size_t kRinging = 32;
    AudioVoice voice_;
    std::vector<double> oneShotEnds_;  // when each ringing one-shot ends, unscaled engine seconds
};

}  // namespace engine
