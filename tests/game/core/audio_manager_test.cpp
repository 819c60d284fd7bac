/*
 * Drives the audio service with a headless engine and the dummy audio device, and reads what
 * happened from the device's recorder. The fixture registers three scenes and loads the one that
 * makes the services; a test then initialises the service, asks for sounds or music, advances time
 * with the driver and inspects the recorded plays and stops. The recorder belongs to a device
 * shared by the whole process, so the fixture clears it before each test. Times in the tests are
 * counted from the start of the test and add up over the RunSeconds calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/clip_bank.hpp"

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/schedule_utils.hpp"
#include "tests/game/core/captured_log.hpp"

namespace {

using engine::AudioEvent;
using engine::AudioEventKind;
using glasspin::AudioManager;
using glasspin::MusicId;
using glasspin::SoundId;

// The ids must run from 0 without gaps, because the clip test casts each number below this count
// to a SoundId. It has to grow with the enum.
constexpr int SoundCount = 24;  // Click (0) up to GlassFall (23)

// A caller in a scene of its own, as the win flow is.
class Caller : public engine::Component {};

// Gives each test a fresh engine with the services already made, but leaves Initialize to the
// test, so that a test can change the saved audio switch first.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        // The device stays open from one test to the next and is reopened only when it is closed
        // or runs another driver.
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
        device.Recorder().Clear();
        // The loading scene makes the services on one kept object.
        world.RegisterScene("Load", [] {
            // The object carries PersistentObject, so the services stay alive when a later
            // LoadScene replaces the scene that made them.
            engine::GameObject* services = engine::GameObject::Create("Services");
            services->AddComponent<glasspin::PersistentObject>();
            services->AddComponent<glasspin::DataManager>();
            services->AddComponent<AudioManager>();
        });
        world.RegisterScene("Home", [] { engine::GameObject::Create("Caller")->AddComponent<Caller>(); });
        world.RegisterScene("Game", [] {});
        world.LoadScene("Load");
    }

    static AudioManager& Audio() { return *AudioManager::Ins(); }
    static glasspin::GameData& Data() { return glasspin::DataManager::Ins()->gameData; }
    static engine::AudioRecorder& Recorder() { return engine::AudioDevice::Instance().Recorder(); }
    // Dereferences the entry without a check, so the id must have a clip: it cannot be used for
    // None or for an id that was removed from the table.
    static std::string ClipName(SoundId id) { return (*Audio().soundById.Find(id))->name; }
    // Counts by clip name, which equals counting by id only while no two ids share a clip;
    // EveryIdHasAClipOfItsOwn holds that rule.
    static int Plays(SoundId id) { return Recorder().Count(AudioEventKind::Play, ClipName(id)); }
    static std::vector<AudioEvent> Stops() {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : Recorder().Events())
            if (e.kind == AudioEventKind::Stop) out.push_back(e);
        return out;
    }

    // What a scene switch does to the services: every scheduled delay is cancelled, then the
    // next scene replaces the current one.
    void SwitchScene(const std::string& name) {
        // Cancelling comes first, so no delay scheduled by the old scene can fire in the new one.
        glasspin::ScheduleUtils::StopAllTasks();
        world.LoadScene(name);
    }

    // Declared before the driver, which is constructed with a reference to it.
    engine::Engine world;
    engine::HeadlessDriver driver{world};  // 1/120 s
    glasspin::testing::CapturedLog log;
};

}  // namespace

// A value with no enumerator is written as its number, so an unknown id can still be recognised in
// a log line: 42 gives "42".
TEST(SoundIdNames, AreTheEnumeratorsOwnOrTheNumber) {
    const std::pair<SoundId, std::string> sounds[] = {
        {SoundId::None, "None"},
        {SoundId::Click, "Click"},
        {SoundId::Screw_PullUp, "Screw_PullUp"},
        {SoundId::Break_Glass_impact, "Break_Glass_impact"},
        {SoundId::GlassFall, "GlassFall"},
        {static_cast<SoundId>(42), "42"},
    };
    for (const auto& [id, name] : sounds) EXPECT_EQ(glasspin::ToString(id), name);
    EXPECT_EQ(glasspin::ToString(MusicId::Home), "Home");
    EXPECT_EQ(glasspin::ToString(MusicId::Game), "Game");
    EXPECT_EQ(glasspin::ToString(MusicId::None), "None");
}

TEST_F(AudioManagerTest, EveryIdHasAClipOfItsOwn) {
    std::set<std::string> names;
    for (int i = 0; i < SoundCount; ++i) {
        // Find returns a pointer to the table's entry, so both the entry and the clip it holds
        // have to be tested.
        const auto* clip = Audio().soundById.Find(static_cast<SoundId>(i));
        ASSERT_TRUE(clip && *clip) << glasspin::ToString(static_cast<SoundId>(i));
        names.insert((*clip)->name);
    }
    // The set drops repeated names, so two ids sharing one clip would leave 23 names instead of
    // 24.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(SoundCount)) << "no two ids share a sound";
    // Together with the loop this shows that the table holds no ids beyond the 24.
    EXPECT_EQ(Audio().soundById.Count(), static_cast<std::size_t>(SoundCount));
    EXPECT_FALSE(Audio().soundById.ContainsKey(SoundId::None));

    const auto* home = Audio().musicById.Find(MusicId::Home);
    const auto* game = Audio().musicById.Find(MusicId::Game);
    ASSERT_TRUE(home && *home && game && *game);
    EXPECT_NE((*home)->name, (*game)->name);
    EXPECT_FALSE(Audio().musicById.ContainsKey(MusicId::None));
}

TEST_F(AudioManagerTest, PlaySoundPlaysOnceOverWhatIsPlayingAtItsVolume) {
    Audio().Initialize();
    // The type of the second argument picks the overload. An int is a volume in percent for a
    // sound played once, so 100 gives 1.0 and 40 gives 0.4; a float is a time in seconds for a
    // loop. Writing 1 for 1.0f would therefore ask for a very quiet single play.
    Audio().PlaySound(SoundId::Click, 100);
    Audio().PlaySound(SoundId::Glass_Collide, 100);
    Audio().PlaySound(SoundId::CoinFly, 40);

    const std::vector<AudioEvent> plays = Recorder().AudiblePlays("effects");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, ClipName(SoundId::Click));
    EXPECT_EQ(plays[1].clip, ClipName(SoundId::Glass_Collide));
    for (const AudioEvent& e : plays) {
        EXPECT_TRUE(e.oneShot);
        EXPECT_FALSE(e.looped);
    }
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.4f);
    // No time has passed since the three calls, so all of them must still be sounding together.
    EXPECT_EQ(Audio().soundSource.ActiveOneShots(), 3);
}

TEST_F(AudioManagerTest, WithAudioDisabledNothingReachesTheSpeakerAndNothingIsLogged) {
    Data().isAudioEnabled = false;
    Audio().Initialize();
    Audio().PlayMusic(MusicId::Home);
    Audio().PlaySound(SoundId::Click, 100);
    Audio().PlaySound(SoundId::Box_Move, 1.0f);
    Audio().PlaySoundRepeat(SoundId::Screw_Move, 3, 0.1f);
    // Long enough for the one-second loop to end and for the repeats due at 0, 0.1 and 0.2 s.
    driver.RunSeconds(1.5);

    EXPECT_TRUE(Recorder().AudiblePlays().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(Data().isAudioEnabled) << "the switch is read, never written";
}

TEST_F(AudioManagerTest, ToggleAudioFollowsTheSwitchAndBringsBackTheCurrentMusic) {
    Audio().Initialize();
    EXPECT_FALSE(Audio().musicSource.IsMuted());
    EXPECT_FALSE(Audio().soundSource.IsMuted());

    // Changing the saved switch does nothing to the sources by itself; ToggleAudio reads it and
    // mutes or unmutes both to match.
    Data().isAudioEnabled = false;
    Audio().ToggleAudio();
    EXPECT_TRUE(Audio().musicSource.IsMuted());
    EXPECT_TRUE(Audio().soundSource.IsMuted());
    // Asked for while muted, this track still becomes the current one, and it is the one that must
    // be playing once the switch is on again.
    Audio().PlayMusic(MusicId::Game);
    driver.RunSeconds(0.5);

    Data().isAudioEnabled = true;
    Audio().ToggleAudio();
    EXPECT_FALSE(Audio().musicSource.IsMuted());
    EXPECT_FALSE(Audio().soundSource.IsMuted());
    EXPECT_TRUE(Audio().musicSource.IsPlaying());
    EXPECT_EQ(Audio().musicSource.Clip(), *Audio().musicById.Find(MusicId::Game));
    EXPECT_TRUE(Data().isAudioEnabled);
}

TEST_F(AudioManagerTest, ToggleMusicFlipsTheMusicAlone) {
    Audio().Initialize();
    Audio().PlayMusic(MusicId::Home);
    Audio().ToggleMusic();
    EXPECT_TRUE(Audio().musicSource.IsMuted());
    EXPECT_FALSE(Audio().soundSource.IsMuted());
    // The click is the latest event, and its audible flag shows that the effects still reach the
    // output while the music is muted.
    Audio().PlaySound(SoundId::Click, 100);
    EXPECT_TRUE(Recorder().Events().back().audible);

    Audio().ToggleMusic();
    EXPECT_FALSE(Audio().musicSource.IsMuted());
    EXPECT_TRUE(Audio().musicSource.IsPlaying());
}

// The saved switch outranks the music toggle. A plain flip would unmute the source after the first
// and third calls, so the test looks after each of the three.
TEST_F(AudioManagerTest, ToggleMusicCannotTurnMusicOnWhileAudioIsDisabled) {
    Data().isAudioEnabled = false;
    Audio().Initialize();
    Audio().PlayMusic(MusicId::Home);
    for (int i = 0; i < 3; ++i) {
        Audio().ToggleMusic();
        EXPECT_TRUE(Audio().musicSource.IsMuted()) << "after toggle " << i + 1;
    }
    EXPECT_TRUE(Recorder().AudiblePlays().empty());
    EXPECT_FALSE(Data().isAudioEnabled);
}

TEST_F(AudioManagerTest, TimedLoopStopsAfterItsTime) {
    Audio().Initialize();
    Audio().PlaySound(SoundId::Box_Move, 1.0f);
    ASSERT_EQ(Recorder().Events().back().kind, AudioEventKind::Play);
    EXPECT_TRUE(Recorder().Events().back().looped);
    EXPECT_TRUE(Audio().soundSource.IsLooping());

    // Stops just short of the one-second end; the next run takes the total to 1.05 s, just past
    // it.
    driver.RunSeconds(0.95);
    EXPECT_TRUE(Audio().soundSource.IsLooping());
    driver.RunSeconds(0.1);
    EXPECT_FALSE(Audio().soundSource.IsLooping());
    const std::vector<AudioEvent> stops = Stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, ClipName(SoundId::Box_Move));
    // The small margin allows for rounding in the summed steps. The stop can only happen on a
    // step, so it may come up to two steps late: 1.0 + 2/120, about 1.017 s.
    EXPECT_GE(stops[0].time, 1.0 - 1e-9);
    EXPECT_LE(stops[0].time, 1.0 + 2 * driver.StepSize());
}

TEST_F(AudioManagerTest, TimedLoopAndRepeatGoOnAcrossASceneSwitch) {
    Audio().Initialize();
    AudioManager* before = &Audio();
    bool scheduledRan = false;
    // Serves as a control: due at 0.8 s, it must be cancelled by the switch at 0.4 s, which proves
    // that the switch does cancel delays. The loop's stop at 1.0 s must still happen, and the
    // clock reaches 1.1 s before both are checked.
    glasspin::ScheduleUtils::DelayTask(0.8f, [&scheduledRan] { scheduledRan = true; });
    Audio().PlaySound(SoundId::Bomb_Warning, 1.0f);
    driver.RunSeconds(0.4);

    SwitchScene("Game");
    EXPECT_EQ(&Audio(), before) << "the service is kept";
    EXPECT_TRUE(Audio().soundSource.IsLooping());
    driver.RunSeconds(0.7);
    EXPECT_FALSE(scheduledRan) << "the switch did cancel the scheduled delays";
    EXPECT_FALSE(Audio().soundSource.IsLooping()) << "but not the loop's stop";
    ASSERT_EQ(Stops().size(), 1u);
    EXPECT_NEAR(Stops()[0].time, 1.0, 2 * driver.StepSize());

    // Plays are due at 0, 0.2 and 0.4 s after the call. The switch comes at 0.1 s, so two of the
    // three have to happen in the new scene.
    Audio().PlaySoundRepeat(SoundId::Glass_Collide, 3, 0.2f);
    driver.RunSeconds(0.1);
    SwitchScene("Home");
    driver.RunSeconds(1.0);
    EXPECT_EQ(Plays(SoundId::Glass_Collide), 3);
}

// The older loop would stop at 1.0 s and the newer one, started at 0.5 s, at 0.5 + 2.0 = 2.5 s.
// The checks at 1.5 s and 2.6 s fall after each of those, so an old timer left running would cut
// the new loop and show up as an early stop.
TEST_F(AudioManagerTest, NewerTimedLoopCancelsTheOlderStop) {
    Audio().Initialize();
    Audio().PlaySound(SoundId::Box_Move, 1.0f);
    driver.RunSeconds(0.5);
    Audio().PlaySound(SoundId::Bomb_Warning, 2.0f);
    EXPECT_EQ(Audio().soundSource.Clip()->name, ClipName(SoundId::Bomb_Warning));

    driver.RunSeconds(1.0);  // past the older loop's end
    EXPECT_TRUE(Audio().soundSource.IsLooping());
    // Replacing one timed loop with another records no stop event.
    EXPECT_TRUE(Stops().empty());

    driver.RunSeconds(1.1);  // past the newer loop's end, 2.5 s in
    EXPECT_FALSE(Audio().soundSource.IsLooping());
    ASSERT_EQ(Stops().size(), 1u);
    EXPECT_EQ(Stops()[0].clip, ClipName(SoundId::Bomb_Warning));
    EXPECT_NEAR(Stops()[0].time, 2.5, 2 * driver.StepSize());
}

TEST_F(AudioManagerTest, PlaySoundEndsATimedLoopAndItsStop) {
    Audio().Initialize();
    Audio().PlaySound(SoundId::Box_Move, 1.0f);
    driver.RunSeconds(0.3);
    Audio().PlaySound(SoundId::Click, 100);
    EXPECT_FALSE(Audio().soundSource.IsLooping());
    // Unlike a newer loop, a single play ends the running loop at once with a stop event, and then
    // plays.
    ASSERT_EQ(Stops().size(), 1u);
    EXPECT_EQ(Stops()[0].clip, ClipName(SoundId::Box_Move));
    EXPECT_EQ(Recorder().Events().back().clip, ClipName(SoundId::Click));

    // A loop started afterwards by other means is not cut by the old timer.
    Audio().soundSource.Play(*Audio().soundById.Find(SoundId::Firework), 1.0f, true);
    // Runs to 1.3 s, past the 1.0 s at which the first loop's timer would have fired.
    driver.RunSeconds(1.0);
    EXPECT_TRUE(Audio().soundSource.IsLooping());
}

TEST_F(AudioManagerTest, PlaySoundStopsTheRepeatingAndPlaysTheClick) {
    Audio().Initialize();
    Audio().PlaySoundRepeat(SoundId::Screw_Move, 5, 0.2f);
    driver.RunSeconds(0.3);
    // At 0.3 s the plays due at 0 and 0.2 s have happened, and three are left.
    EXPECT_EQ(Plays(SoundId::Screw_Move), 2);
    EXPECT_TRUE(Audio().IsRepeating());

    Audio().PlaySound(SoundId::Click, 100);
    EXPECT_FALSE(Audio().IsRepeating());
    // Covers the cancelled plays, which were due at 0.4, 0.6 and 0.8 s; the count must stay at
    // two.
    driver.RunSeconds(2.0);
    EXPECT_EQ(Plays(SoundId::Screw_Move), 2);
    EXPECT_EQ(Plays(SoundId::Click), 1);
}

TEST_F(AudioManagerTest, RepeatPlaysFromTheStartTheGivenTimesApart) {
    Audio().Initialize();
    Audio().PlaySoundRepeat(SoundId::Glass_Collide, 3, 0.25f);
    driver.RunSeconds(2.0);
    std::vector<AudioEvent> plays = Recorder().AudiblePlays("effects");
    ASSERT_EQ(plays.size(), 3u);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_FALSE(plays[i].oneShot) << "on the source's own voice, each play restarting it";
        EXPECT_FALSE(plays[i].looped);
        // The first play comes at once and the others at 0.25 and 0.5 s, each within two steps of
        // its time.
        EXPECT_NEAR(plays[i].time, 0.25 * static_cast<double>(i), 2 * driver.StepSize());
    }
    EXPECT_FALSE(Audio().IsRepeating());
}

TEST_F(AudioManagerTest, NewerRepeatReplacesTheOlderAndATimedLoop) {
    Audio().Initialize();
    Audio().PlaySoundRepeat(SoundId::Screw_Move, 10, 0.2f);
    driver.RunSeconds(0.3);
    // A timed loop ends the repeat that was running, and the repeat started next ends this loop in
    // turn.
    Audio().PlaySound(SoundId::Box_Move, 5.0f);
    EXPECT_FALSE(Audio().IsRepeating());
    Audio().PlaySoundRepeat(SoundId::Key_Unlock, 2, 0.2f);
    EXPECT_FALSE(Audio().soundSource.IsLooping()) << "the repeat does not loop its clip";
    // Runs to 6.3 s, past the 5.3 s at which the replaced loop would have stopped.
    driver.RunSeconds(6.0);
    EXPECT_EQ(Plays(SoundId::Screw_Move), 2);
    EXPECT_EQ(Plays(SoundId::Key_Unlock), 2);
    EXPECT_TRUE(Stops().empty()) << "the timed loop's stop went with it";
}

TEST_F(AudioManagerTest, PlaySoundDelayPlaysAfterItsDelayOnTheCallersRoutine) {
    Audio().Initialize();
    // The Home scene is the one that holds a Caller, so it has to be loaded before the search.
    SwitchScene("Home");
    Caller* caller = world.FindObjectOfType<Caller>();
    ASSERT_NE(caller, nullptr);
    // PlaySoundDelay returns a routine and the caller starts it; the wait then runs on the caller
    // and not on the service.
    caller->StartRoutine(Audio().PlaySoundDelay(SoundId::Win, 0.5f));
    // Checked at 0.45 and 0.55 s, on either side of the 0.5 s delay.
    driver.RunSeconds(0.45);
    EXPECT_EQ(Plays(SoundId::Win), 0);
    driver.RunSeconds(0.1);
    ASSERT_EQ(Plays(SoundId::Win), 1);
    const AudioEvent& win = Recorder().Events().back();
    EXPECT_GE(win.time, 0.5 - 1e-9);
    EXPECT_FLOAT_EQ(win.volume, 1.0f);
}

TEST_F(AudioManagerTest, IdsWithoutAClipLogTheErrorAndDoNothing) {
    Audio().Initialize();
    // Gives a third way to have no clip: Win is a named id whose entry is gone, next to None and a
    // number outside the enum.
    Audio().soundById.Remove(SoundId::Win);
    struct Case {
        SoundId id;
        std::string message;
    };
    const Case ids[] = {
        {SoundId::None, "There is no audio corresponding to this id: None"},
        {static_cast<SoundId>(42), "There is no audio corresponding to this id: 42"},
        {SoundId::Win, "There is no audio corresponding to this id: Win"},
    };
    for (const Case& c : ids) {
        // A loop and a repeat running before must survive the failed call.
        Audio().PlaySound(SoundId::DoorTrap, 10.0f);
        // Taken after the loop has started, so its own play is not counted as an effect of the
        // failing calls.
        const std::size_t events = Recorder().Events().size();
        const int before = log.Count(engine::LogLevel::Error, c.message);

        Audio().PlaySound(c.id, 100);
        Audio().PlaySound(c.id, 1.0f);
        Audio().PlaySoundRepeat(c.id, 3, 0.1f);
        driver.RunSeconds(0.5);

        // One line for each of the three calls; the repeat logs once and not once per play.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message) - before, 3) << c.message;
        EXPECT_EQ(Recorder().Events().size(), events) << "nothing played or stopped for " << c.message;
        EXPECT_TRUE(Audio().soundSource.IsLooping());
    }
    // Three ids with three calls each give 9, so no other error was logged along the way.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 9);
}

// The id is refused before the source is touched, so the old track keeps both its clip and its
// playing state.
TEST_F(AudioManagerTest, MusicWithoutAClipLogsAndLeavesTheCurrentTrack) {
    Audio().Initialize();
    Audio().PlayMusic(MusicId::Home);
    Audio().PlayMusic(MusicId::None);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "There is no audio corresponding to this id: None"), 1);
    EXPECT_EQ(Audio().musicSource.Clip(), *Audio().musicById.Find(MusicId::Home));
    EXPECT_TRUE(Audio().musicSource.IsPlaying());
}

TEST_F(AudioManagerTest, MusicPlaysOnAcrossScenesUntilTheNextTrack) {
    Audio().Initialize();
    Audio().PlayMusic(MusicId::Home);
    SwitchScene("Home");
    driver.RunSeconds(1.0);
    SwitchScene("Game");
    EXPECT_TRUE(Audio().musicSource.IsPlaying());
    EXPECT_TRUE(Stops().empty());

    Audio().PlayMusic(MusicId::Game);
    const std::vector<AudioEvent> music = Recorder().AudiblePlays("music");
    // One play for each track asked for: the two scene switches must not have started the first
    // track again.
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].clip, (*Audio().musicById.Find(MusicId::Game))->name);
    EXPECT_TRUE(music[1].looped);
}

// In the window the clips are still being made when the music starts: it starts silent under
// its own name and takes up its real clip once that exists; a sound asked for later plays its
// real clip.
TEST_F(AudioManagerTest, MusicStartedBeforeItsClipIsReadyTakesItUpOnceReady) {
    engine::ClipBank& bank = engine::ClipBank::Instance();
    bank.UseSilent();
    // What the service holds when it wakes before the clips exist.
    Audio().musicById.Set(MusicId::Home, bank.Get("loop_home"));
    Audio().soundById.Set(SoundId::Click, bank.Get("tap_tick"));
    Audio().PlayMusic(MusicId::Home);
    driver.RunFrames(2);
    // An ASSERT, because the next line dereferences the clip.
    ASSERT_NE(Audio().musicSource.Clip(), nullptr);
    EXPECT_TRUE(engine::ClipBank::IsStandIn(*Audio().musicSource.Clip()));
    EXPECT_EQ(Recorder().Count(AudioEventKind::Play, "loop_home"), 1) << "the start is heard of, if not heard";

    bank.StartBackground({});
    bank.WaitUntilReady();
    // The clips are ready by now, but the source changes over only when a frame runs.
    driver.RunFrames(1);
    ASSERT_NE(Audio().musicSource.Clip(), nullptr);
    EXPECT_FALSE(engine::ClipBank::IsStandIn(*Audio().musicSource.Clip()));
    EXPECT_EQ(Audio().musicSource.Clip()->name, "loop_home");
    EXPECT_TRUE(Audio().musicSource.IsPlaying());
    Audio().PlaySound(SoundId::Click, 100);
    // The table's entry must hold the real clip by now, not just the source that played it.
    EXPECT_FALSE(engine::ClipBank::IsStandIn(**Audio().soundById.Find(SoundId::Click)));
    // The bank is shared by the whole process, so it is put back before the next test uses it.
    bank.Reset();
}
