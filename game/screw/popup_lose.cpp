#include "game/screw/popup_lose.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"

namespace glasspin {

const char* PopupLose::Title(LoseType loseType) {
    switch (loseType) {
        case LoseType::out_of_space: return "Out of space";
        case LoseType::bomb: return "Boom!";
        case LoseType::out_of_move: return "Out of moves";
        case LoseType::out_of_time: return "Out of time";
    }
    return "Level failed";
}

const char* PopupLose::Cause(LoseType loseType) {
    switch (loseType) {
        case LoseType::out_of_space: return "Every spare hole is taken.";
        case LoseType::bomb: return "A bomb ran out of moves.";
        case LoseType::out_of_move: return "Every screw left is held by a trap.";
        case LoseType::out_of_time: return "The clock ran out.";
    }
    return "";
}

PopupLose* PopupLose::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    auto* popup = PopupBase::Create<PopupLose>(parent, "PopupLose");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {860, 720});
    popup->titleText = engine::HandleOf(UiFactory::CreateHeader(panel->gameObject(), "Level failed"));
    engine::Text* cause =
        UiFactory::CreateText(panel->gameObject(), "", 48, engine::UiColors::Ink, {760, 200});
    cause->wrap = true;
    cause->rectTransform()->Place(Anchor::Center, {0, 40}, {760, 200});
    popup->causeText = engine::HandleOf(cause);
    engine::Button* replay = UiFactory::CreateButton(panel->gameObject(), "Replay", engine::ButtonLook::Green);
    replay->rectTransform()->Place(Anchor::Bottom, {0, 70}, {440, 150});
    replay->gameObject()->name = "ButtonReplay";
    replay->onClick.AddListener([self = engine::HandleOf(popup)] {
        if (PopupLose* p = self.Get()) p->OnClickReplay();
    });
    popup->replayButton = engine::HandleOf(replay);
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupLose::Open(const std::any& args) {
    if (IsOpen()) return;
    const LoseType* type = std::any_cast<LoseType>(&args);
    loseType = type ? std::optional<LoseType>(*type) : std::nullopt;
    PopupBase::Open(args);
    UIManager::Ins()->CloseAll();
    BoardLink::Current().SetEndGame();
    AudioManager::Ins()->PlaySound(SoundId::Lose, 100);
    AnalyticsManager::Ins()->level_fail(DataManager::Ins()->gameData.levelIndex,
                                        Name(loseType.value_or(LoseType::out_of_space)));
    if (engine::Text* title = titleText.Get()) title->text = loseType ? Title(*loseType) : "Level failed";
    if (engine::Text* cause = causeText.Get()) cause->text = loseType ? Cause(*loseType) : "";
}

void PopupLose::OnClickReplay() {
    if (replaying) return;
    replaying = true;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
}

}  // namespace glasspin
