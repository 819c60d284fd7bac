#pragma once
// One source's own channel: what it plays, since when, looping or not, and whether it is muted.
// Whether it still plays is worked out from the engine clock rather than asked of the mixer, so
// it reads the same on a real device, on the dummy driver and on the null backend.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_recorder.hpp"

namespace engine {

class AudioVoice {
public:
    explicit AudioVoice(std::string source) : source_(std::move(source)) {}
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const std::string& Source() const { return source_; }

    // From the clip's beginning; muted, it runs silently so unmuting picks it up where it is.
    void Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Records a stop when something was playing. Looping is switched off either way.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const { return loop_; }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    float Volume() const { return volume_; }

    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }

    // The event with the engine's frame and game time filled in.
    static AudioEvent Stamped(AudioEvent event);
    // Seconds of unscaled engine time: sound runs at real speed whatever the time scale.
    static double Now();

private:
    int Voice();

    std::string source_;
    int voice_ = -1;    // the device's voice slot
    int channel_ = -1;  // the mixer channel the last play went to
    bool voiceAsked_ = false;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool muted_ = false;
    double startedAt_ = 0.0;
};

}  // namespace engine
