/*
 * Plays clips through SDL_mixer, whose functions are reached through a table of pointers filled on
 * first use. Open wraps Start, which loads the library, opens the device and splits the channels:
 * the lowest voiceCount_ numbers are voices, the rest a tagged pool for one-shots. PlayVoice and
 * PlayOneShot both get their data from Chunk, which converts a clip to the device's format once
 * and keeps the result until the destructor.
 */
#include "engine/audio/mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Tag of the one-shot pool. It must not be -1, which SDL_mixer's group calls take to mean every
// channel.
constexpr int OneShotGroup = 1;

// SDL_mixer, with the decoders it brings (FluidSynth, FLAC, Vorbis, Opus, MP3, MOD, ...) that
// the game's raw clips never use, loads when a device first opens, on the thread opening it:
// linked in, it cost every start, headless too, a few milliseconds before main.
struct MixerApi {
    // Null until a load has bound every function; after a failed load `failure` holds the reason.
    void* library = nullptr;
    std::string failure;
    // decltype takes only the type from the SDL_mixer header, so naming the function here creates
    // no link-time dependency on it.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
};

MixerApi gMixer;
std::once_flag gMixerOnce;

template <class Fn>
bool Bind(void* library, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
    return fn != nullptr;
}

void LoadMixer(MixerApi& m) {
    m.library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!m.library) {
        m.failure = std::string("SDL_mixer could not be loaded: ") + SDL_GetError();
        return;
    }
    // The chain ends at the first missing name, leaving the later pointers null.
    const bool bound = Bind(m.library, m.OpenAudio, "Mix_OpenAudio") &&
                       Bind(m.library, m.QuerySpec, "Mix_QuerySpec") &&
                       Bind(m.library, m.AllocateChannels, "Mix_AllocateChannels") &&
                       Bind(m.library, m.ReserveChannels, "Mix_ReserveChannels") &&
                       Bind(m.library, m.GroupChannels, "Mix_GroupChannels") &&
                       Bind(m.library, m.HaltChannel, "Mix_HaltChannel") &&
                       Bind(m.library, m.FreeChunk, "Mix_FreeChunk") &&
                       Bind(m.library, m.CloseAudio, "Mix_CloseAudio") &&
                       Bind(m.library, m.QuickLoad_RAW, "Mix_QuickLoad_RAW") &&
                       Bind(m.library, m.Volume, "Mix_Volume") &&
                       Bind(m.library, m.PlayChannel, "Mix_PlayChannel") &&
                       Bind(m.library, m.GroupAvailable, "Mix_GroupAvailable") &&
                       Bind(m.library, m.GroupOldest, "Mix_GroupOldest");
    // Pointers bound before the missing one now point into an unloaded library, so callers must
    // test `library`, not a single pointer.
    if (!bound) {
        SDL_UnloadObject(m.library);
        m.library = nullptr;
        m.failure = "SDL_mixer lacks a function this build uses";
    }
}

// Loaded once; the first call waits for it.
const MixerApi& Mixer() {
    // A failed load also counts as done: it is not tried again, and every later Start reports the
    // same `failure`.
    std::call_once(gMixerOnce, [] { LoadMixer(gMixer); });
    return gMixer;
}

// Scales 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.3 gives 38.4 + 0.5, cut to 38. The
// clamp matters below zero too, since Mix_Volume takes a negative value as a query and sets
// nothing.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(std::string_view driver, int voiceCount, std::string& error) {
    // The driver is picked when the subsystem starts; the override only has to last that long.
    const std::string driverName(driver);
    // Override priority lets the name win over an SDL_AUDIODRIVER environment variable, which a
    // hint of normal priority would not.
    if (!driverName.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName.c_str(), SDL_HINT_OVERRIDE);
    bool stopNeeded = false;
    std::unique_ptr<MixerBackend> backend = Start(voiceCount, error, stopNeeded);
    if (!driverName.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (stopNeeded) Stop();
    return backend;
}

std::unique_ptr<MixerBackend> MixerBackend::Start(int voiceCount, std::string& error, bool& stopNeeded) {
    stopNeeded = false;
    if (!Mixer().library) {
        error = Mixer().failure;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        error = SDL_GetError();
        // Only this failure leaves the subsystem running; the earlier returns have nothing for
        // Stop to give back.
        stopNeeded = true;
        return nullptr;
    }
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    backend->voiceCount_ = voiceCount;
    // The device may not grant the rate and channels asked for, so Chunk converts to what is read
    // back here.
    Mixer().QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_);
    Mixer().AllocateChannels(ChannelCount);
    Mixer().ReserveChannels(voiceCount);
    // The range is inclusive: with 8 voices, channels 8 to 31 form the pool. Reserving only
    // affects plays that let the mixer choose a channel; PlayOneShot chooses by this tag.
    Mixer().GroupChannels(voiceCount, ChannelCount - 1, OneShotGroup);
    const char* current = SDL_GetCurrentAudioDriver();
    backend->driverName_ = current ? current : "unknown";
    return backend;
}

void MixerBackend::Stop() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

MixerBackend::~MixerBackend() {
    // Halting comes first because the audio thread may still be reading the buffers. FreeChunk
    // then releases just the chunk header, as quick-loaded samples belong to `pcm`, which goes
    // with the map.
    Mixer().HaltChannel(-1);
    for (auto& [key, converted] : converted_) Mixer().FreeChunk(converted->chunk);
    converted_.clear();
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    // Tested before the lookup, so a clip emptied after its conversion is refused as well. Nothing
    // is stored for an empty clip, so it is converted once it has samples.
    if (!clip || clip->samples.empty()) return nullptr;
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second->chunk;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error("Audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    // Holding the clip keeps its address, the map's key, from being reused by another clip.
    converted->clip = clip;
    const std::size_t bytes = clip->samples.size() * sizeof(float);
    // SDL converts in place and intermediate steps can outgrow the input, hence room for
    // `len_mult` times the source bytes.
    converted->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted->pcm.data(), clip->samples.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = converted->pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
        return nullptr;
    }
    // Cut to the real length before loading, because the chunk takes its length and address from
    // `pcm`; resizing it afterwards could leave the chunk dangling.
    converted->pcm.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
    converted->chunk = Mixer().QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    if (!converted->chunk) {
        Log::Error("Audio: cannot load clip '" + clip->name + "': " + SDL_GetError());
        return nullptr;
    }
    // Read out before the move empties `converted`. The move hands over only the owning pointer,
    // so `pcm` stays where the chunk expects it.
    Mix_Chunk* chunk = converted->chunk;
    converted_.emplace(clip.get(), std::move(converted));
    return chunk;
}

int MixerBackend::PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (voice < 0 || voice >= voiceCount_) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    // Halted even when there is no chunk, so asking for an empty clip still silences what the
    // voice was playing. Converting beforehand keeps the old sound going meanwhile.
    Mixer().HaltChannel(voice);
    if (!chunk) return -1;
    Mixer().Volume(voice, MixVolume(volume));
    return Mixer().PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerBackend::StopVoice(int voice) {
    // The range check also keeps out -1, which would halt every channel.
    if (voice >= 0 && voice < voiceCount_) Mixer().HaltChannel(voice);
}

void MixerBackend::SetVoiceVolume(int voice, float volume) {
    if (voice >= 0 && voice < voiceCount_) Mixer().Volume(voice, MixVolume(volume));
}

int MixerBackend::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    int channel = Mixer().GroupAvailable(OneShotGroup);
    // With the whole pool ringing, the one-shot that started first is cut to make room.
    if (channel < 0) channel = Mixer().GroupOldest(OneShotGroup);
    if (channel < 0) return -1;
    Mixer().HaltChannel(channel);
    // Set before the play, so the audio thread never mixes a frame at the old volume.
    Mixer().Volume(channel, MixVolume(volume));
    return Mixer().PlayChannel(channel, chunk, 0);
}

void MixerBackend::StopChannel(int channel) {
    // Voices are refused here and must go through StopVoice. The call stops whatever the channel
    // holds now, which may be a later one-shot than the one that returned this number.
    if (channel >= voiceCount_ && channel < ChannelCount) Mixer().HaltChannel(channel);
}

}  // namespace engine
