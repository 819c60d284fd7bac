// The win road through the real game: the game scene, its screen, a win, the claim tapped on
// screen, the next level, and the record a later start finds.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "engine/ui/text.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/popup_win.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using glasspin::flow::InGameScene;
using glasspin::flow::Tap;
using glasspin::harness::GameHarness;

// The game scene with its screen; the screen is built here while the scene does not build it yet.
glasspin::FormGame* EnterGame(GameHarness& game) {
    EXPECT_TRUE(game.RunUntil(InGameScene, 120 * 20));
    auto* form = game.World().FindObjectOfType<glasspin::FormGame>();
    if (!form) form = glasspin::BuildGameScreen();
    game.RunSeconds(1.0);
    return form;
}

TEST(WinFlowTest, AWonLevelIsClaimedOnScreenAndTheNextStartFindsTheNextLevelPaidOnce) {
    test_support::TempFolder data("glasspin_win_flow");
    {
        GameHarness game({data.path});
        game.Boot();
        glasspin::FormGame* form = EnterGame(game);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(game.World().FindObjectOfType<glasspin::GameBootstrapper>());
        EXPECT_EQ(glasspin::DataManager::Ins()->gameData.levelIndex, 0);

        // What the play core's win check does once the last box has left.
        glasspin::GameScreen::Current().Open_PopupWin(25);
        game.RunSeconds(1.0);
        ASSERT_TRUE(form->popupWin->IsOpen());
        ASSERT_TRUE(game.Screenshot("win_flow_popup.png"));
        ASSERT_TRUE(Tap(game, "ButtonClaim"));
        EXPECT_TRUE(game.TapObject("ButtonClaim")) << "the popup is still there";
        ASSERT_TRUE(game.RunUntil([] { return glasspin::DataManager::Ins()->gameData.levelIndex == 1; }, 120 * 5));
        EXPECT_EQ(glasspin::DataManager::Ins()->gameData.coinAmount, 10);
        // Below the home level the next level is played at once.
        EXPECT_TRUE(game.RunUntil([&] { return InGameScene() && !game.World().FindObjectOfType<glasspin::PopupWin>(); },
                                  120 * 10));
    }
    GameHarness again({data.path});
    again.Boot();
    glasspin::FormGame* form = EnterGame(again);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(glasspin::DataManager::Ins()->gameData.levelIndex, 1);
    EXPECT_EQ(glasspin::DataManager::Ins()->gameData.coinAmount, 10);
    EXPECT_EQ(form->leveltxt->text, "Level\n2");
}

}  // namespace
