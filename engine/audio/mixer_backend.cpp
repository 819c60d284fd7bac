#include "engine/audio/mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int OneShotGroup = 1;

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(std::string_view driver, int voiceCount, std::string& error) {
    // The driver is picked when the subsystem starts; the override only has to last that long.
    const std::string driverName(driver);
    if (!driverName.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName.c_str(), SDL_HINT_OVERRIDE);
    bool stopNeeded = false;
    std::unique_ptr<MixerBackend> backend = Start(voiceCount, error, stopNeeded);
    if (!driverName.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (stopNeeded) Stop();
    return backend;
}

std::unique_ptr<MixerBackend> MixerBackend::Start(int voiceCount, std::string& error, bool& stopNeeded) {
    stopNeeded = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        error = Mix_GetError();
        stopNeeded = true;
        return nullptr;
    }
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    backend->voiceCount_ = voiceCount;
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_);
    Mix_AllocateChannels(ChannelCount);
    Mix_ReserveChannels(voiceCount);
    Mix_GroupChannels(voiceCount, ChannelCount - 1, OneShotGroup);
    const char* current = SDL_GetCurrentAudioDriver();
    backend->driverName_ = current ? current : "unknown";
    return backend;
}

void MixerBackend::Stop() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : converted_) Mix_FreeChunk(converted->chunk);
    converted_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second->chunk;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error("Audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    const std::size_t bytes = clip->samples.size() * sizeof(float);
    converted->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted->pcm.data(), clip->samples.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = converted->pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
        return nullptr;
    }
    converted->pcm.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
    converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    if (!converted->chunk) {
        Log::Error("Audio: cannot load clip '" + clip->name + "': " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = converted->chunk;
    converted_.emplace(clip.get(), std::move(converted));
    return chunk;
}

int MixerBackend::PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (voice < 0 || voice >= voiceCount_) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    Mix_HaltChannel(voice);
    if (!chunk) return -1;
    Mix_Volume(voice, MixVolume(volume));
    return Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerBackend::StopVoice(int voice) {
    if (voice >= 0 && voice < voiceCount_) Mix_HaltChannel(voice);
}

void MixerBackend::SetVoiceVolume(int voice, float volume) {
    if (voice >= 0 && voice < voiceCount_) Mix_Volume(voice, MixVolume(volume));
}

int MixerBackend::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    int channel = Mix_GroupAvailable(OneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(OneShotGroup);
    if (channel < 0) return -1;
    Mix_HaltChannel(channel);
    // Set before the play, so the audio thread never mixes a frame at the old volume.
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, chunk, 0);
}

void MixerBackend::StopChannel(int channel) {
    if (channel >= voiceCount_ && channel < ChannelCount) Mix_HaltChannel(channel);
}

}  // namespace engine
