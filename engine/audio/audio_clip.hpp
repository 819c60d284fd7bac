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
    std::vector<float> samples;  // mono, -1..1
    bool seamless = false;       // made to loop: its tail wraps into its head

    double Duration() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    float Peak() const;
    float Rms() const;
};

}  // namespace engine
