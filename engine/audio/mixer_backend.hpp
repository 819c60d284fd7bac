#pragma once
// SDL_mixer output. The first channels are the sources' own voices (reserved, so one-shots never
// take them); the rest are a pool for overlapping one-shots, the oldest giving way when all ring.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

struct Mix_Chunk;

namespace engine {

class MixerBackend final : public AudioBackend {
public:
    static constexpr int ChannelCount = 32;

    // Opens SDL audio and the mixer on `driver` (empty: SDL's own choice, which honours
    // SDL_AUDIODRIVER). Null, with `error` set, when that fails.
    static std::unique_ptr<MixerBackend> Open(std::string_view driver, int voiceCount, std::string& error);
    // Open's two halves, for a caller that starts the device on a thread of its own: Start opens
    // on the driver SDL picks and, when it fails, leaves SDL's audio running with `stopNeeded`
    // set; Stop gives it back, which waits for SDL's device-watching thread (up to a tenth of a
    // second when no output answers).
    static std::unique_ptr<MixerBackend> Start(int voiceCount, std::string& error, bool& stopNeeded);
    static void Stop();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    std::string_view DriverName() const override { return driverName_; }
    bool HasDevice() const override { return true; }
    void Preload(const std::shared_ptr<const AudioClip>& clip) override { Chunk(clip); }
    int PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    int PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
    void StopChannel(int channel) override;

private:
    // A clip converted to the device's format; the chunk points into `pcm`, which we own.
    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    MixerBackend() = default;
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);

    std::string driverName_;
    int voiceCount_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
};

}  // namespace engine
