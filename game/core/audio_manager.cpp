#include "game/core/audio_manager.hpp"

#include <string_view>
#include <utility>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/clip_bank.hpp"
#include "engine/core/log.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"

namespace glasspin {
namespace {

// Which synthesized clip each id plays.
constexpr std::pair<SoundId, std::string_view> SoundClips[] = {
    {SoundId::Click, "tap_tick"},
    {SoundId::Win, "fanfare_rise"},
    {SoundId::Lose, "sad_fall"},
    {SoundId::PopupOpen, "pop_up"},
    {SoundId::PopupClose, "pop_down"},
    {SoundId::CoinAppear, "coin_sparkle"},
    {SoundId::CoinFly, "coin_swish"},
    {SoundId::ClaimBooster, "reward_chime"},
    {SoundId::Screw_PullUp, "zip_up"},
    {SoundId::Screw_Move, "soft_whoosh"},
    {SoundId::Screw_PullDown, "zip_down_click"},
    {SoundId::Box_Completed, "glass_chord"},
    {SoundId::Box_Move, "slide_thump"},
    {SoundId::Glass_Collide, "glass_ping"},
    {SoundId::Glass_Collide2, "glass_ping_high"},
    {SoundId::DoorTrap, "wood_knock"},
    {SoundId::IceBreak, "ice_crack"},
    {SoundId::Screw_Blocked, "dull_bonk"},
    {SoundId::Break_Glass_start, "swing_rise"},
    {SoundId::Break_Glass_impact, "glass_shatter"},
    {SoundId::Key_Unlock, "key_turn"},
    {SoundId::Bomb_Warning, "warning_beep"},
    {SoundId::Firework, "firework_burst"},
    {SoundId::GlassFall, "glass_tumble"},
};

// Update finds a track's id by its clip name, so the names here must differ from each other.
constexpr std::pair<MusicId, std::string_view> MusicClips[] = {
    {MusicId::Home, "loop_home"},
    {MusicId::Game, "loop_game"},
};

// Indexed by the id's value.
constexpr std::string_view SoundNames[] = {
    "Click", "Win", "Lose", "PopupOpen", "PopupClose", "CoinAppear",
    "CoinFly", "ClaimBooster", "Screw_PullUp", "Screw_Move", "Screw_PullDown", "Box_Completed",
    "Box_Move", "Glass_Collide", "Glass_Collide2", "DoorTrap", "IceBreak", "Screw_Blocked",
    "Break_Glass_start", "Break_Glass_impact", "Key_Unlock", "Bomb_Warning", "Firework", "GlassFall",
};

constexpr std::string_view MusicNames[] = {"Home", "Game"};

// The array's length sets the bound: with 24 sound names, 23 gives "GlassFall" and 24 gives "24".
// The names must stay in the order of the enumerators' values.
template <std::size_t N>
std::string NameOf(int value, const std::string_view (&names)[N]) {
    if (value == -1) return "None";
    if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[value]);
    return std::to_string(value);
}

void LogMissing(const std::string& name) { engine::Log::Error("There is no audio corresponding to this id: " + name); }

}  // namespace

std::string ToString(SoundId id) { return NameOf(static_cast<int>(id), SoundNames); }
std::string ToString(MusicId id) { return NameOf(static_cast<int>(id), MusicNames); }

GameData& AudioManager::gameData() { return DataManager::Ins()->gameData; }

void AudioManager::Awake() {
    // In the window the clips are still being made while the game starts: ids get silent
    // stand-ins now and their real clips once ready.
    for (const auto& [id, name] : SoundClips)
        if (AudioClipRef clip = engine::ClipBank::Instance().Get(name)) soundById.Set(id, std::move(clip));
    for (const auto& [id, name] : MusicClips)
        if (AudioClipRef clip = engine::ClipBank::Instance().Get(name)) musicById.Set(id, std::move(clip));
}

void AudioManager::Update() {
    // The music started on a stand-in takes up its real clip as soon as it exists.
    const AudioClipRef& playing = musicSource.Clip();
    // Music that is not playing is left alone, so the swap cannot start a track by itself.
    if (!playing || !engine::ClipBank::IsStandIn(*playing) || !musicSource.IsPlaying()) return;
    for (const auto& [id, name] : MusicClips)
        if (name == playing->name) {
            AudioClipRef real = Ready(musicById, id);
            if (real && !engine::ClipBank::IsStandIn(*real)) musicSource.Play(std::move(real));
            return;
        }
}

template <class Dictionary, class Id>
AudioClipRef AudioManager::Ready(Dictionary& byId, Id id) {
    // Points at the dictionary's own entry, so the assignment below replaces the held clip for
    // good and later calls no longer ask the bank. An id without an entry and an entry holding
    // null both count as missing.
    AudioClipRef* held = byId.Find(id);
    if (!held || !*held) return nullptr;
    if (engine::ClipBank::IsStandIn(**held)) {
        AudioClipRef now = engine::ClipBank::Instance().Get((*held)->name);
        if (now && !engine::ClipBank::IsStandIn(*now)) {
            engine::AudioDevice::Instance().Preload(now);
            *held = std::move(now);
        }
    }
    return *held;
}

void AudioManager::Initialize() { ToggleAudio(); }

// Sets both mutes from the switch instead of flipping them, so repeated calls change nothing more.
// It also overrides ToggleMusic: music muted there comes back when this runs with audio enabled.
void AudioManager::ToggleAudio() {
    const bool enabled = gameData().isAudioEnabled;
    musicSource.SetMute(!enabled);
    soundSource.SetMute(!enabled);
}

void AudioManager::ToggleMusic() {
    // The music switch lives under the audio switch: with audio off it cannot bring music back.
    if (!gameData().isAudioEnabled) {
        musicSource.SetMute(true);
        return;
    }
    // Flips the source's current mute; the choice is not written to the game data here.
    musicSource.SetMute(!musicSource.IsMuted());
}

void AudioManager::PlayMusic(MusicId id) {
    AudioClipRef clip = Ready(musicById, id);
    if (!clip) {
        LogMissing(ToString(id));
        return;
    }
    musicSource.Play(std::move(clip));
}

AudioClipRef AudioManager::ClipOf(SoundId id) {
    if (AudioClipRef clip = Ready(soundById, id)) return clip;
    LogMissing(ToString(id));
    return nullptr;
}

void AudioManager::PlaySound(SoundId id, int volume) {
    AudioClipRef clip = ClipOf(id);
    // The lookup comes before any stop, so an id without a clip leaves the running effects as they
    // were.
    if (!clip) return;
    // Only a looping sound is stopped; other effects keep sounding under the one-shot. Its pending
    // stop goes with it, as it has nothing left to end.
    if (soundSource.IsLooping()) {
        soundSource.Stop();
        CancelTimedStop();
    }
    StopRepeat();
    soundSource.PlayOneShot(clip, static_cast<float>(volume) / 100.0f);
}

engine::Routine AudioManager::PlaySoundDelay(SoundId id, float delayTime) {
    // The routine runs on the caller's component; the service is only reached while it lives.
    const engine::Handle<AudioManager> self = engine::HandleOf(this);
    // The clip is looked up after the wait, so one that becomes ready meanwhile is heard, and a
    // missing id is logged only then.
    co_await engine::Seconds(delayTime);
    if (self) self->PlaySound(id, 100);
}

// The argument's type picks the overload: 2 means a one-shot at 2 % volume, 2.0f a loop of two
// seconds.
void AudioManager::PlaySound(SoundId id, float duration) {
    AudioClipRef clip = ClipOf(id);
    if (!clip) return;
    StopRepeat();
    // A stop left from an older loop would cut the new one short: with 5-second loops started at 0
    // s and 3 s, the first stop would end the second loop after 2 s.
    CancelTimedStop();
    soundSource.Play(std::move(clip), 1.0f, true);
    timedStopRoutine = StartRoutine(StopLoopAfter(soundSource, duration));
}

void AudioManager::PlaySoundRepeat(SoundId id, int time, float interval) {
    AudioClipRef clip = ClipOf(id);
    if (!clip) return;
    StopRepeat();
    CancelTimedStop();
    repeatRoutine = StartRoutine(Repeat(soundSource, std::move(clip), time, interval));
}

void AudioManager::StopRepeat() {
    if (repeatRoutine) StopRoutine(repeatRoutine);
    repeatRoutine = {};
}

void AudioManager::CancelTimedStop() {
    if (timedStopRoutine) StopRoutine(timedStopRoutine);
    timedStopRoutine = {};
}

engine::Routine AudioManager::StopLoopAfter(engine::EffectsGroup& source, float duration) {
    co_await engine::Seconds(duration);
    // A source that no longer loops has moved on to something else, which must not be cut.
    if (source.IsLooping()) source.Stop();
}

engine::Routine AudioManager::Repeat(engine::EffectsGroup& source, AudioClipRef clip, int time, float interval) {
    for (int i = 0; i < time; ++i) {
        // From the start each time, on the group's own voice, so a slow sound is cut, not stacked.
        source.Play(clip, 1.0f, false);
        co_await engine::Seconds(interval);
    }
}

}  // namespace glasspin
