#pragma once
// The process's audio output and its recorder. The app opens it once: on SDL's chosen driver in
// a window, on "dummy" headless. When no output can be opened at all it logs one line and goes on
// with the null backend, so sounds are still recorded and nothing ever fails.
//
//     AudioDevice::Instance().Open(headless ? "dummy" : "");
//
// Sources (MusicSource, EffectsGroup) talk to it; game code talks to the sources. Main thread only
// (OpenInBackground's worker aside, which only starts SDL's audio).
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
    // Opens as Open does, on a thread of its own: a driver's start takes from a few to a hundred
    // milliseconds (the most when no output answers), which the window's start spends loading its
    // GL driver instead. The first use waits for the device, and a failure's log line is written
    // then, on this thread. SDL's events and video, when they are to run, are started before this
    // (SDL's own start is not made for two threads at once).
    void OpenInBackground(std::string_view driver = {});
    // Waits until a background open has ended, its clean-up after a failure too; SDL may shut
    // down after this.
    void FinishOpening();
    // No output at all, on purpose: nothing starts an audio thread, and sounds are only recorded.
    void OpenSilent();
    // Back to "not opened": the next use opens with SDL's own choice.
    void Close();
    // Opened, on a device or on the null backend; asking for neither opens it.
    bool IsOpen() const { return backend_ != nullptr || opening_ != nullptr; }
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
    // A background open: the worker hands over its backend (null when none opened), then gives
    // SDL's audio back after a failure.
    struct Opening {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        bool taken = false;
        bool driverHint = false;
        std::unique_ptr<AudioBackend> backend;
        std::string error;
        std::thread worker;
    };

    AudioDevice() = default;
    ~AudioDevice();
    AudioBackend& Backend();
    // Takes the background open's backend, waiting for it when it is not ready yet.
    void TakeOpened();
    void UseOpened(std::unique_ptr<AudioBackend> backend, const std::string& error);

    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<Opening> opening_;
    std::array<bool, VoiceCount> voiceTaken_{};
    std::vector<std::pair<int, const void*>> oneShotOwners_;  // channel -> who played on it last
    AudioRecorder recorder_;
};

}  // namespace engine
