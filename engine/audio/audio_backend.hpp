#pragma once
// What the device plays through: SDL_mixer, or nothing at all when no output could be opened.
// Sources never see a backend; they go through AudioDevice, which also keeps the recorder.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view DriverName() const = 0;
    virtual bool HasDevice() const = 0;
    // Makes the clip ready to play, so the first play does not convert it mid-game.
    virtual void Preload(const std::shared_ptr<const AudioClip>& clip) = 0;
    // Voices are the sources' own channels, 0 up to AudioDevice::VoiceCount. Each play returns the
    // mixer channel it went to, or -1 when it went nowhere.
    virtual int PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    virtual int PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
    virtual void StopChannel(int channel) = 0;
};

// Plays nothing and never fails: what runs when there is no sound card at all.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view DriverName() const override { return "none"; }
    bool HasDevice() const override { return false; }
    void Preload(const std::shared_ptr<const AudioClip>&) override {}
    int PlayVoice(int, const std::shared_ptr<const AudioClip>&, float, bool) override { return -1; }
    void StopVoice(int) override {}
    void SetVoiceVolume(int, float) override {}
    int PlayOneShot(const std::shared_ptr<const AudioClip>&, float) override { return -1; }
    void StopChannel(int) override {}
};

}  // namespace engine
