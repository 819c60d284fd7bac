// UI particles: first and last fire exactly once per play (no, one or many particles, burst or
// stream, with or without an attractor, in small or huge steps), one arrival per particle,
// particles spread out then land on the attractor, stopping and replaying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.hpp"
#include "engine/anim/particle_emitter.hpp"
#include "engine/core/random.hpp"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Journal;
using anim_test::kStep;

namespace {

const Vector2 kOrigin{540, 1200};
const Vector2 kPurse{900, 120};

// Logs callbacks in order in the journal, with play times and frames kept beside it. Tests then
// change the settings, call Play and read the records.
struct ParticleTest : AnimFixture {
    ParticleEmitter* emitter = nullptr;
    GameObject* purse = nullptr;
    Journal journal;
    // The emitter's own play time at each callback, one entry per play, so the two can be compared
    // for falling in the same frame.
    std::vector<double> firstAt, lastAt;
    std::vector<std::int64_t> arrivalFrames;

    void SetUp() override {
        // Done before any particle is thrown, so the random spread and lifetimes repeat between
        // runs.
        Random::Shared().Seed(7);
        GameObject* go = GameObject::Create("coins");
        go->transform().SetPosition({kOrigin.x, kOrigin.y, 0});
        purse = GameObject::Create("purse");
        purse->transform().SetPosition({kPurse.x, kPurse.y, 0});
        emitter = go->AddComponent<ParticleEmitter>();
        // The handlers read emitter through this, so they're set once it points at the component
        // and before the first Play.
        emitter->onFirstParticle = [this] {
            journal.Add("first");
            firstAt.push_back(emitter->PlayTime());
        };
        emitter->onLastParticle = [this] {
            journal.Add("last");
            lastAt.push_back(emitter->PlayTime());
        };
        emitter->onParticleArrived = [this](int i) {
            journal.Add("arrived " + std::to_string(i));
            arrivalFrames.push_back(engine.frameCount());
        };
    }
    // Gives up after maxFrames, so a play that doesn't end fails the caller's assert instead of
    // hanging the run.
    bool RunUntilDone(int maxFrames = 2000) {
        return driver.RunUntil([this] { return !emitter->IsPlaying(); }, maxFrames);
    }
};

// ---- once per play ----

struct PlayCase {
    const char* name;
    int count;
    float rate;
    bool attractor;
    double step;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class ParticlePlays : public ParticleTest, public ::testing::WithParamInterface<PlayCase> {};

// Runs one whole play for each case and checks the same promises, then adds stricter ones for no
// particles, for one and for many.
TEST_P(ParticlePlays, FirstAndLastFireOnceInOrderAndEveryParticleArrives) {
    const PlayCase& c = GetParam();
    emitter->settings.count = c.count;
    emitter->settings.rate = c.rate;
    if (c.attractor) emitter->SetAttractor(purse);
    driver.SetStepSize(c.step);
    emitter->Play();
    ASSERT_TRUE(RunUntilDone());
    Frames(60);  // nothing more comes later

    EXPECT_EQ(journal.Count("first"), 1);
    EXPECT_EQ(journal.Count("last"), 1);
    EXPECT_LT(journal.IndexOf("first"), journal.IndexOf("last"));
    // Without an attractor the particles still end but have nowhere to arrive, so no arrival is
    // expected.
    const int arrivals = c.attractor ? c.count : 0;
    EXPECT_EQ(emitter->ArrivedCount(), arrivals);
    EXPECT_EQ(static_cast<int>(arrivalFrames.size()), arrivals);
    // Needs Count to match whole lines. With 12 particles, a search by prefix would also find
    // "arrived 1" in 10 and 11.
    for (int i = 0; i < arrivals; ++i) EXPECT_EQ(journal.Count("arrived " + std::to_string(i)), 1);
    EXPECT_EQ(emitter->EndedCount(), c.count);
    EXPECT_EQ(emitter->AliveCount(), 0);
    // Nothing ends later than the play's end time allows.
    ASSERT_EQ(lastAt.size(), 1u);
    // One step of slack, because the end is noticed on the first frame at or past it.
    EXPECT_LE(lastAt[0], emitter->EndTime() + c.step);
    // An empty play still reports first and last, together, once its end time is reached. Code
    // that waits for either isn't left hanging.
    if (c.count == 0) {
        EXPECT_GE(firstAt[0], emitter->EndTime());
        EXPECT_DOUBLE_EQ(firstAt[0], lastAt[0]);
    }
    if (c.count == 1) {
        // Both for the one particle, in the frame it ended.
        EXPECT_DOUBLE_EQ(firstAt[0], lastAt[0]);
        // The arrival is reported before first and last, so a handler for those already sees the
        // particle counted.
        if (c.attractor) {
            EXPECT_LT(journal.IndexOf("arrived 0"), journal.IndexOf("first"));
        }
    }
    // Left out for the 5 s step, where the whole play passes in one frame and both times are
    // equal.
    if (c.count > 1 && c.step < 0.1) {
        EXPECT_LT(firstAt[0], lastAt[0]);
    }
}

// Covers no, one and many particles in small steps, then again with one step longer than a play.
// The last argument names the tests, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Counts, ParticlePlays,
    ::testing::Values(PlayCase{"NoneBurst", 0, 0, true, kStep}, PlayCase{"NoneStream", 0, 20, false, kStep},
                      PlayCase{"OneAttracted", 1, 0, true, kStep}, PlayCase{"OneFree", 1, 0, false, kStep},
                      PlayCase{"ManyBurstAttracted", 12, 0, true, kStep},
                      PlayCase{"ManyStreamAttracted", 12, 30, true, kStep},
                      PlayCase{"ManyFree", 12, 0, false, kStep},
                      PlayCase{"ManyInOneHugeStep", 12, 30, true, 5.0},
                      PlayCase{"OneInOneHugeStep", 1, 0, true, 5.0},
                      PlayCase{"NoneInOneHugeStep", 0, 0, true, 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- flight ----

TEST_F(ParticleTest, ParticlesSpreadOutThenLandOnTheAttractor) {
    emitter->settings.count = 10;
    emitter->SetAttractor(purse);
    emitter->Play();
    // Taken from the shortest lifetime, so no particle can have finished spreading yet, whatever
    // lifetime it drew.
    const float spreadEnd = emitter->settings.spreadFraction * emitter->settings.lifetimeMin;
    Seconds(spreadEnd);
    // Thrown round the origin, not yet heading for the purse.
    for (const Particle& p : emitter->Particles()) {
        ASSERT_TRUE(p.alive);
        EXPECT_GT(Vector2::Distance(p.position, kOrigin), emitter->settings.spreadMin * 0.5f);
        // The origin is about 1138 from the purse, so each coin must still be more than 569 away.
        EXPECT_GT(Vector2::Distance(p.position, kPurse), Vector2::Distance(kOrigin, kPurse) * 0.5f);
    }
    // The purse moves mid-flight: the coins follow it.
    const Vector2 moved{120, 140};
    purse->transform().SetPosition({moved.x, moved.y, 0});
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(emitter->ArrivedCount(), 10);
    // Ended particles stay in the list with their last position, which is how the landing point
    // can be read after the play.
    for (const Particle& p : emitter->Particles()) {
        EXPECT_NEAR(p.position.x, moved.x, 1e-3);
        EXPECT_NEAR(p.position.y, moved.y, 1e-3);
    }
}

TEST_F(ParticleTest, DestroyedAttractorLeavesCoinsHeadingWhereItWas) {
    emitter->settings.count = 4;
    emitter->SetAttractor(purse);
    emitter->Play();
    Frames(5);
    // The purse pointer must not be used from here on. The emitter has to fall back on the last
    // position it saw.
    Object::Destroy(purse);
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(emitter->ArrivedCount(), 4);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_NEAR(p.position.x, kPurse.x, 1e-3);
        EXPECT_NEAR(p.position.y, kPurse.y, 1e-3);
    }
}

// ---- stop and replay ----

TEST_F(ParticleTest, StopClearsAndStillFiresFirstAndLastOnce) {
    emitter->settings.count = 12;
    emitter->SetAttractor(purse);
    emitter->Play();
    Frames(10);
    // Counts on the default settings throwing all 12 within ten frames, with none of them ended
    // yet.
    EXPECT_EQ(emitter->AliveCount(), 12);
    emitter->Stop();
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(emitter->AliveCount(), 0);
    Frames(200);
    // The exact list also rules out arrivals: particles removed by Stop don't count as landed.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(emitter->ArrivedCount(), 0);
}

TEST_F(ParticleTest, StopFinishingEmitsNoMoreAndWaitsForTheOnesInFlight) {
    emitter->settings.count = 40;
    emitter->settings.rate = 20;
    emitter->SetAttractor(purse);
    emitter->Play();
    Seconds(0.5);
    const int emitted = emitter->EmittedCount();
    // These two asserts make sure that the stop comes mid-stream. With nothing out or all 40 out,
    // the rest of the test would prove nothing.
    ASSERT_GT(emitted, 0);
    ASSERT_LT(emitted, 40);
    emitter->Stop(ParticleStop::Finish);
    // Finish ends the emission but not the play, which lasts until the particles in the air have
    // landed.
    EXPECT_TRUE(emitter->IsPlaying());
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(emitter->EmittedCount(), emitted);
    EXPECT_EQ(emitter->ArrivedCount(), emitted);
    EXPECT_EQ(journal.Count("first"), 1);
    EXPECT_EQ(journal.Count("last"), 1);
    EXPECT_EQ(journal.lines.back(), "last");
}

TEST_F(ParticleTest, PlayingAgainEndsThePlayBeforeAndEachPlayFiresOnce) {
    emitter->settings.count = 6;
    emitter->SetAttractor(purse);
    emitter->Play();
    Frames(10);
    emitter->Play();
    // Checked with no frame in between, so the second Play must itself have closed the first
    // play's pair of callbacks.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "last"}));
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(journal.Count("first"), 2);
    EXPECT_EQ(journal.Count("last"), 2);
    // Six and not more: the count belongs to the current play and starts again with it.
    EXPECT_EQ(emitter->ArrivedCount(), 6);
}

TEST_F(ParticleTest, LastHandlerMayPlayAgain) {
    emitter->settings.count = 3;
    emitter->SetAttractor(purse);
    int plays = 1;
    // Replaces the handler from SetUp, so it has to write the journal line itself.
    emitter->onLastParticle = [&] {
        journal.Add("last");
        if (plays < 3) {
            ++plays;
            // Starts from inside the callback that ends a play. The emitter is playing again
            // before the frame is over, so RunUntilDone carries on through all three plays.
            emitter->Play();
        }
    };
    emitter->Play();
    ASSERT_TRUE(RunUntilDone(5000));
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(journal.Count("first"), 3);
    EXPECT_EQ(journal.Count("last"), 3);
    EXPECT_EQ(journal.Count("arrived 2"), 3);
}

TEST_F(ParticleTest, FadingParticlesWithoutAttractorFadeAndShrink) {
    emitter->settings.count = 5;
    // Equal limits take the chance out of the lifetime, so half-life is the same moment for the
    // whole burst.
    emitter->settings.lifetimeMin = emitter->settings.lifetimeMax = 1.0f;
    emitter->Play();
    Seconds(emitter->settings.lifetimeMin * 0.5);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_NEAR(p.alpha, 1.0f, 1e-4);
        EXPECT_GT(p.scale, 0.9f);
    }
    // Stops two steps short of the end, while particles are still alive and their fade can be
    // read.
    Seconds(emitter->settings.lifetimeMin * 0.5 - 2 * kStep);
    for (const Particle& p : emitter->Particles()) {
        if (!p.alive) continue;
        EXPECT_LT(p.alpha, 0.5f);
        EXPECT_LT(p.scale, 1.0f);
    }
}

}  // namespace
