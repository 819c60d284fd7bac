/*
 * Plays one clip at a time on a device slot and logs each change to the recorder. Play stores the
 * clip, volume and start time, and IsPlaying later compares that start time with the clock. The
 * slot is requested at the first Play and given back by the destructor.
 */
#include "engine/audio/audio_voice.hpp"

#include <algorithm>

#include "engine/audio/audio_device.hpp"
#include "engine/core/engine.hpp"

namespace engine {

AudioVoice::~AudioVoice() {
    if (voice_ >= 0) AudioDevice::Instance().ReleaseVoice(voice_);
}

int AudioVoice::Voice() {
    // A separate flag is needed because -1 is also the answer when no slot was free; the device is
    // asked, and warns, only once.
    if (!voiceAsked_) {
        voice_ = AudioDevice::Instance().AcquireVoice();
        voiceAsked_ = true;
    }
    return voice_;
}

AudioEvent AudioVoice::Stamped(AudioEvent event) {
    if (Engine::Exists()) {
        event.frame = Engine::Current().frameCount();
        event.time = Engine::Current().time();
    }
    return event;
}

double AudioVoice::Now() { return Engine::Exists() ? Engine::Current().unscaledTime() : 0.0; }

void AudioVoice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return;
    clip_ = std::move(clip);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    loop_ = loop;
    playing_ = true;
    startedAt_ = Now();
    AudioDevice& device = AudioDevice::Instance();
    // Muted, the clip runs at volume 0, but the event below keeps the real volume.
    channel_ = device.PlayVoice(Voice(), clip_, muted_ ? 0.0f : volume_, loop_);
    device.Recorder().Record(Stamped({.kind = AudioEventKind::Play, .source = source_, .clip = clip_->name,
                                      .volume = volume_, .looped = loop_, .audible = !muted_, .voice = channel_}));
}

void AudioVoice::Stop() {
    // Read before playing_ is cleared, or no stop would ever be recorded.
    const bool wasPlaying = IsPlaying();
    AudioDevice& device = AudioDevice::Instance();
    // Halted even when the clock says it has ended: the mixer may run a little behind.
    if (playing_) device.StopVoice(voice_);
    loop_ = false;
    playing_ = false;
    if (!wasPlaying) return;
    device.Recorder().Record(Stamped({.kind = AudioEventKind::Stop, .source = source_, .clip = clip_->name, .voice = channel_}));
}

bool AudioVoice::IsPlaying() const {
    // A 2 s clip started at 10.0 plays until just before 12.0; a looping one has no end.
    return playing_ && clip_ && (loop_ || Now() < startedAt_ + clip_->Duration());
}

void AudioVoice::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    AudioDevice& device = AudioDevice::Instance();
    device.SetVoiceVolume(voice_, muted_ ? 0.0f : volume_);
    device.Recorder().Record(
        Stamped({.kind = muted_ ? AudioEventKind::Mute : AudioEventKind::Unmute, .source = source_}));
}

}  // namespace engine
