#pragma once
// Everything the sources were asked to play, stop or mute, stamped with the engine's frame and
// game time. It records on every backend, so tests (and headless runs) can hear without a speaker.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioEventKind { Play, Stop, Mute, Unmute };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string source{};   // the source's name, e.g. "music" or "effects"
    std::string clip{};     // the clip played or stopped; empty for mute changes
    float volume = 0.0f;    // 0..1, as played
    bool looped = false;
    bool oneShot = false;   // overlapping play, as opposed to the source's own voice
    bool audible = false;   // a play on an unmuted source: it reaches the speaker
    int voice = -1;         // the mixer channel it went to; -1 without a device, or when dropped
    std::int64_t frame = 0;
    double time = 0.0;      // game time, seconds
};

class AudioRecorder {
public:
    // A long session keeps only its most recent events, so the record cannot grow without end.
    static constexpr std::size_t Capacity = 8192;

    void Record(AudioEvent event);
    const std::vector<AudioEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

    // Plays that reached the speaker; of one source only when `source` is given.
    std::vector<AudioEvent> AudiblePlays(std::string_view source = {}) const;
    // Events of one kind on one clip (any source).
    int Count(AudioEventKind kind, std::string_view clip) const;

private:
    std::vector<AudioEvent> events_;
};

}  // namespace engine
