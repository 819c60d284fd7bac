#pragma once
// A sound held in memory as mono float PCM. Clips are made once (synthesized at start) and shared
// read-only between the sources that play them.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1; empty once let go (nothing would play them)
    bool seamless = false;       // made to loop: its tail wraps into its head
    std::size_t lengthLetGo = 0;  // the length, in samples, of a clip whose samples were let go

    std::size_t Length() const { return samples.empty() ? lengthLetGo : samples.size(); }
    double Duration() const { return sampleRate > 0 ? static_cast<double>(Length()) / sampleRate : 0.0; }
    float Peak() const;
    float Rms() const;
};

}  // namespace engine
