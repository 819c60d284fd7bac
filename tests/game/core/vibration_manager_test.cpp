/*
 * Starts a vibration service in a headless world and checks when a vibration request becomes a
 * recorded pulse. Two switches stand between them, the flag in the game record and the global
 * switch of the haptics, and a pulse needs both to be on. Initialize and ToggleVibration carry the
 * record's flag over to the global switch. The haptics object is a singleton that outlives each
 * test, so the fixture resets it before a test and switches it on again afterwards.
 */
#include <gtest/gtest.h>

#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/vibration_manager.hpp"

namespace {

using engine::HapticImpact;
using engine::Haptics;
using glasspin::VibrationManager;

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Instance().Open(false);
        Haptics::Instance().SetEnabled(true);
        Haptics::Instance().ClearPulses();
        world.RegisterScene("Load", [] {
            engine::GameObject* services = engine::GameObject::Create("Services");
            services->AddComponent<glasspin::PersistentObject>();
            services->AddComponent<glasspin::DataManager>();
            services->AddComponent<VibrationManager>();
        });
        world.LoadScene("Load");
    }
    void TearDown() override { Haptics::Instance().SetEnabled(true); }

    static VibrationManager& Vibration() { return *VibrationManager::Ins(); }
    static glasspin::GameData& Data() { return glasspin::DataManager::Ins()->gameData; }

    engine::Engine world;
    engine::HeadlessDriver driver{world};
};

}  // namespace

TEST_F(VibrationManagerTest, VibrateGivesOnePulseOfTheAskedStrength) {
    Vibration().Initialize();
    driver.RunFrames(2);
    Vibration().Vibrate(HapticImpact::Medium);
    ASSERT_EQ(Haptics::Instance().Pulses().size(), 1u);
    EXPECT_EQ(Haptics::Instance().Pulses()[0].impact, HapticImpact::Medium);
    EXPECT_EQ(Haptics::Instance().Pulses()[0].frame, 2);
}

TEST_F(VibrationManagerTest, ToggleVibrationSetsTheGlobalSwitchFromTheRecordAndOnlyThen) {
    struct Case {
        bool enabled;
        bool initialize;  // Initialize or ToggleVibration
        std::size_t pulses;
    };
    // Rows run in sequence on one service, so each starts from the switch the previous row left.
    // The flag alternates, which makes rows two to four prove a real change of the switch.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        // Pulses pile up across rows: without this, row three would count 2 instead of 1.
        Haptics::Instance().ClearPulses();
        Data().isVibrationEnabled = c.enabled;
        if (c.initialize) Vibration().Initialize();
        else Vibration().ToggleVibration();
        EXPECT_EQ(Haptics::Instance().IsEnabled(), c.enabled);
        EXPECT_EQ(Data().isVibrationEnabled, c.enabled) << "the switch is read, never written";
        Vibration().Vibrate();
        EXPECT_EQ(Haptics::Instance().Pulses().size(), c.pulses);
    }
}

TEST_F(VibrationManagerTest, WithVibrationDisabledVibrateDoesNothingEvenWithTheHapticsOn) {
    Data().isVibrationEnabled = false;
    // The record was changed without Initialize or ToggleVibration, so the global switch is still
    // on and the silence can only come from the record.
    ASSERT_TRUE(Haptics::Instance().IsEnabled());
    Vibration().Vibrate(HapticImpact::Medium);
    EXPECT_TRUE(Haptics::Instance().Pulses().empty());
}

TEST_F(VibrationManagerTest, HapticsSwitchedOffSilenceVibrateEvenWithVibrationEnabled) {
    // Set directly on the haptics. Calling Initialize or ToggleVibration after this would copy the
    // record's true flag over it and let the pulse through.
    Haptics::Instance().SetEnabled(false);
    Data().isVibrationEnabled = true;
    Vibration().Vibrate(HapticImpact::Medium);
    EXPECT_TRUE(Haptics::Instance().Pulses().empty());
}
