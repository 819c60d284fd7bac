#include "engine/audio/clip_bank.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/audio/sound_palette.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// The first bytes of each cache file; ReadCached turns down a file that starts with anything else.
constexpr char kMagic[8] = {'G', 'S', 'P', 'C', 'M', '0', '0', '1'};

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// Hashes everything listed here into the cache file's name, so changing one note's gain leads to a
// new file instead of a stale sound. Fields go in one by one because hashing a whole struct would
// take in its padding bytes, whose values are not fixed. A field added to the recipe or its notes
// has to be added here too if it alters the sound.
std::uint64_t RecipeHash(const ClipRecipe& r) {
    Fnv f;
    f.Value(SynthesizerVersion);
    f.Value(SynthSampleRate);
    f.Bytes(r.name.data(), r.name.size());
    f.Value(r.length);
    f.Value(r.loop);
    f.Value(r.peak);
    for (const Note& n : r.notes) {
        f.Value(n.start);
        f.Value(n.length);
        f.Value(n.freq);
        f.Value(n.freqEnd);
        f.Value(static_cast<int>(n.wave));
        f.Value(n.gain);
        f.Value(n.attack);
        f.Value(n.decay);
        f.Value(n.release);
        f.Value(n.cutoff);
        f.Value(n.cutoffEnd);
    }
    return f.h;
}

}  // namespace

ClipBank& ClipBank::Instance() {
    static ClipBank bank;
    return bank;
}

ClipBank::~ClipBank() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void ClipBank::StartBackground(std::filesystem::path cacheDir) {
    Reset();
    mode_ = Mode::Background;
    // Kept so that KeepSamples can start the same work again later. The mode and directory are set
    // after Reset, which puts the mode back to OnDemand.
    cacheDir_ = cacheDir;
    worker_ = std::thread([this, dir = std::move(cacheDir)] { Work(dir); });
}

void ClipBank::KeepSamples(bool keep) {
    {
        std::lock_guard lock(mutex_);
        if (keepSamples_ == keep) return;
        keepSamples_ = keep;
        if (!keep) {
            // In place, so the clips the game holds already let go too. Only this thread reads
            // a published clip; the worker never touches one again.
            for (auto& [name, clip] : ready_) LetGo(const_cast<AudioClip&>(*clip));
            return;
        }
    }
    // Samples once let go cannot be brought back in place, so the worker loads or renders them all
    // again. The lock is released by now: Reset takes it too, and joins a worker that may be
    // waiting for it.
    if (mode_ == Mode::Background) StartBackground(cacheDir_);
}

// Frees the samples but keeps their count, so Length and Duration read as before: 22050 samples at
// 44100 Hz still last half a second. A second call returns early, or it would overwrite that count
// with zero.
void ClipBank::LetGo(AudioClip& clip) {
    if (clip.samples.empty()) return;
    clip.lengthLetGo = clip.samples.size();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(clip.samples);
}

void ClipBank::UseSilent() {
    Reset();
    mode_ = Mode::Silent;
}

void ClipBank::Reset() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    // Lowered only after the join, or the old worker could miss the request and run on.
    stop_ = false;
    done_ = false;
    std::lock_guard lock(mutex_);
    ready_.clear();
    keepSamples_ = true;
    mode_ = Mode::OnDemand;
}

void ClipBank::WaitUntilReady() {
    // Joins without raising stop_, so the worker finishes all its recipes. Later calls find
    // nothing to join and return at once.
    if (mode_ == Mode::Background && worker_.joinable()) worker_.join();
}

// Makes one empty clip per name and hands out the same one each time. Reset does not clear these.
std::shared_ptr<const AudioClip> ClipBank::StandIn(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = standIns_.find(name); it != standIns_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = SynthSampleRate;
    return standIns_.emplace(std::string(name), std::move(clip)).first->second;
}

std::shared_ptr<const AudioClip> ClipBank::Get(std::string_view name) {
    if (mode_ == Mode::OnDemand) return SoundPalette::Get(name);
    bool known = false;
    for (const ClipRecipe& r : SoundPalette::Recipes()) known = known || r.name == name;
    if (!known) return nullptr;
    if (mode_ == Mode::Background) {
        // Logged here, on the main thread: the worker never writes to the log.
        if (done_ && cacheFailures_.exchange(0) > 0) Log::Warning("Audio: some clips could not be cached");
        std::lock_guard lock(mutex_);
        if (auto it = ready_.find(name); it != ready_.end()) return it->second;
    }
    return StandIn(name);
}

std::filesystem::path ClipBank::CacheFile(const std::filesystem::path& cacheDir, const ClipRecipe& recipe) {
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(RecipeHash(recipe)));
    return cacheDir / (recipe.name + "-" + hex + ".pcm");
}

std::shared_ptr<const AudioClip> ClipBank::ReadCached(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    char magic[sizeof kMagic];
    std::int32_t rate = 0;
    std::uint8_t seamless = 0;
    std::uint64_t count = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&rate), sizeof rate);
    in.read(reinterpret_cast<char*>(&seamless), sizeof seamless);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    // Checked before the file size is used: a full header was read, so size - header below cannot
    // wrap around. Dividing there, rather than multiplying count, keeps a huge count from
    // overflowing.
    if (!in || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || rate <= 0) return nullptr;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const std::uint64_t header = sizeof kMagic + sizeof rate + sizeof seamless + sizeof count;
    // The length must match the header exactly: a cut-off or padded file is rendered again.
    if (ec || count > (size - header) / sizeof(float) || header + count * sizeof(float) != size) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->seamless = seamless != 0;
    clip->samples.resize(count);
    in.read(reinterpret_cast<char*>(clip->samples.data()), static_cast<std::streamsize>(count * sizeof(float)));
    if (!in) return nullptr;
    return clip;
}

bool ClipBank::WriteCached(const std::filesystem::path& file, const AudioClip& clip) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed into place, so a kill mid-write never leaves a short file under
    // the real name.
    const std::filesystem::path temp = file.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::int32_t rate = clip.sampleRate;
        const std::uint8_t seamless = clip.seamless ? 1 : 0;
        const std::uint64_t count = clip.samples.size();
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&rate), sizeof rate);
        out.write(reinterpret_cast<const char*>(&seamless), sizeof seamless);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        out.write(reinterpret_cast<const char*>(clip.samples.data()), static_cast<std::streamsize>(count * sizeof(float)));
        if (!out) return false;
    }
    // The inner block has closed the stream by now, so the data is flushed before the file takes
    // its real name.
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

void ClipBank::Work(std::filesystem::path cacheDir) {
    for (const ClipRecipe& recipe : SoundPalette::Recipes()) {
        if (stop_) return;
        std::shared_ptr<const AudioClip> clip;
        // With no cache directory the path stays empty, and the clip is neither read from disk nor
        // written to it.
        const std::filesystem::path file = cacheDir.empty() ? std::filesystem::path{} : CacheFile(cacheDir, recipe);
        if (!file.empty()) clip = ReadCached(file, recipe.name);
        if (!clip) {
            auto made = std::make_shared<AudioClip>(Synthesize(recipe, SynthSampleRate, &stop_));
            // Synthesize was given the stop flag and may have ended early, so its result is
            // dropped before it can reach the cache.
            if (stop_) return;
            // A failed write is only counted; the clip is still published, and Get logs one
            // warning after the work is done.
            if (!file.empty() && !WriteCached(file, *made)) ++cacheFailures_;
            clip = std::move(made);
        }
        std::lock_guard lock(mutex_);
        // Checked under the same lock that publishes the clip. KeepSamples(false) therefore either
        // finds the clip in ready_ or has already changed the flag read here, and no clip slips
        // between the two.
        if (!keepSamples_) LetGo(const_cast<AudioClip&>(*clip));
        ready_.emplace(recipe.name, std::move(clip));
    }
    // Copies made for older recipes or an older synthesizer are never read again.
    if (!cacheDir.empty()) {
        // Reached only after every recipe was handled, since a stopped run returns earlier.
        // Leftover .part files match no name in this list, so they are removed as well.
        std::vector<std::filesystem::path> keep;
        for (const ClipRecipe& recipe : SoundPalette::Recipes()) keep.push_back(CacheFile(cacheDir, recipe));
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(cacheDir, ec)) {
            const auto& path = entry.path();
            if (path.extension() != ".pcm" && path.extension() != ".part") continue;
            if (std::find(keep.begin(), keep.end(), path) == keep.end()) std::filesystem::remove(path, ec);
        }
    }
    done_ = true;
}

}  // namespace engine
