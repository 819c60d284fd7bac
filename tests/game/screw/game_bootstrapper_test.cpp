/*
 * Enters levels through the real game screen and checks what the player meets on the way in: the
 * feature notice, then the hard-level notice, then the tutorial objects. A test sets up the player
 * record first, because Enter builds the screen from it, and then moves time on with Frames and
 * Seconds. Popups are looked up through UIManager and the end of the entry through the
 * GameBootstrapper found in the engine.
 */
#include "game/screw/game_bootstrapper.hpp"

#include <gtest/gtest.h>

#include "engine/render/drawables.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/popup_unlock_feature.hpp"
#include "game/screw/screen_icons.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace {

using glasspin::FormGame;
using glasspin::PopupId;
using glasspin::UIManager;

class GameBootstrapperTest : public glasspin::testing::ScreenTest {
protected:
    // The index counts from zero, so level 12 is Enter(11). Set other record fields before this
    // call: the two frames already let the first notice open.
    FormGame* Enter(int levelIndex) {
        Record().levelIndex = levelIndex;
        FormGame* form = glasspin::BuildGameScreen();
        Frames(2);
        return form;
    }
    static bool Open(PopupId id) { return UIManager::Ins()->IsPopupOpen(id); }
    static glasspin::GameBootstrapper* Entry() {
        return engine::Engine::Current().FindObjectOfType<glasspin::GameBootstrapper>();
    }
};

// Level 12 brings the bomb, the third feature of the authored table.
constexpr std::size_t kBomb = 2;

TEST_F(GameBootstrapperTest, TheFeatureNoticeComesFirstThenTheHardLevelNoticeThenTheTutorial) {
    // Level 12 introduces the bomb and is hard.
    FormGame* form = Enter(11);
    ASSERT_TRUE(Open(PopupId::UnlockFeature));
    EXPECT_FALSE(Open(PopupId::HardLevel));
    // The feature counts as introduced while its notice is still open, not when the player closes
    // it.
    EXPECT_TRUE(Record().isFeaturesIntroduceFinished[kBomb]);
    auto* notice = dynamic_cast<glasspin::PopupUnlockFeature*>(UIManager::Ins()->GetPopup(PopupId::UnlockFeature));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->iconImage->sprite, Cfg().featureSprites[kBomb]);
    // Named by its picture: the feature of this level is the bomb.
    EXPECT_EQ(notice->titleText->text, "Bombs");
    // Well beyond the two seconds after which the hard-level notice closes, so a timer on this
    // notice would show here.
    Seconds(5.0);
    EXPECT_TRUE(Open(PopupId::UnlockFeature)) << "it waits for the player";
    EXPECT_FALSE(Open(PopupId::HardLevel));

    notice->OnClickTapToPlay();
    Frames(2);
    EXPECT_TRUE(Open(PopupId::HardLevel));
    EXPECT_FALSE(form->featureTutorials[kBomb]->ActiveSelf());
    // 1.9 and then 0.2 seconds bracket the two-second limit: still open before it, closed at 2.1.
    Seconds(1.9);
    EXPECT_TRUE(Open(PopupId::HardLevel));
    Seconds(0.2);
    EXPECT_FALSE(Open(PopupId::HardLevel)) << "it closes itself after two seconds";
    Frames(2);
    EXPECT_TRUE(form->featureTutorials[kBomb]->ActiveSelf());
    EXPECT_FALSE(form->level1Tutorial->ActiveSelf());
    EXPECT_TRUE(Entry()->IsEntryDone());
}

TEST_F(GameBootstrapperTest, AFeatureIsIntroducedOncePerFeature) {
    Record().isFeaturesIntroduceFinished[kBomb] = true;
    FormGame* form = Enter(11);
    EXPECT_FALSE(Open(PopupId::UnlockFeature));
    EXPECT_TRUE(Open(PopupId::HardLevel));
    Seconds(2.5);
    EXPECT_TRUE(form->featureTutorials[kBomb]->ActiveSelf()) << "the tutorial still shows on a replay";
}

TEST_F(GameBootstrapperTest, ALevelWithoutNoticesGoesStraightToItsTutorial) {
    // In feature, -1 stands for no feature tutorial; no index equals it, so each one must be
    // hidden.
    struct Row {
        int levelIndex;
        bool level1;
        int feature;
    };
    for (const Row& row : {Row{0, true, -1}, Row{3, false, -1}, Row{12, false, -1}}) {
        SCOPED_TRACE(row.levelIndex);
        // The rows share one fixture object, so it is reset by hand; otherwise the popups and
        // record of the last row would leak into the next.
        TearDown();
        SetUp();
        Record().isFeaturesIntroduceFinished.assign(Cfg().featureUnlockLevels.size(), true);
        // Level 4 introduces the magnet; here it has been introduced already.
        Record().isMagnetIntroduceFinished = true;
        FormGame* form = Enter(row.levelIndex);
        EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
        EXPECT_EQ(form->level1Tutorial->ActiveSelf(), row.level1);
        for (std::size_t i = 0; i < form->featureTutorials.size(); ++i)
            EXPECT_EQ(form->featureTutorials[i]->ActiveSelf(), static_cast<int>(i) == row.feature);
        EXPECT_TRUE(Entry()->IsEntryDone());
    }
}

TEST_F(GameBootstrapperTest, ARecordMadeWithFewerFeaturesGrowsInsteadOfBeingReadPastItsEnd) {
    // The bomb has index 2, so marking it grows the empty list to three entries and fills the two
    // before it with false.
    Record().isFeaturesIntroduceFinished = {};
    Enter(11);
    EXPECT_TRUE(Open(PopupId::UnlockFeature));
    EXPECT_EQ(Record().isFeaturesIntroduceFinished, (std::vector<bool>{false, false, true}));
}

TEST_F(GameBootstrapperTest, TheFirstThirtyLevelsShowEveryNoticeAtLeastOnce) {
    bool feature = false, hard = false, both = false;
    for (int levelIndex = 0; levelIndex < 30; ++levelIndex) {
        const bool f = Cfg().IsFeatureUnlockLevel(levelIndex);
        const bool h = Cfg().IsHardLevel(levelIndex);
        feature = feature || f;
        hard = hard || h;
        both = both || (f && h);
    }
    EXPECT_TRUE(feature);
    EXPECT_TRUE(hard);
    EXPECT_TRUE(both) << "one level shows both notices in their order";
    glasspin::RegisterScreenIcons();
    for (const std::string& sprite : Cfg().featureSprites) EXPECT_TRUE(engine::Drawables::Has(sprite)) << sprite;
}

}  // namespace
