#pragma once
// The process's audio output and its recorder. The app opens it once: on SDL's chosen driver in
// a window, on "dummy" headless. When no output can be opened at all it logs one line and goes on
// with the null backend, so sounds are still recorded and nothing ever fails.
//
//     AudioDevice::Instance().Open(headless ? "dummy" : "");
//
// Sources (MusicSource, EffectsGroup) talk to it; game code talks to the sources. Main thread only.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_recorder.hpp"

namespace engine {

class AudioDevice {
public:
    // Channels kept for the sources' own voices.
    static constexpr int VoiceCount = 8;

    static AudioDevice& Instance();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // `driver` names an SDL audio driver; empty lets SDL choose (it honours SDL_AUDIODRIVER).
    // Closes a device opened before. True when a device was opened, false on the null backend.
    bool Open(std::string_view driver = {});
    // No output at all, on purpose: nothing starts an audio thread, and sounds are only recorded.
    void OpenSilent();
    // Back to "not opened": the next use opens with SDL's own choice.
    void Close();
    // Opened, on a device or on the null backend; asking for neither opens it.
    bool IsOpen() const { return backend_ != nullptr; }
    bool HasDevice() { return Backend().HasDevice(); }
    // The SDL driver playing ("dummy", "pulseaudio", ...), or "none" on the null backend.
    std::string_view DriverName() { return Backend().DriverName(); }

    AudioRecorder& Recorder() { return recorder_; }

    // ---- for the sources ----
    void Preload(const std::shared_ptr<const AudioClip>& clip) { Backend().Preload(clip); }
    // A voice of its own for a source; -1 when all are taken (the source then only records).
    int AcquireVoice();
    void ReleaseVoice(int voice);
    int PlayVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void StopVoice(int voice);
    void SetVoiceVolume(int voice, float volume);
    // One-shots remember who played them, so one source can cut its own without touching others'.
    int PlayOneShot(const void* owner, const std::shared_ptr<const AudioClip>& clip, float volume);
    void StopOneShots(const void* owner);

private:
    AudioDevice() = default;
    ~AudioDevice();
    AudioBackend& Backend();

    std::unique_ptr<AudioBackend> backend_;
    std::array<bool, VoiceCount> voiceTaken_{};
    std::vector<std::pair<int, const void*>> oneShotOwners_;  // channel -> who played on it last
    AudioRecorder recorder_;
};

}  // namespace engine
