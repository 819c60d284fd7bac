/*
 * Builds the home screen in code and runs its Play button. RegisterHomeScene hands the engine the
 * builder, which makes the popup service first, then the canvas with its HomeScene component,
 * counters, level panel and button. Start then sets the music and opens the curtain, and a tap on
 * Play goes through OnClickPlay, which either explains that no life is left or asks the scene
 * loader for the game scene.
 */
#include "game/home/home_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_display.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"

namespace glasspin {
namespace {

constexpr engine::Vector2 kCounterSize{330, 96};
constexpr engine::Vector2 kPanelSize{760, 300};
constexpr engine::Vector2 kPlaySize{620, 200};

// Leaves the music alone only when the home entry exists, holds a clip, and that same clip is
// playing now. A stopped source or another track falls through to PlayMusic.
void PlayHomeMusic() {
    AudioManager* audio = AudioManager::Ins();
    // Coming from the loading scene the home loop is already on; starting it again would jump
    // back to its first bar.
    const AudioClipRef* home = audio->musicById.Find(MusicId::Home);
    if (home && *home && audio->musicSource.IsPlaying() && audio->musicSource.Clip() == *home) return;
    audio->PlayMusic(MusicId::Home);
}

void BuildHomeScene() {
    // The home's own popup service, so its notices and popups go with the scene.
    UIManager* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();

    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("HomeCanvas");
    engine::GameObject* root = canvas->gameObject();
    HomeScene* home = root->AddComponent<HomeScene>();
    // Makes the canvas root reachable through the popup service, so UIManager's Form<HomeScene>()
    // finds the component added above.
    ui->SetFormObject(root);

    CoinDisplay* coins = CoinDisplay::Create(root, kCounterSize);
    coins->GetComponent<engine::RectTransform>()->Place(engine::Anchor::TopLeft, {80, -72}, kCounterSize);
    LifeDisplay* lives = LifeDisplay::Create(root, kCounterSize);
    lives->GetComponent<engine::RectTransform>()->Place(engine::Anchor::TopRight, {-40, -72}, kCounterSize);

    engine::Text* title = engine::UiFactory::CreateTitle(root, "Glasspin", 150, {900, 200});
    title->rectTransform()->Place(engine::Anchor::Center, {0, 470}, {900, 200});

    engine::Image* panel = engine::UiFactory::CreatePanel(root, kPanelSize);
    panel->rectTransform()->Place(engine::Anchor::Center, {0, 20}, kPanelSize);
    // Read once while the scene is built; the label does not follow a later change of the index.
    const int levelIndex = DataManager::Ins()->gameData.levelIndex;
    // The text box is 80 narrower than the panel, 760 - 80 = 680, and autoFit below is there for
    // labels too long for it.
    engine::Text* level = engine::UiFactory::CreateText(panel->gameObject(), HomeScene::LevelText(levelIndex), 120,
                                                        engine::UiColors::Ink, {kPanelSize.x - 80, 180});
    level->autoFit = true;
    level->gameObject()->name = "LevelText";

    engine::Button* play = engine::UiFactory::CreateButton(root, "Play", engine::ButtonLook::Green, kPlaySize);
    play->rectTransform()->Place(engine::Anchor::Bottom, {0, 420}, kPlaySize);
    play->gameObject()->name = "ButtonPlay";
    // The listener holds a handle rather than a raw pointer, so a click that comes after the
    // HomeScene is destroyed does nothing.
    play->onClick.AddListener([home = engine::HandleOf(home)] {
        if (home) home->OnClickPlay();
    });
}

}  // namespace

// The stored index starts at 0 and the shown number at 1, so index 0 reads "Level 1".
std::string HomeScene::LevelText(int levelIndex) { return "Level " + std::to_string(levelIndex + 1); }

void HomeScene::Start() {
    PlayHomeMusic();
    SceneLoader::Ins()->OpenAnimation();
}

// The click sound comes before the checks, so a tap that is turned down is still heard.
void HomeScene::OnClickPlay() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    const LifeManager* lives = LifeManager::Ins();
    // Unlimited lives are tested first and override the count: a player with 0 lives can still
    // start while they last. This function only reads the count and takes no life itself.
    if (!lives->IsUnlimited() && lives->LifeAmount() <= 0) {
        // The more-lives popup once its mode provides it; until then a notice says why nothing starts.
        if (PopupTemplates::Has(PopupTemplateName(PopupId::MoreLife))) UIManager::Ins()->OpenPopup(PopupId::MoreLife);
        else UIManager::Ins()->ShowNotice(NoLivesText);
        return;
    }
    SceneLoader* loader = SceneLoader::Ins();
    // A second tap while the switch runs must not start another.
    if (loader->IsLoading()) return;
    loader->LoadScene(SceneId::Game, SceneLoader::Mode::After);
}

void RegisterHomeScene(engine::Engine& engine) {
    engine.RegisterScene(std::string(SceneName(SceneId::Home)), BuildHomeScene);
}

}  // namespace glasspin
