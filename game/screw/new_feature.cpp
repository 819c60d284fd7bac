/*
 * Works out how far a won level has come between two neighbouring feature unlock levels and writes
 * that to a text, a bar fill and an icon. The overload without arguments takes the level index
 * from the saved record and calls the other; a widget whose handle no longer resolves is skipped.
 */
#include "game/screw/new_feature.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"

namespace glasspin {

void NewFeature::Initialize() { Initialize(DataManager::Ins()->gameData.levelIndex); }

void NewFeature::Initialize(int levelIndex) {
    const GameConfig& config = GameManager::Ins()->Config();
    const std::vector<int>& unlocks = config.featureUnlockLevels;
    const int i = config.GetNextFeatureIndex(levelIndex);
    nextFeatureIndex = i;
    // With no next feature, the widgets, max and progress keep their earlier values.
    if (i < 0) return;
    if (i == 0) {
        max = unlocks[0] - 1;
        progress = levelIndex + 1;
    } else {
        max = unlocks[i] - unlocks[i - 1];
        // With unlocks at 5 and 9, index 5 gives 5 - 5 + 2 = 2 of 4, and index 7 fills the bar.
        progress = levelIndex - unlocks[i - 1] + 2;
    }
    if (engine::Text* text = progressTmp.Get()) text->text = std::to_string(progress) + "/" + std::to_string(max);
    // Two unlocks authored on one level leave an empty stretch: shown as done.
    if (engine::Image* fill = fillImage.Get())
        fill->fillAmount = max > 0 ? static_cast<float>(progress) / static_cast<float>(max) : 1.0f;
    if (engine::Image* icon = iconImage.Get()) {
        const bool drawn = i < static_cast<int>(config.featureSprites.size());
        icon->sprite = drawn ? config.featureSprites[static_cast<std::size_t>(i)] : std::string();
        icon->color.a = drawn ? 1.0f : 0.0f;
    }
}

}  // namespace glasspin
