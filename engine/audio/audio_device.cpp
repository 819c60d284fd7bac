/*
 * Owns the process's one audio backend and opens it on the calling thread, on a worker, or at the
 * first play. A play finds a backend in place whichever way it was opened, the null one when no
 * output could be had. A background open passes its result through a mutex-guarded record that the
 * first use empties, while the thread itself is joined later, on close or exit. Stops and volume
 * changes touch only a backend that already exists.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/clip_bank.hpp"
#include "engine/audio/mixer_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    // Destroying a std::thread that is still joinable ends the program, so a background open is
    // waited for first.
    FinishOpening();
    backend_.reset();
}

bool AudioDevice::Open(std::string_view driver) {
    Close();
    std::string error;
    // The error text goes in by reference, so UseOpened reads what MixerBackend::Open wrote
    // whichever argument is evaluated first.
    UseOpened(MixerBackend::Open(driver, VoiceCount, error), error);
    return backend_->HasDevice();
}

void AudioDevice::UseOpened(std::unique_ptr<AudioBackend> backend, const std::string& error) {
    if (backend) {
        backend_ = std::move(backend);
    } else {
        Log::Warning("Audio: no output could be opened (" + error + "); sounds are recorded but not played");
        backend_ = std::make_unique<NullAudioBackend>();
    }
    // With nowhere to play them, the clips need no samples.
    ClipBank::Instance().KeepSamples(backend_->HasDevice());
}

void AudioDevice::OpenInBackground(std::string_view driver) {
    Close();
    opening_ = std::make_unique<Opening>();
    // The worker keeps this plain pointer; it stays valid because FinishOpening joins the thread
    // before freeing the record.
    Opening* opening = opening_.get();
    // Hints are set on this thread only; the worker's start reads this one.
    if (!driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, std::string(driver).c_str(), SDL_HINT_OVERRIDE);
        opening->driverHint = true;
    }
    opening->worker = std::thread([opening] {
        std::string error;
        bool stopNeeded = false;
        std::unique_ptr<AudioBackend> backend = MixerBackend::Start(VoiceCount, error, stopNeeded);
        {
            std::lock_guard lock(opening->mutex);
            opening->backend = std::move(backend);
            opening->error = std::move(error);
            opening->done = true;
        }
        opening->ready.notify_all();
        // Runs after the hand-over, so a caller waiting for the result does not also wait for this
        // clean-up.
        if (stopNeeded) MixerBackend::Stop();
        // SDL keeps its error text per thread; a thread SDL did not make frees it itself.
        SDL_TLSCleanup();
    });
}

void AudioDevice::TakeOpened() {
    if (!opening_ || opening_->taken) return;
    std::unique_ptr<AudioBackend> backend;
    std::string error;
    {
        std::unique_lock lock(opening_->mutex);
        opening_->ready.wait(lock, [this] { return opening_->done; });
        backend = std::move(opening_->backend);
        error = std::move(opening_->error);
    }
    // The record stays after the hand-over because the worker may still be cleaning up; this flag
    // makes later calls return at once.
    opening_->taken = true;
    if (opening_->driverHint) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    UseOpened(std::move(backend), error);
}

void AudioDevice::FinishOpening() {
    if (!opening_) return;
    TakeOpened();
    if (opening_->worker.joinable()) opening_->worker.join();
    opening_.reset();
}

void AudioDevice::OpenSilent() {
    Close();
    backend_ = std::make_unique<NullAudioBackend>();
}

void AudioDevice::Close() {
    FinishOpening();
    backend_.reset();
    // Channel numbers mean nothing without the backend that gave them. voiceTaken_ is left alone,
    // so sources keep their voices across a reopening.
    oneShotOwners_.clear();
}

AudioBackend& AudioDevice::Backend() {
    if (opening_) TakeOpened();
    if (!backend_) Open();
    return *backend_;
}

int AudioDevice::AcquireVoice() {
    // The lowest free slot wins: with 0 and 2 taken, the next source gets 1.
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
    // Uses backend_ directly, since Backend() would open a device merely to stop a sound.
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
    // A channel has one entry, naming its latest owner. If A played on channel 12 and B's sound
    // later lands there, the entry becomes B's, and stopping A's one-shots leaves it playing.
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
            // Forgotten once stopped, so a repeated call does not stop the channel again.
            who = nullptr;
        }
}

}  // namespace engine
