#pragma once
// The music: one looping track at a time on a voice of its own.
#include <memory>
#include <string>

#include "engine/audio/audio_voice.hpp"

namespace engine {

class MusicSource {
public:
    explicit MusicSource(std::string name = "music") : voice_(std::move(name)) {}

    // Starts `clip` from its beginning and loops it until Stop or the next Play.
    void Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f) { voice_.Play(std::move(clip), volume, true); }
    void Stop() { voice_.Stop(); }
    bool IsPlaying() const { return voice_.IsPlaying(); }
    const std::shared_ptr<const AudioClip>& Clip() const { return voice_.Clip(); }

    // Muted, the loop goes on silently: unmuting brings the music back mid-phrase, not from the top,
    // and a track started while muted is the one heard once unmuted.
    void SetMute(bool muted) { voice_.SetMuted(muted); }
    bool IsMuted() const { return voice_.IsMuted(); }

private:
    AudioVoice voice_;
};

}  // namespace engine
