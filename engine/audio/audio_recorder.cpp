#include "engine/audio/audio_recorder.hpp"

#include <algorithm>

namespace engine {

void AudioRecorder::Record(AudioEvent event) {
    // Room for the whole bounded log at once: recording a sound in play costs no heap call.
    if (events_.capacity() < Capacity) events_.reserve(Capacity);
    if (events_.size() >= Capacity) events_.erase(events_.begin(), events_.begin() + Capacity / 2);
    events_.push_back(std::move(event));
}

std::vector<AudioEvent> AudioRecorder::AudiblePlays(std::string_view source) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEventKind::Play && e.audible && (source.empty() || e.source == source)) out.push_back(e);
    return out;
}

int AudioRecorder::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

}  // namespace engine
