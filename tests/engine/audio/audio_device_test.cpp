/*
 * Plays sounds through an EffectsGroup and a MusicSource and judges them by the events that the
 * shared AudioDevice's recorder keeps, not by listening. An engine stepped without a window moves
 * the time on, so clips end after their own length. The device is one instance for all tests, and
 * some of them leave it closed or without an output, so the fixture puts it back on the dummy
 * driver and empties the recorder before each test. The later tests cover a missing device,
 * opening in the background, and clips that give up their samples while there is no output.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/clip_bank.hpp"
#include "engine/audio/effects_group.hpp"
#include "engine/audio/music_source.hpp"
#include "engine/audio/sound_palette.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/log.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using engine::AudioDevice;
using engine::AudioEvent;
using engine::AudioEventKind;
using engine::SoundPalette;

// Every test plays through SDL's dummy driver, as headless runs do: a real mixer, no sound card.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice& device = AudioDevice::Instance();
        // Opens only when needed: most tests find the device as the last one left it, but one that
        // asked for an unknown driver leaves it open with the name "none".
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
        device.Recorder().Clear();
    }

    static engine::AudioRecorder& Recorder() { return AudioDevice::Instance().Recorder(); }
    // Needs at least one recorded event. The reference points into the recorder's own list, so
    // read it at once and don't keep it over another play.
    static const AudioEvent& Last() { return Recorder().Events().back(); }

    // Declared before the driver, which is built from it; members are set up in the order they are
    // declared.
    engine::Engine world;
    engine::HeadlessDriver driver{world};
    const std::shared_ptr<const engine::AudioClip> ping = SoundPalette::Get("glass_ping");
    const std::shared_ptr<const engine::AudioClip> sparkle = SoundPalette::Get("coin_sparkle");
    const std::shared_ptr<const engine::AudioClip> whoosh = SoundPalette::Get("soft_whoosh");
};

}  // namespace

TEST_F(AudioTest, HeadlessPlaysThroughTheDummyDriver) {
    EXPECT_TRUE(AudioDevice::Instance().HasDevice());
    EXPECT_EQ(AudioDevice::Instance().DriverName(), "dummy");
}

TEST_F(AudioTest, OneShotsOverlapOnChannelsOfTheirOwn) {
    engine::EffectsGroup effects;
    // Moves the frame count off zero, so that the recorded frames, 3 and then 3 + 2 = 5, show that
    // events carry the engine's real frame.
    driver.RunFrames(3);
    effects.PlayOneShot(ping, 1.0f);
    driver.RunFrames(2);
    effects.PlayOneShot(sparkle, 0.5f);

    const std::vector<AudioEvent> plays = Recorder().AudiblePlays("effects");
    // The entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "glass_ping");
    EXPECT_EQ(plays[1].clip, "coin_sparkle");
    EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
    EXPECT_FALSE(plays[0].looped);
    EXPECT_EQ(plays[0].frame, 3);
    EXPECT_EQ(plays[1].frame, 5);
    EXPECT_DOUBLE_EQ(plays[1].time, world.time());
    // Voices 0 to VoiceCount - 1 belong to the sources; one-shots take channels from VoiceCount
    // upwards, so they can't cut off a source's loop.
    EXPECT_GE(plays[0].voice, AudioDevice::VoiceCount) << "one-shots never take a source's own voice";
    EXPECT_GE(plays[1].voice, AudioDevice::VoiceCount);
    EXPECT_NE(plays[0].voice, plays[1].voice) << "the second does not cut the first";
    EXPECT_EQ(effects.ActiveOneShots(), 2);

    // Measured from the second sound; the first began two frames earlier and must be over by then
    // too. The 0.1 s keeps the check clear of the last frame.
    driver.RunSeconds(sparkle->Duration() + 0.1);
    EXPECT_EQ(effects.ActiveOneShots(), 0);
}

TEST_F(AudioTest, OneShotsPlayOverALoopWithoutStoppingIt) {
    engine::EffectsGroup effects;
    effects.Play(whoosh, 1.0f, true);
    effects.PlayOneShot(ping);
    // Twice the clip's length, so a sound that was not looping would have ended.
    driver.RunSeconds(whoosh->Duration() * 2);
    EXPECT_TRUE(effects.IsLooping());
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_EQ(Recorder().Count(AudioEventKind::Stop, "soft_whoosh"), 0);
}

TEST_F(AudioTest, VolumeIsRecordedAsPlayedWithinZeroToOne) {
    struct Case {
        float asked;
        float played;
    };
    // The last two ask for values outside the range: 1.7 is recorded as 1 and -0.5 as 0. The event
    // holds the volume used, not the one asked for.
    const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.7f, 1.0f}, {-0.5f, 0.0f}};
    engine::EffectsGroup effects;
    engine::MusicSource music;
    // One-shots, a source's own voice and music are three ways to start a sound, and each has to
    // keep the limit. Last() is read straight after each call, before the next one adds its event.
    for (const Case& c : cases) {
        effects.PlayOneShot(ping, c.asked);
        EXPECT_FLOAT_EQ(Last().volume, c.played) << "one-shot at " << c.asked;
        effects.Play(ping, c.asked);
        EXPECT_FLOAT_EQ(Last().volume, c.played) << "voice at " << c.asked;
        music.Play(whoosh, c.asked);
        EXPECT_FLOAT_EQ(Last().volume, c.played) << "music at " << c.asked;
    }
}

TEST_F(AudioTest, LoopedPlayRunsUntilStopped) {
    engine::EffectsGroup effects;
    effects.Play(whoosh, 0.8f, true);
    EXPECT_TRUE(Last().looped);
    EXPECT_FALSE(Last().oneShot);
    // The opposite of a one-shot: a looped play sits on the source's own voice, below VoiceCount,
    // where Stop can find it.
    EXPECT_LT(Last().voice, AudioDevice::VoiceCount);
    EXPECT_GE(Last().voice, 0);

    driver.RunSeconds(whoosh->Duration() * 3);
    EXPECT_TRUE(effects.IsLooping());
    EXPECT_TRUE(effects.IsPlaying());

    effects.Stop();
    EXPECT_EQ(Last().kind, AudioEventKind::Stop);
    EXPECT_EQ(Last().clip, "soft_whoosh");
    // No frame runs between Stop and this check, so the event must carry the current frame.
    EXPECT_EQ(Last().frame, world.frameCount());
    EXPECT_FALSE(effects.IsLooping());
    EXPECT_FALSE(effects.IsPlaying());

    // Counted after the first Stop, so any event the second one adds would show.
    const std::size_t events = Recorder().Events().size();
    effects.Stop();
    EXPECT_EQ(Recorder().Events().size(), events) << "stopping silence records nothing";
}

TEST_F(AudioTest, SinglePlayEndsByItselfAndRestartsFromTheTop) {
    engine::EffectsGroup effects;
    effects.Play(ping);
    driver.RunSeconds(ping->Duration() / 2);
    EXPECT_TRUE(effects.IsPlaying());
    effects.Play(ping);
    // By now 1.25 lengths have passed since the first play but only 0.75 since the second. It can
    // still be playing only if the second call went back to the beginning.
    driver.RunSeconds(ping->Duration() * 0.75);
    EXPECT_TRUE(effects.IsPlaying()) << "the second play started the clip over";
    driver.RunSeconds(ping->Duration());
    EXPECT_FALSE(effects.IsPlaying());
    // The clip ran out by itself, so this Stop finds nothing to stop and must leave no event.
    effects.Stop();
    EXPECT_EQ(Recorder().Count(AudioEventKind::Stop, "glass_ping"), 0) << "it had already ended";
    EXPECT_EQ(Recorder().Count(AudioEventKind::Play, "glass_ping"), 2);
}

TEST_F(AudioTest, MuteDropsOneShotsAndSilencesTheLoop) {
    engine::EffectsGroup effects;
    effects.Play(whoosh, 1.0f, true);
    effects.SetMute(true);
    EXPECT_EQ(Last().kind, AudioEventKind::Mute);
    // Only a change of the mute state is recorded; setting the same state again adds nothing.
    effects.SetMute(true);
    EXPECT_EQ(Recorder().Count(AudioEventKind::Mute, ""), 1) << "muting twice is one change";

    // A muted one-shot is still recorded as a play, but marked inaudible and with voice -1, and it
    // takes no channel. A test can therefore see that the game asked for the sound.
    effects.PlayOneShot(ping);
    EXPECT_EQ(Last().kind, AudioEventKind::Play);
    EXPECT_FALSE(Last().audible);
    EXPECT_EQ(Last().voice, -1);
    EXPECT_EQ(effects.ActiveOneShots(), 0);
    EXPECT_TRUE(effects.IsLooping()) << "the loop runs on silently";
    EXPECT_EQ(Recorder().AudiblePlays().size(), 1u) << "only the loop from before the mute";

    effects.SetMute(false);
    EXPECT_EQ(Last().kind, AudioEventKind::Unmute);
    effects.PlayOneShot(ping);
    EXPECT_TRUE(Last().audible);
    // Just the new sound: the one dropped during the mute does not come back with the unmute.
    EXPECT_EQ(effects.ActiveOneShots(), 1);
}

TEST_F(AudioTest, MusicLoopsAndANewTrackStartsOver) {
    const auto home = SoundPalette::Get("loop_home");
    const auto game = SoundPalette::Get("loop_game");
    engine::MusicSource music;
    music.Play(home);
    // No loop flag was passed: a music source loops without being asked, unlike an effects source.
    EXPECT_TRUE(Last().looped);
    EXPECT_EQ(Last().source, "music");
    driver.RunSeconds(home->Duration() * 1.5);
    EXPECT_TRUE(music.IsPlaying());

    // Replaces the running track without a Stop in between; the later Stop must then name the new
    // clip.
    music.Play(game);
    EXPECT_EQ(music.Clip(), game);
    EXPECT_EQ(Recorder().AudiblePlays("music").size(), 2u);
    music.Stop();
    EXPECT_EQ(Last().kind, AudioEventKind::Stop);
    EXPECT_EQ(Last().clip, "loop_game");
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioTest, MusicStartedWhileMutedIsTheTrackHeardOnceUnmuted) {
    engine::MusicSource music;
    music.SetMute(true);
    // The play can't be heard, but the source still takes the track and keeps it running, which is
    // what lets the unmute bring it up without another Play.
    music.Play(SoundPalette::Get("loop_home"));
    EXPECT_FALSE(Last().audible);
    EXPECT_TRUE(Recorder().AudiblePlays().empty());
    driver.RunSeconds(1.0);
    music.SetMute(false);
    EXPECT_EQ(Last().kind, AudioEventKind::Unmute);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Clip()->name, "loop_home");
}

TEST_F(AudioTest, WithoutAnyDeviceItLogsOneLineAndKeepsRecording) {
    std::vector<std::string> lines;
    const int listener = engine::Log::AddListener(
        [&lines](engine::LogLevel level, const std::string& text) {
            // Lines below a warning are let through, so ordinary logging does not disturb the
            // count.
            if (level >= engine::LogLevel::Warning) lines.push_back(text);
        });
    const bool opened = AudioDevice::Instance().Open("no_such_driver");
    // The listener refers to a local vector, so it has to go before that vector does.
    engine::Log::RemoveListener(listener);

    EXPECT_FALSE(opened);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Audio"), std::string::npos);
    EXPECT_FALSE(AudioDevice::Instance().HasDevice());
    EXPECT_EQ(AudioDevice::Instance().DriverName(), "none");

    engine::EffectsGroup effects;
    engine::MusicSource music;
    music.Play(SoundPalette::Get("loop_game"));
    effects.PlayOneShot(ping, 0.5f);
    effects.Play(whoosh, 1.0f, true);
    driver.RunSeconds(1.0);
    // The source keeps its own account of the loop, so game code that asks gets the same answer
    // with or without a device.
    EXPECT_TRUE(effects.IsLooping());
    effects.Stop();
    // Audible means not muted. These three plays count although no channel was there to carry
    // them, which is what voice -1 on every event says.
    EXPECT_EQ(Recorder().AudiblePlays().size(), 3u);
    for (const AudioEvent& e : Recorder().Events()) EXPECT_EQ(e.voice, -1);
    EXPECT_EQ(Last().kind, AudioEventKind::Stop);
    EXPECT_FALSE(effects.IsLooping());
}

TEST_F(AudioTest, OpenedInTheBackgroundTheFirstPlayWaitsForTheDevice) {
    AudioDevice& device = AudioDevice::Instance();
    device.OpenInBackground("dummy");
    EXPECT_TRUE(device.IsOpen()) << "an open under way counts as open: no second open starts";
    engine::EffectsGroup effects;
    // Nothing waits for the opening before this call, so the play itself has to wait and then use
    // the finished device.
    effects.PlayOneShot(ping, 1.0f);
    EXPECT_GE(Last().voice, 0) << "played on a mixer channel, not dropped while the device was opening";
    EXPECT_TRUE(device.HasDevice());
    EXPECT_EQ(device.DriverName(), "dummy");
    // A call after the opening is over must change nothing.
    device.FinishOpening();
    EXPECT_EQ(device.DriverName(), "dummy");
}

TEST_F(AudioTest, ABackgroundOpenWithoutAnyDeviceLogsOneLineOnTheCallingThread) {
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& text) {
        if (level < engine::LogLevel::Warning) return;
        lines.push_back(text);
        // Keeps the thread the line came from. The opening may run elsewhere, but its warning has
        // to be logged on the thread that uses the device, where listeners expect to be called.
        threads.push_back(std::this_thread::get_id());
    });
    AudioDevice& device = AudioDevice::Instance();
    device.OpenInBackground("no_such_driver");
    EXPECT_FALSE(device.HasDevice());
    // Has to come before the listener is removed, so that the outcome of the opening has been
    // reported while the test still listens.
    device.FinishOpening();
    engine::Log::RemoveListener(listener);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Audio"), std::string::npos);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(device.DriverName(), "none");
    engine::EffectsGroup effects;
    effects.PlayOneShot(ping, 1.0f);
    EXPECT_EQ(Last().voice, -1);
    EXPECT_TRUE(Last().audible) << "recorded as heard, though there is nowhere to play it";
    // The driver override lasted only for that open.
    const char* driverHint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // SDL_GetHint returns null when the hint is not set, so that is tested before a string is made
    // from it.
    EXPECT_TRUE(!driverHint || std::string(driverHint) != "no_such_driver");
}

TEST_F(AudioTest, ClosingWhileTheDeviceOpensWaitsForItAndLeavesItClosed) {
    AudioDevice& device = AudioDevice::Instance();
    device.OpenInBackground("dummy");
    // May arrive while the opening is still running. The device must end up closed, and not be
    // opened afterwards by the work that was under way, and a new Open has to succeed.
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(device.Open("dummy"));
    EXPECT_EQ(device.DriverName(), "dummy");
}

TEST_F(AudioTest, TheClipsKeepTheirSamplesOnlyWhileThereIsAnOutput) {
    test_support::TempFolder cache{"glasspin_device_clips"};
    engine::ClipBank& bank = engine::ClipBank::Instance();
    bank.StartBackground(cache.path);
    bank.WaitUntilReady();
    const auto held = bank.Get("glass_ping");
    ASSERT_EQ(held->samples, ping->samples);

    AudioDevice::Instance().Open("no_such_driver");
    EXPECT_TRUE(held->samples.empty()) << "a clip the game already holds is let go too";
    EXPECT_FALSE(engine::ClipBank::IsStandIn(*held));
    EXPECT_DOUBLE_EQ(held->Duration(), ping->Duration());
    engine::EffectsGroup effects;
    effects.PlayOneShot(held, 1.0f);
    EXPECT_EQ(effects.ActiveOneShots(), 1) << "it lasts as long as before";

    AudioDevice::Instance().Open("dummy");
    // The samples come back in the background, so the bank has to be waited for again before they
    // are compared.
    bank.WaitUntilReady();
    EXPECT_EQ(bank.Get("glass_ping")->samples, ping->samples) << "with an output the clips come back whole";
    // The bank is shared by the whole process and works in this test's folder, so it is reset
    // before the folder goes out of scope.
    bank.Reset();
}

TEST(AudioRecorder, ALongSessionKeepsItsMostRecentEvents) {
    engine::AudioRecorder recorder;
    // The bound is inclusive, so one event more than the capacity is recorded and the recorder has
    // to drop something.
    for (std::size_t i = 0; i <= engine::AudioRecorder::Capacity; ++i)
        recorder.Record({.clip = std::to_string(i), .frame = static_cast<std::int64_t>(i)});
    EXPECT_LE(recorder.Events().size(), engine::AudioRecorder::Capacity);
    // The recorder may drop old events in blocks, so the exact number left is open; it must only
    // keep more than a quarter of its capacity, the newest among them.
    EXPECT_GT(recorder.Events().size(), engine::AudioRecorder::Capacity / 4);
    EXPECT_EQ(recorder.Events().back().frame, static_cast<std::int64_t>(engine::AudioRecorder::Capacity));
    EXPECT_EQ(recorder.Count(engine::AudioEventKind::Play, "0"), 0) << "the oldest went first";
}
