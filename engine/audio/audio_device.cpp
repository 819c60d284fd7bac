#include "engine/audio/audio_device.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/mixer_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { backend_.reset(); }

bool AudioDevice::Open(std::string_view driver) {
    Close();
    std::string error;
    if (auto mixer = MixerBackend::Open(driver, VoiceCount, error)) {
        backend_ = std::move(mixer);
        return true;
    }
    Log::Warning("Audio: no output could be opened (" + error + "); sounds are recorded but not played");
    backend_ = std::make_unique<NullAudioBackend>();
    return false;
}

void AudioDevice::OpenSilent() {
    Close();
    backend_ = std::make_unique<NullAudioBackend>();
}

void AudioDevice::Close() {
    backend_.reset();
    oneShotOwners_.clear();
}

AudioBackend& AudioDevice::Backend() {
    if (!backend_) Open();
    return *backend_;
}

int AudioDevice::AcquireVoice() {
    for (int v = 0; v < VoiceCount; ++v)
        if (!voiceTaken_[static_cast<std::size_t>(v)]) {
            voiceTaken_[static_cast<std::size_t>(v)] = true;
            return v;
        }
    Log::Warning("Audio: every source voice is taken; a new source will only be recorded");
    return -1;
}

void AudioDevice::ReleaseVoice(int voice) {
    if (voice < 0 || voice >= VoiceCount) return;
    if (backend_) backend_->StopVoice(voice);
    voiceTaken_[static_cast<std::size_t>(voice)] = false;
}

int AudioDevice::PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (voice < 0) return -1;
    return Backend().PlayVoice(voice, clip, volume, loop);
}

void AudioDevice::StopVoice(int voice) {
    if (voice >= 0 && backend_) backend_->StopVoice(voice);
}

void AudioDevice::SetVoiceVolume(int voice, float volume) {
    if (voice >= 0 && backend_) backend_->SetVoiceVolume(voice, volume);
}

int AudioDevice::PlayOneShot(const void* owner, const std::shared_ptr<const AudioClip>& clip, float volume) {
    const int channel = Backend().PlayOneShot(clip, volume);
    if (channel < 0) return channel;
    auto it = std::find_if(oneShotOwners_.begin(), oneShotOwners_.end(), [&](const auto& e) { return e.first == channel; });
    if (it == oneShotOwners_.end()) oneShotOwners_.emplace_back(channel, owner);
    else it->second = owner;
    return channel;
}

void AudioDevice::StopOneShots(const void* owner) {
    if (!backend_) return;
    for (auto& [channel, who] : oneShotOwners_)
        if (who == owner) {
            backend_->StopChannel(channel);
            who = nullptr;
        }
}

}  // namespace engine
