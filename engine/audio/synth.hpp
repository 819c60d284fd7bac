#pragma once
// A tiny synthesizer for the game's sounds: each clip is a table of note events, each note one
// oscillator with a pitch glide, an attack/decay/release envelope and an optional low-pass.
// Rendering is deterministic (noise comes from a fixed seed per note).
#include <atomic>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class Wave {
    Sine,
    Triangle,
    Square,  // softened, so it buzzes without rasping
    Saw,
    Noise,
    Bell,   // harmonic partials: a soft mallet
    Glass,  // inharmonic partials: a glassy ping
};

struct Note {
    double start = 0.0;    // seconds from the clip's start
    double length = 0.1;   // seconds until the release begins
    double freq = 440.0;   // Hz at the start
    double freqEnd = 0.0;  // Hz at the end of `length`; 0 keeps `freq`
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    double attack = 0.005;  // seconds
    double decay = 0.0;     // time constant of an exponential fade while held; 0 holds steady
    double release = 0.05;  // seconds
    double cutoff = 0.0;    // one-pole low-pass in Hz at the start; 0 leaves the wave alone
    double cutoffEnd = 0.0; // Hz at the end of `length`; 0 keeps `cutoff`
};

struct ClipRecipe {
    std::string name;
    double length = 0.5;  // seconds
    bool loop = false;    // notes ringing past the end wrap round to the start
    float peak = 0.5f;    // the rendered clip is scaled to this peak: soft, and even across clips
    std::vector<Note> notes;
};

constexpr int SynthSampleRate = 44100;

// MIDI note number to Hz (69 = A4 = 440 Hz).
double MidiToHz(double note);

// `cancel`, when given and set, stops the work between two notes and gives an empty clip: a
// quitting app does not wait for a long loop to finish.
AudioClip Synthesize(const ClipRecipe& recipe, int sampleRate = SynthSampleRate,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
