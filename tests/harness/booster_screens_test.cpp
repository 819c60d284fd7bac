// The booster bar and popups on screen, at the small and the full phone size: the buttons stand
// below the plates' area and clear of the ad-hole offer, every popup's panel is on screen, and
// each is written as a PNG to look at (booster_*.png in the working folder).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/ads_hole_button.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/button_boosters.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/more_hole.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin {
namespace {

using flow::InGameScene;
using harness::GameHarness;

// Checks the booster bar, the extra-hole spot, the hammer mode and the popups against the screen's
// edges, once per screen size. The test boots into a game scene, changes the record, loads the
// scene again and waits for EntryDone, which needs both the scene and a finished bootstrapper. It
// then measures screen rectangles and takes a picture at each stage, closing or cancelling what it
// opened before it moves on.
bool EntryDone() {
    const auto* entry = engine::Engine::Current().FindObjectOfType<GameBootstrapper>();
    return InGameScene() && entry && entry->IsEntryDone();
}

struct Size {
    int width;
    int height;
};

class BoosterScreensTest : public ::testing::TestWithParam<Size> {};

// Runs once for each Size. The width goes into the picture names, so the two runs do not overwrite
// each other's files.
TEST_P(BoosterScreensTest, TheBarStaysClearOfThePlatesAndEveryPopupIsOnScreen) {
    const Size size = GetParam();
    const std::string tag = std::to_string(size.width);
    harness::HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    GameHarness game(options);
    game.Boot();
    ASSERT_TRUE(game.RunUntilReal(InGameScene, 120 * 20));
    GameData& record = DataManager::Ins()->gameData;
    // The record is changed before the scene is loaded again, so the new board and its bar start
    // from level index 9, 1000 coins and no magnets.
    record.levelIndex = 9;
    record.coinAmount = 1000;
    record.magnetAmount = 0;
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    // The scene being left is a game scene too and could already satisfy EntryDone, so a few
    // frames pass first to let the new load take hold.
    game.RunFrames(5);
    ASSERT_TRUE(game.RunUntil(EntryDone, 120 * 10));
    game.RunSeconds(1.0);

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The plates' lower edge is given in board units, so the camera turns it into a screen height.
    // Screen y grows downwards: a button is below the plates when its top is at or past this line,
    // with half a pixel allowed for rounding.
    const float plateLine = camera->WorldToScreenPoint({0, BoardMetrics::kPlateAreaBottom, 0}).y;
    const AdsHoleButton* offer = engine::Engine::Current().FindObjectOfType<AdsHoleButton>();
    ASSERT_NE(offer, nullptr);
    const engine::Rect offerRect = offer->GetComponent<engine::RectTransform>()->ScreenRect();
    for (ButtonBoosterBase* button : engine::Engine::Current().FindObjectsOfType<ButtonBoosterBase>()) {
        SCOPED_TRACE(button->gameObject()->name);
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, plateLine - 0.5f) << "reaches into the plates' area";
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(size.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(size.height));
        // The button must lie wholly below or wholly above the offer. Being beside it at the same
        // height is not enough.
        EXPECT_TRUE(r.y >= offerRect.y + offerRect.height || r.y + r.height <= offerRect.y)
            << "shares its height with the ad-hole offer";
    }
    const MoreHole* spot = engine::Engine::Current().FindObjectOfType<MoreHole>(true);
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->IsShown()) << "the board's extra-hole spot is offered from its unlock level on";
    ASSERT_TRUE(game.Screenshot("booster_bar_" + tag + ".png"));

    // The spot on the board takes a tap like a button and opens the use-extra-hole popup.
    ASSERT_TRUE(game.TapObject("MoreHoleButton"));
    game.RunSeconds(0.6);
    EXPECT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::UseExtraHole));
    UIManager::Ins()->CloseAll();
    // Gives the closed popup time to go, so the next tap reaches the bar.
    game.RunSeconds(0.6);

    ASSERT_TRUE(game.TapObject("ButtonBreakGlass"));
    game.RunSeconds(0.6);
    const auto* hammer = engine::Engine::Current().FindObjectOfType<ButtonBreakGlass>();
    ASSERT_TRUE(hammer && hammer->isExecuting);
    ASSERT_TRUE(game.Screenshot("booster_hammer_mode_" + tag + ".png"));
    ASSERT_TRUE(game.TapObject("ButtonHammerCancel"));
    game.RunSeconds(0.5);
    // The same button object is asked again, so this shows that cancelling ends the mode it was
    // in.
    EXPECT_FALSE(hammer->isExecuting);

    // Walks the enum by number, so a popup added between these two ids is tested without a change
    // here, and one added outside them is not. Three ids inside the range are passed over by name.
    for (int id = static_cast<int>(PopupId::IntroduceExtraHole); id <= static_cast<int>(PopupId::UseMagnet); ++id) {
        const PopupId popupId = static_cast<PopupId>(id);
        if (popupId == PopupId::Restart || popupId == PopupId::UnlockFeature || popupId == PopupId::HardLevel) continue;
        // The full size draws slowly: one popup of each family there.
        if (size.width > 540 && popupId != PopupId::IntroduceExtraHole && popupId != PopupId::MoreExtraHole &&
            popupId != PopupId::UseExtraHole)
            continue;
        SCOPED_TRACE(ToString(popupId));
        PopupBase* popup = UIManager::Ins()->OpenPopup(popupId);
        ASSERT_NE(popup, nullptr);
        // The popup is measured after 0.6 s, not in the frame in which it is opened.
        game.RunSeconds(0.6);
        for (engine::GameObject* part : popup->Content()->gameObject()->Children()) {
            const auto* rect = part->GetComponent<engine::RectTransform>();
            // Parts without a rectangle or switched off take no room on screen and are passed
            // over.
            if (!rect || !part->ActiveSelf()) continue;
            const engine::Rect r = rect->ScreenRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, static_cast<float>(size.width) + 0.5f);
            EXPECT_LE(r.y + r.height, static_cast<float>(size.height) + 0.5f);
        }
        ASSERT_TRUE(game.Screenshot("booster_" + PopupTemplateName(popupId) + "_" + tag + ".png"));
        UIManager::Ins()->CloseAll();
        game.RunSeconds(0.6);
    }
}

// The width names each run, and GoogleTest needs those names to differ, so another size with the
// width 540 or 1080 would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(Sizes, BoosterScreensTest, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace glasspin
