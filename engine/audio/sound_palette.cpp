/*
 * Describes sounds as lists of timed notes and turns a description into samples the first time its
 * name is asked for. Effects writes note times directly in seconds, while Compose works them out
 * from chords, beats and tempo for the two music loops. Recipes joins both lists once; Get
 * searches that list, calls Synthesize and keeps the clip. The list and the cache are function
 * statics, and the cache has no lock, so calls to Get belong on one thread.
 */
#include "engine/audio/sound_palette.hpp"

#include <array>
#include <map>
#include <string>

namespace engine {
namespace {

using W = Wave;

// Takes fractional notes too: sad_fall glides to 58.5 and the music pad is detuned by 0.08. Note
// 69 is 440 Hz, and 12 notes up doubles the frequency.
double Hz(double midi) { return MidiToHz(midi); }

// ---- effects ----

std::vector<ClipRecipe> Effects() {
    // In each recipe the second value is the clip length in seconds and the third says whether it
    // loops, as Compose also fills them. Designated initialisers must follow the order in which
    // the note's fields are declared, and fields left out take their defaults. Every noise note
    // gives freq as 1 and sets a cutoff, which is where its character comes from.
    std::vector<ClipRecipe> r;

    // A 20 ms tone drops from 1400 to 900 Hz, and a 5 ms noise burst starts with it to sharpen the
    // front.
    r.push_back({"tap_tick", 0.06, false, 0.35f, {
        {.length = 0.02, .freq = 1400, .freqEnd = 900, .attack = 0.001, .decay = 0.012, .release = 0.02},
        {.length = 0.005, .freq = 1, .wave = W::Noise, .gain = 0.3f, .attack = 0.0005, .release = 0.01, .cutoff = 6000},
    }});

    // Climbs 72, 76, 79 (C, E, G) in steps of 0.12 s, then lands at 0.38 s on the C above, 84,
    // with 79 and 76 repeated under it at lower gain to make a full chord. Start, length and
    // release of that chord add up to 0.38 + 0.50 + 0.50 = 1.38 s, just under the clip's 1.4 s.
    r.push_back({"fanfare_rise", 1.4, false, 0.5f, {
        {.start = 0.00, .length = 0.10, .freq = Hz(72), .wave = W::Bell, .decay = 0.35, .release = 0.4},
        {.start = 0.12, .length = 0.10, .freq = Hz(76), .wave = W::Bell, .decay = 0.35, .release = 0.4},
        {.start = 0.24, .length = 0.10, .freq = Hz(79), .wave = W::Bell, .decay = 0.35, .release = 0.4},
        {.start = 0.38, .length = 0.50, .freq = Hz(84), .wave = W::Bell, .decay = 0.5, .release = 0.5},
        {.start = 0.38, .length = 0.50, .freq = Hz(79), .wave = W::Bell, .gain = 0.6f, .decay = 0.5, .release = 0.5},
        {.start = 0.38, .length = 0.50, .freq = Hz(76), .wave = W::Bell, .gain = 0.5f, .decay = 0.5, .release = 0.5},
        {.start = 0.40, .length = 0.02, .freq = Hz(96), .wave = W::Glass, .gain = 0.2f, .decay = 0.2, .release = 0.3},
    }});

    // Steps down 67, 63, 60, a C minor chord from the top, one note every 0.28 s. The last note
    // also sags one and a half semitones to 58.5, and 48 starts with it an octave below for
    // weight.
    r.push_back({"sad_fall", 1.3, false, 0.45f, {
        {.start = 0.00, .length = 0.25, .freq = Hz(67), .wave = W::Triangle, .gain = 0.8f, .attack = 0.01, .decay = 0.6, .release = 0.1},
        {.start = 0.28, .length = 0.25, .freq = Hz(63), .wave = W::Triangle, .gain = 0.8f, .attack = 0.01, .decay = 0.6, .release = 0.1},
        {.start = 0.56, .length = 0.45, .freq = Hz(60), .freqEnd = Hz(58.5), .wave = W::Triangle, .gain = 0.8f, .attack = 0.01, .decay = 0.6, .release = 0.3},
        {.start = 0.56, .length = 0.45, .freq = Hz(48), .gain = 0.4f, .attack = 0.02, .decay = 0.6, .release = 0.3},
    }});

    r.push_back({"pop_up", 0.16, false, 0.45f, {
        {.length = 0.07, .freq = 380, .freqEnd = 950, .attack = 0.002, .decay = 0.05, .release = 0.06},
        {.start = 0.05, .length = 0.02, .freq = 1200, .wave = W::Bell, .gain = 0.25f, .decay = 0.05, .release = 0.05},
    }});

    r.push_back({"pop_down", 0.16, false, 0.45f, {
        {.length = 0.08, .freq = 900, .freqEnd = 340, .attack = 0.002, .decay = 0.06, .release = 0.05},
        {.length = 0.01, .freq = 1, .wave = W::Noise, .gain = 0.15f, .attack = 0.001, .release = 0.02, .cutoff = 3000},
    }});

    // Two square notes a fourth apart, 83 then 88. The glass note at 100 is an octave above the
    // second and starts 0.01 s after it, so it colours that note and is not heard as a third step.
    r.push_back({"coin_sparkle", 0.45, false, 0.4f, {
        {.start = 0.00, .length = 0.06, .freq = Hz(83), .wave = W::Square, .gain = 0.5f, .attack = 0.002, .decay = 0.1, .release = 0.03},
        {.start = 0.07, .length = 0.20, .freq = Hz(88), .wave = W::Square, .gain = 0.6f, .attack = 0.002, .decay = 0.15, .release = 0.1},
        {.start = 0.08, .length = 0.02, .freq = Hz(100), .wave = W::Glass, .gain = 0.25f, .decay = 0.12, .release = 0.2},
    }});

    r.push_back({"coin_swish", 0.3, false, 0.4f, {
        {.length = 0.18, .freq = 1, .wave = W::Noise, .gain = 0.5f, .attack = 0.05, .release = 0.08, .cutoff = 2000, .cutoffEnd = 8000},
        {.start = 0.04, .length = 0.15, .freq = 1800, .freqEnd = 2600, .gain = 0.25f, .attack = 0.01, .decay = 0.1, .release = 0.05},
    }});

    // A G major chord climbing 79, 83, 86, 91, one note every 0.06 s. Each lasts 0.3 s, so all
    // four sound together from 0.18 s to 0.30 s. The quiet saw at 67 lies an octave below the
    // first note.
    r.push_back({"reward_chime", 0.9, false, 0.5f, {
        {.start = 0.00, .length = 0.3, .freq = Hz(79), .wave = W::Bell, .gain = 0.7f, .decay = 0.3, .release = 0.3},
        {.start = 0.06, .length = 0.3, .freq = Hz(83), .wave = W::Bell, .gain = 0.7f, .decay = 0.3, .release = 0.3},
        {.start = 0.12, .length = 0.3, .freq = Hz(86), .wave = W::Bell, .gain = 0.7f, .decay = 0.3, .release = 0.3},
        {.start = 0.18, .length = 0.3, .freq = Hz(91), .wave = W::Bell, .gain = 0.7f, .decay = 0.3, .release = 0.3},
        {.start = 0.00, .length = 0.4, .freq = Hz(67), .wave = W::Saw, .gain = 0.2f, .attack = 0.05, .release = 0.3, .cutoff = 1500},
    }});

    r.push_back({"zip_up", 0.25, false, 0.4f, {
        {.length = 0.16, .freq = 260, .freqEnd = 720, .wave = W::Triangle, .gain = 0.8f, .attack = 0.01, .release = 0.06},
        {.length = 0.12, .freq = 1, .wave = W::Noise, .gain = 0.15f, .attack = 0.01, .release = 0.05, .cutoff = 3000},
    }});

    r.push_back({"soft_whoosh", 0.35, false, 0.4f, {
        {.length = 0.18, .freq = 1, .wave = W::Noise, .attack = 0.08, .release = 0.15, .cutoff = 500, .cutoffEnd = 3000},
    }});

    // The sweep falls to 260 Hz, where zip_up begins. The click, a tone and a noise burst sharing
    // one start, waits until 0.17 s, after the sweep's 0.14 s body.
    r.push_back({"zip_down_click", 0.28, false, 0.4f, {
        {.length = 0.14, .freq = 700, .freqEnd = 260, .wave = W::Triangle, .gain = 0.7f, .attack = 0.01, .release = 0.04},
        {.start = 0.17, .length = 0.015, .freq = 1600, .freqEnd = 1000, .gain = 0.8f, .attack = 0.001, .decay = 0.01, .release = 0.02},
        {.start = 0.17, .length = 0.006, .freq = 1, .wave = W::Noise, .gain = 0.3f, .attack = 0.0005, .release = 0.01, .cutoff = 5000},
    }});

    // Notes 88, 95 and 100 are a root, its fifth and its octave, with the bell at 76 an octave
    // below the root. There is no third, so the chord is neither major nor minor.
    r.push_back({"glass_chord", 0.9, false, 0.5f, {
        {.start = 0.00, .length = 0.05, .freq = Hz(88), .wave = W::Glass, .attack = 0.001, .decay = 0.4, .release = 0.4},
        {.start = 0.06, .length = 0.05, .freq = Hz(95), .wave = W::Glass, .gain = 0.8f, .attack = 0.001, .decay = 0.4, .release = 0.4},
        {.start = 0.12, .length = 0.05, .freq = Hz(100), .wave = W::Glass, .gain = 0.6f, .attack = 0.001, .decay = 0.4, .release = 0.4},
        {.start = 0.00, .length = 0.30, .freq = Hz(76), .wave = W::Bell, .gain = 0.4f, .decay = 0.5, .release = 0.4},
    }});

    // The noise brightens from 300 to 1200 Hz for 0.3 s, and the low thump follows at 0.32 s, so
    // the slide is heard to arrive.
    r.push_back({"slide_thump", 0.5, false, 0.45f, {
        {.length = 0.3, .freq = 1, .wave = W::Noise, .gain = 0.9f, .attack = 0.1, .release = 0.1, .cutoff = 300, .cutoffEnd = 1200},
        {.start = 0.32, .length = 0.05, .freq = 110, .freqEnd = 70, .gain = 0.8f, .attack = 0.002, .decay = 0.08, .release = 0.08},
    }});

    r.push_back({"glass_ping", 0.5, false, 0.45f, {
        {.length = 0.02, .freq = 1760, .wave = W::Glass, .attack = 0.001, .decay = 0.18, .release = 0.3},
        {.length = 0.004, .freq = 1, .wave = W::Noise, .gain = 0.2f, .attack = 0.0005, .release = 0.01, .cutoff = 8000},
    }});

    r.push_back({"glass_ping_high", 0.45, false, 0.45f, {
        {.length = 0.02, .freq = 2350, .wave = W::Glass, .attack = 0.001, .decay = 0.14, .release = 0.25},
        {.start = 0.03, .length = 0.02, .freq = 3140, .wave = W::Glass, .gain = 0.5f, .attack = 0.001, .decay = 0.14, .release = 0.25},
    }});

    // Two knocks 0.14 s apart, each a falling tone plus a noise burst with the same start. The
    // second tone is slightly lower, 190 to 125 Hz against 210 to 140.
    r.push_back({"wood_knock", 0.4, false, 0.5f, {
        {.start = 0.00, .length = 0.03, .freq = 210, .freqEnd = 140, .attack = 0.001, .decay = 0.04, .release = 0.05},
        {.start = 0.00, .length = 0.01, .freq = 1, .wave = W::Noise, .gain = 0.4f, .attack = 0.0005, .release = 0.02, .cutoff = 1200},
        {.start = 0.14, .length = 0.03, .freq = 190, .freqEnd = 125, .attack = 0.001, .decay = 0.04, .release = 0.05},
        {.start = 0.14, .length = 0.01, .freq = 1, .wave = W::Noise, .gain = 0.4f, .attack = 0.0005, .release = 0.02, .cutoff = 1200},
    }});

    // The four sharp bursts start at 0, 0.03, 0.07 and 0.12 s. The growing gaps and uneven gains
    // keep them from sounding like a regular rattle.
    r.push_back({"ice_crack", 0.55, false, 0.45f, {
        {.start = 0.00, .length = 0.008, .freq = 1, .wave = W::Noise, .attack = 0.0005, .release = 0.02, .cutoff = 6000},
        {.start = 0.03, .length = 0.008, .freq = 1, .wave = W::Noise, .gain = 0.7f, .attack = 0.0005, .release = 0.02, .cutoff = 6000},
        {.start = 0.07, .length = 0.008, .freq = 1, .wave = W::Noise, .gain = 0.8f, .attack = 0.0005, .release = 0.02, .cutoff = 6000},
        {.start = 0.12, .length = 0.008, .freq = 1, .wave = W::Noise, .gain = 0.5f, .attack = 0.0005, .release = 0.02, .cutoff = 6000},
        {.start = 0.02, .length = 0.02, .freq = 2900, .wave = W::Glass, .gain = 0.4f, .attack = 0.001, .decay = 0.1, .release = 0.15},
        {.start = 0.10, .length = 0.20, .freq = 1, .wave = W::Noise, .gain = 0.3f, .attack = 0.01, .release = 0.15, .cutoff = 2500, .cutoffEnd = 800},
    }});

    r.push_back({"dull_bonk", 0.3, false, 0.4f, {
        {.start = 0.00, .length = 0.06, .freq = 190, .wave = W::Square, .gain = 0.8f, .attack = 0.003, .decay = 0.05, .release = 0.03, .cutoff = 900},
        {.start = 0.10, .length = 0.06, .freq = 160, .wave = W::Square, .gain = 0.8f, .attack = 0.003, .decay = 0.05, .release = 0.03, .cutoff = 900},
    }});

    r.push_back({"swing_rise", 0.45, false, 0.4f, {
        {.length = 0.35, .freq = 1, .wave = W::Noise, .attack = 0.25, .release = 0.05, .cutoff = 400, .cutoffEnd = 4000},
        {.length = 0.35, .freq = 300, .freqEnd = 900, .gain = 0.15f, .attack = 0.2, .release = 0.05},
    }});

    // Kept as a named recipe, unlike the entries above, so that the shards can be appended to its
    // notes before it is moved into the list.
    ClipRecipe shatter{"glass_shatter", 0.9, false, 0.5f, {
        {.length = 0.05, .freq = 1, .wave = W::Noise, .attack = 0.001, .decay = 0.05, .release = 0.2, .cutoff = 7000, .cutoffEnd = 1500},
    }};
    // Each row is start in seconds, frequency in Hz and gain. Starts spread out and gains fall
    // from 0.5 to 0.25, while the pitches jump about so that no tune is heard.
    const std::array<std::array<double, 3>, 6> shards{{
        {0.01, 2100, 0.5}, {0.04, 2870, 0.45}, {0.08, 3520, 0.4}, {0.13, 4410, 0.35}, {0.18, 1650, 0.3}, {0.25, 3980, 0.25}}};
    // The table holds doubles, and braces do not allow narrowing a variable to float, hence the
    // cast on the gain.
    for (const auto& [at, hz, gain] : shards)
        shatter.notes.push_back({.start = at, .length = 0.01, .freq = hz, .wave = W::Glass, .gain = static_cast<float>(gain),
                                 .attack = 0.001, .decay = 0.12, .release = 0.2});
    r.push_back(std::move(shatter));

    // Two identical clicks 0.09 s apart, then two bell notes a fifth apart, 81 and 88, as the
    // answer.
    r.push_back({"key_turn", 0.55, false, 0.45f, {
        {.start = 0.00, .length = 0.005, .freq = 3200, .wave = W::Glass, .gain = 0.6f, .attack = 0.0005, .decay = 0.02, .release = 0.03},
        {.start = 0.00, .length = 0.004, .freq = 1, .wave = W::Noise, .gain = 0.3f, .attack = 0.0005, .release = 0.01, .cutoff = 7000},
        {.start = 0.09, .length = 0.005, .freq = 3200, .wave = W::Glass, .gain = 0.6f, .attack = 0.0005, .decay = 0.02, .release = 0.03},
        {.start = 0.09, .length = 0.004, .freq = 1, .wave = W::Noise, .gain = 0.3f, .attack = 0.0005, .release = 0.01, .cutoff = 7000},
        {.start = 0.20, .length = 0.06, .freq = Hz(81), .wave = W::Bell, .gain = 0.6f, .decay = 0.2, .release = 0.15},
        {.start = 0.28, .length = 0.10, .freq = Hz(88), .wave = W::Bell, .gain = 0.6f, .decay = 0.2, .release = 0.15},
    }});

    // Both beeps pair 880 Hz with the octave below, 440 Hz, and are otherwise identical; the
    // second starts at 0.22 s.
    r.push_back({"warning_beep", 0.55, false, 0.4f, {
        {.start = 0.00, .length = 0.09, .freq = 880, .wave = W::Square, .gain = 0.6f, .attack = 0.005, .release = 0.03, .cutoff = 3000},
        {.start = 0.00, .length = 0.09, .freq = 440, .gain = 0.3f, .attack = 0.005, .release = 0.03},
        {.start = 0.22, .length = 0.09, .freq = 880, .wave = W::Square, .gain = 0.6f, .attack = 0.005, .release = 0.03, .cutoff = 3000},
        {.start = 0.22, .length = 0.09, .freq = 440, .gain = 0.3f, .attack = 0.005, .release = 0.03},
    }});

    // The rising whistle has a length of 0.45 s and a release of 0.03 s, which add up to the 0.48
    // s where the noise burst and the low boom begin together. Moving one of these times means
    // moving the others.
    ClipRecipe firework{"firework_burst", 1.4, false, 0.5f, {
        {.length = 0.45, .freq = 600, .freqEnd = 1800, .gain = 0.35f, .attack = 0.05, .release = 0.03},
        {.start = 0.48, .length = 0.1, .freq = 1, .wave = W::Noise, .attack = 0.002, .decay = 0.15, .release = 0.4, .cutoff = 1800, .cutoffEnd = 400},
        {.start = 0.48, .length = 0.1, .freq = 90, .freqEnd = 50, .gain = 0.6f, .attack = 0.002, .decay = 0.2, .release = 0.2},
        {.start = 0.60, .length = 0.02, .freq = 3000, .wave = W::Glass, .gain = 0.2f, .attack = 0.001, .decay = 0.2, .release = 0.3},
    }};
    // Each row is start and gain. The crackles begin after the burst at 0.48 s and fade from 0.4
    // to 0.15 by 1.10 s, inside the 1.4 s clip.
    const std::array<std::array<double, 2>, 7> crackles{{
        {0.62, 0.4}, {0.70, 0.35}, {0.76, 0.3}, {0.85, 0.27}, {0.93, 0.22}, {1.02, 0.18}, {1.10, 0.15}}};
    for (const auto& [at, gain] : crackles)
        firework.notes.push_back({.start = at, .length = 0.005, .freq = 1, .wave = W::Noise, .gain = static_cast<float>(gain),
                                  .attack = 0.0005, .release = 0.015, .cutoff = 8000});
    r.push_back(std::move(firework));

    // Pitch falls from 2600 to 1500 Hz while the gaps shrink from 0.12 to 0.10 to 0.08 s, so the
    // pieces seem to speed up before the noise at 0.35 s ends the fall.
    r.push_back({"glass_tumble", 0.8, false, 0.45f, {
        {.start = 0.00, .length = 0.01, .freq = 2600, .wave = W::Glass, .gain = 0.8f, .attack = 0.001, .decay = 0.12, .release = 0.2},
        {.start = 0.12, .length = 0.01, .freq = 2200, .wave = W::Glass, .gain = 0.7f, .attack = 0.001, .decay = 0.12, .release = 0.2},
        {.start = 0.22, .length = 0.01, .freq = 1850, .wave = W::Glass, .gain = 0.6f, .attack = 0.001, .decay = 0.12, .release = 0.2},
        {.start = 0.30, .length = 0.01, .freq = 1500, .wave = W::Glass, .gain = 0.5f, .attack = 0.001, .decay = 0.12, .release = 0.2},
        {.start = 0.35, .length = 0.10, .freq = 1, .wave = W::Noise, .gain = 0.4f, .attack = 0.003, .decay = 0.08, .release = 0.1, .cutoff = 1500},
    }});

    return r;
}

// ---- music ----

struct Bar {
    // The root comes first: Compose takes chord[0] for the bass and for arpeggio index 3.
    std::array<int, 3> chord;               // MIDI notes of the pad
    // Beats count from 0 at the start of the bar, and fractions fall between them: 1.5 is half a
    // beat after the second beat.
    std::vector<std::pair<double, int>> melody;  // (beat, MIDI note)
};

// Music fills this by position, so reordering the fields means reordering both songs.
struct Song {
    const char* name;
    // Must be above zero, as Compose divides by it.
    double bpm;
    std::vector<Bar> bars;
    float padGain;
    double padAttack;
    std::vector<int> arpeggio;  // indexes into the chord (3 = root an octave up), one per eighth; empty: none
    bool offbeatTicks;
};

// Lays out each bar in layers: six pad notes (three tones, each detuned both ways), two bass notes
// an octave under the root, then the optional arpeggio and ticks, then the melody. The pad stops
// 0.4 s before the bar ends but has a 0.8 s release, which is meant to blur one chord into the
// next. Bass length follows the tempo, while melody notes have a fixed length of 0.3 s.
ClipRecipe Compose(const Song& song) {
    const double beat = 60.0 / song.bpm;
    // Four beats to the bar are assumed here and in the bass and tick positions: at 100 bpm a beat
    // is 0.6 s and a bar 2.4 s.
    const double bar = 4 * beat;
    // The clip is a whole number of bars long, so a repeat starts on the beat: four bars of 2.4 s
    // give 9.6 s.
    ClipRecipe r{song.name, bar * static_cast<double>(song.bars.size()), true, 0.4f, {}};
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Bar& current = song.bars[b];
        // Everything in the bar is placed relative to this time; at 100 bpm the third bar (b = 2)
        // starts at 4.8 s.
        const double at = bar * static_cast<double>(b);
        // Soft pad: each chord tone as two slightly detuned, filtered triangles.
        for (int tone : current.chord)
            for (double detune : {-0.08, 0.08})
                r.notes.push_back({.start = at, .length = bar - 0.4, .freq = Hz(tone + detune), .wave = W::Triangle,
                                   .gain = song.padGain, .attack = song.padAttack, .release = 0.8, .cutoff = 1400});
        // Bass on beats one and three.
        for (double onBeat : {0.0, 2.0})
            r.notes.push_back({.start = at + onBeat * beat, .length = beat * 1.5, .freq = Hz(current.chord[0] - 12),
                               .gain = 0.5f, .attack = 0.01, .decay = 0.8, .release = 0.3});
        // Steps are half a beat apart, so eight entries fill a bar exactly and more would run into
        // the next one.
        for (std::size_t i = 0; i < song.arpeggio.size(); ++i) {
            const int index = song.arpeggio[i];
            // Indexes must lie in 0 to 3, because other values would read outside the chord. The
            // note is then raised an octave when it is added: with root 57, index 3 gives 69 and
            // sounds as 81.
            const int tone = index == 3 ? current.chord[0] + 12 : current.chord[static_cast<std::size_t>(index)];
            r.notes.push_back({.start = at + static_cast<double>(i) * beat / 2, .length = 0.05, .freq = Hz(tone + 12),
                               .wave = W::Triangle, .gain = 0.3f, .attack = 0.003, .decay = 0.12, .release = 0.1,
                               .cutoff = 2500});
        }
        // Very quiet noise ticks halfway between beats, at 0.3, 0.9, 1.5 and 2.1 s of a bar at 100
        // bpm.
        if (song.offbeatTicks)
            for (double onBeat : {0.5, 1.5, 2.5, 3.5})
                r.notes.push_back({.start = at + onBeat * beat, .length = 0.01, .freq = 1, .wave = W::Noise,
                                   .gain = 0.05f, .attack = 0.001, .release = 0.02, .cutoff = 9000});
        // A light bell melody on top.
        for (const auto& [onBeat, tone] : current.melody)
            r.notes.push_back({.start = at + onBeat * beat, .length = 0.3, .freq = Hz(tone), .wave = W::Bell,
                               .gain = 0.35f, .attack = 0.005, .decay = 0.45, .release = 0.4});
    }
    return r;
}

std::vector<ClipRecipe> Music() {
    // Home: an unhurried I-vi-IV-V in C.
    const Song home{"loop_home", 80,
                    {
                        {{60, 64, 67}, {{0, 76}, {1, 79}, {2, 81}, {3, 79}}},
                        {{57, 60, 64}, {{0, 76}, {1.5, 72}, {2, 74}, {3, 76}}},
                        {{53, 57, 60}, {{0, 72}, {1, 69}, {2, 72}, {3, 74}}},
                        {{55, 59, 62}, {{0, 74}, {1, 71}, {2, 67}}},
                    },
                    0.16f, 0.5, {}, false};
    // Game: a lighter i-VI-III-VII in A minor with a plucked arpeggio, to think along to.
    const Song game{"loop_game", 100,
                    {
                        {{57, 60, 64}, {{0, 81}, {2, 76}}},
                        {{53, 57, 60}, {{0, 77}, {2, 72}}},
                        {{60, 64, 67}, {{0, 79}, {1.5, 76}, {2, 72}}},
                        {{55, 59, 62}, {{0, 74}, {2, 71}, {3, 74}}},
                    },
                    0.10f, 0.3, {0, 1, 2, 1, 3, 2, 1, 2}, true};
    // loop_home comes to 12 s and 47 notes. loop_game is shorter at 9.6 s but has 90 notes,
    // because the arpeggio and ticks add twelve to each bar.
    return {Compose(home), Compose(game)};
}

}  // namespace

const std::vector<ClipRecipe>& SoundPalette::Recipes() {
    // Built on the first call and constant afterwards, so references to it stay valid.
    static const std::vector<ClipRecipe> recipes = [] {
        std::vector<ClipRecipe> all = Effects();
        // The range-for keeps the returned vector alive for the whole loop, so its recipes can be
        // moved out instead of copied.
        for (ClipRecipe& m : Music()) all.push_back(std::move(m));
        return all;
    }();
    return recipes;
}

// The cost of synthesis is paid on the first request for a name. Later requests share the same
// clip object, which also lets MixerBackend find its converted copy, since that is looked up by
// clip address.
std::shared_ptr<const AudioClip> SoundPalette::Get(std::string_view name) {
    // The transparent comparator lets find take the string_view directly, without building a
    // std::string for each lookup.
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // A linear search is enough, as it runs only when the cache has no entry. If two recipes
    // shared a name, the first would win.
    for (const ClipRecipe& recipe : Recipes())
        if (recipe.name == name) {
            auto clip = std::make_shared<const AudioClip>(Synthesize(recipe));
            cache.emplace(recipe.name, clip);
            return clip;
        }
    // An unknown name gives null and is not cached, so asking again repeats the search.
    // AudioVoice::Play and EffectsGroup::PlayOneShot ignore a null clip.
    return nullptr;
}

}  // namespace engine
