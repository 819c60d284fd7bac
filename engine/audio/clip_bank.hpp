#pragma once
// Where the sources get their clips. Rendering every sound takes longer than the whole start-up
// should, so the window renders them once on a worker thread (or reads the copies a previous run
// left in the data folder) while the game already runs, and plays silence for a clip not ready
// yet. Headless runs with no speaker need no samples at all. Tests and tools keep the simple
// form: a clip is rendered the first time it is asked for.
//
//     ClipBank::Instance().StartBackground(dataDir / "audio_cache");  // window start-up
//     std::shared_ptr<const AudioClip> click = ClipBank::Instance().Get("tap_tick");
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth.hpp"

namespace engine {

class ClipBank {
public:
    enum class Mode {
        OnDemand,    // rendered on the calling thread at first use (the default)
        Background,  // rendered or read from the cache on a worker; silence until ready
        Silent,      // never rendered: every clip is silence with its name
    };

    static ClipBank& Instance();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    // Starts the worker; clips are read from and written to `cacheDir` (empty: no cache).
    void StartBackground(std::filesystem::path cacheDir);
    void UseSilent();
    // Whether the background's clips keep their samples. Without an output nothing ever reads
    // them, and they are most of the window's own memory: a clip let go keeps its name and
    // length, so what plays and for how long stays the same. Kept again, the clips are read back
    // from the cache (silence until then). The audio device says which as it opens; a reset
    // bank keeps them. Main thread; a clip let go is let go for every holder.
    void KeepSamples(bool keep);
    // Stops the worker and forgets every clip: back to OnDemand.
    void Reset();
    Mode CurrentMode() const { return mode_; }

    // The named clip, or a silent stand-in of the same name while it is not ready; null when no
    // recipe has that name.
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    // Whether `clip` is a stand-in handed out before its samples were ready.
    static bool IsStandIn(const AudioClip& clip) { return clip.Length() == 0; }
    // Blocks until the worker has made every clip (benches and tests).
    void WaitUntilReady();
    bool AllReady() const { return done_.load(); }

    // The cache file of one recipe: it changes with the synthesizer's version and with every
    // number of the recipe, so a changed sound is never read from an old copy.
    static std::filesystem::path CacheFile(const std::filesystem::path& cacheDir, const ClipRecipe& recipe);
    // Reads a cached clip; null when the file is missing, short or not one of ours.
    static std::shared_ptr<const AudioClip> ReadCached(const std::filesystem::path& file, const std::string& name);
    static bool WriteCached(const std::filesystem::path& file, const AudioClip& clip);

private:
    ClipBank() = default;
    ~ClipBank();
    void Work(std::filesystem::path cacheDir);
    std::shared_ptr<const AudioClip> StandIn(std::string_view name);
    // Keeps the clip's name and length only.
    static void LetGo(AudioClip& clip);

    Mode mode_ = Mode::OnDemand;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> ready_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> standIns_;
    std::thread worker_;
    std::filesystem::path cacheDir_;
    bool keepSamples_ = true;  // under `mutex_`
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> cacheFailures_{0};
};

// Bumped whenever the synthesizer's output changes for the same recipe.
inline constexpr int SynthesizerVersion = 1;

}  // namespace engine
