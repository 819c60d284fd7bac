/*
 * Sends pulses to the process-wide Haptics instance and reads them back from its recorded list.
 * The fixture first puts that shared instance into a known state, recording only, switched on and
 * with no pulses, and a headless driver moves the frame count that pulses are stamped with.
 */
#include <gtest/gtest.h>

#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"

namespace {

using engine::HapticImpact;
using engine::Haptics;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Instance().Open(false);  // headless: recorded only
        Haptics::Instance().SetEnabled(true);
        Haptics::Instance().ClearPulses();
    }
    // The switch belongs to the shared instance, so leaving it off would carry over to any later
    // code in the process that does not go through this SetUp.
    void TearDown() override { Haptics::Instance().SetEnabled(true); }

    engine::Engine world;
    engine::HeadlessDriver driver{world};
};

}  // namespace

TEST_F(HapticsTest, PulsesAreRecordedWithTheirFrameWhenNoDeviceCanFeelThem) {
    Haptics& haptics = Haptics::Instance();
    EXPECT_FALSE(haptics.HasDevice());
    driver.RunFrames(4);
    haptics.Pulse(HapticImpact::Medium);
    driver.RunFrames(1);
    haptics.Pulse(HapticImpact::Light);

    ASSERT_EQ(haptics.Pulses().size(), 2u);
    EXPECT_EQ(haptics.Pulses()[0].impact, HapticImpact::Medium);
    EXPECT_EQ(haptics.Pulses()[0].frame, 4);
    // No frame runs between the second pulse and this check, so the world's time is still the time
    // of the pulse.
    EXPECT_DOUBLE_EQ(haptics.Pulses()[1].time, world.time());
    EXPECT_EQ(haptics.Pulses()[1].impact, HapticImpact::Light);
    EXPECT_FALSE(haptics.Pulses()[0].delivered);
}

TEST_F(HapticsTest, TheGlobalSwitchOffLetsNothingThrough) {
    Haptics& haptics = Haptics::Instance();
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.IsEnabled());
    haptics.Pulse(HapticImpact::Medium);
    // A pulse sent while switched off is not recorded at all, unlike one without a device, which
    // is recorded with delivered false.
    EXPECT_TRUE(haptics.Pulses().empty());

    haptics.SetEnabled(true);
    haptics.Pulse(HapticImpact::Medium);
    EXPECT_EQ(haptics.Pulses().size(), 1u);
}

TEST_F(HapticsTest, LookingForARealDeviceNeverFailsAPulse) {
    Haptics& haptics = Haptics::Instance();
    const bool found = haptics.Open(true);
    // Whether a device is found depends on the machine, so only the agreement of the two answers
    // is checked.
    EXPECT_EQ(found, haptics.HasDevice());
    haptics.Pulse(HapticImpact::Medium);
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    if (!found) {
        EXPECT_FALSE(haptics.Pulses()[0].delivered) << "nothing to feel it";
    }
    haptics.Close();
    EXPECT_FALSE(haptics.HasDevice());
}
