#pragma once
// Music and sound effects by id, on two sources of the service's own: a looping music source and
// an effects group. Both obey the player's `isAudioEnabled`, which the settings popup flips
// before calling ToggleAudio. Made in the loading scene and kept for the whole run, so the music
// and the routines below (repeats, the stop of a timed loop) go on across scene switches.
//
//     AudioManager::Ins()->PlaySound(SoundId::Click, 100);
//     StartRoutine(AudioManager::Ins()->PlaySoundDelay(SoundId::Win, 0.5f));
//
// Every clip is synthesized in code (engine/audio/sound_palette); engine/audio/clip_bank decides
// when.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/effects_group.hpp"
#include "engine/audio/music_source.hpp"
#include "engine/core/routine.hpp"
#include "game/core/serialized_dictionary.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

struct GameData;

enum class MusicId : int { None = -1, Home = 0, Game = 1 };

enum class SoundId : int {
    None = -1,
    Click = 0,
    Win = 1,
    Lose = 2,
    PopupOpen = 3,
    PopupClose = 4,
    CoinAppear = 5,
    CoinFly = 6,
    ClaimBooster = 7,
    Screw_PullUp = 8,
    Screw_Move = 9,
    Screw_PullDown = 10,
    Box_Completed = 11,
    Box_Move = 12,
    Glass_Collide = 13,
    Glass_Collide2 = 14,
    DoorTrap = 15,
    IceBreak = 16,
    Screw_Blocked = 17,
    Break_Glass_start = 18,
    Break_Glass_impact = 19,
    Key_Unlock = 20,
    Bomb_Warning = 21,
    Firework = 22,
    GlassFall = 23,
};

// The enumerator's name ("Screw_PullUp"), or the number of a value outside the enumeration.
std::string ToString(SoundId id);
std::string ToString(MusicId id);

using AudioClipRef = std::shared_ptr<const engine::AudioClip>;
using SoundByIdDictionary = SerializedDictionary<SoundId, AudioClipRef>;
using MusicByIdDictionary = SerializedDictionary<MusicId, AudioClipRef>;

class AudioManager : public Singleton<AudioManager> {
public:
    engine::MusicSource musicSource{"music"};
    engine::EffectsGroup soundSource{"effects"};
    // Filled when the service wakes: one clip per id but None.
    MusicByIdDictionary musicById;
    SoundByIdDictionary soundById;

    // Once, at start-up: the same as ToggleAudio.
    void Initialize();
    // Unmutes both sources when `isAudioEnabled` is set and mutes both when not. Reads the
    // switch, never changes it.
    void ToggleAudio();
    // Starts the track from its beginning; it loops until the next PlayMusic, across scenes.
    void PlayMusic(MusicId id);
    // One play at `volume` / 100 over whatever the effects are playing. It ends a timed loop
    // and a repeat first. Callers pass 100.
    void PlaySound(SoundId id, int volume = 100);
    // For the caller to start: plays the sound after `delayTime` seconds of game time.
    engine::Routine PlaySoundDelay(SoundId id, float delayTime);
    // The timed form: loops the sound for `duration` seconds of game time. The stop belongs to
    // this service, so a scene switch does not cancel it; a newer timed loop replaces it.
    void PlaySound(SoundId id, float duration);
    // Plays the sound from its start `time` times, `interval` seconds apart, replacing a repeat
    // or a timed loop already running.
    void PlaySoundRepeat(SoundId id, int time, float interval);
    // Flips the music alone on or off. With `isAudioEnabled` cleared the music stays off.
    void ToggleMusic();

    bool IsRepeating() const { return repeatRoutine.IsRunning(); }

protected:
    void Awake() override;
    void Update() override;

private:
    static GameData& gameData();
    // The clip of `id`, or null after logging that there is none.
    AudioClipRef ClipOf(SoundId id);
    // The clip held for `id`, swapped for the real one once a stand-in's clip is ready.
    template <class Dictionary, class Id>
    static AudioClipRef Ready(Dictionary& byId, Id id);
    void StopRepeat();
    void CancelTimedStop();
    static engine::Routine StopLoopAfter(engine::EffectsGroup& source, float duration);
    static engine::Routine Repeat(engine::EffectsGroup& source, AudioClipRef clip, int time, float interval);

    engine::RoutineHandle repeatRoutine;
    engine::RoutineHandle timedStopRoutine;
};

}  // namespace glasspin
