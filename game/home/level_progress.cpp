/*
 * Draws the stretch of the level path around the player's level and plays the step to the next
 * one. Initialize reads the saved level and builds the milestones; when a step is pending it
 * builds them as they stood one level earlier and remembers the milestone being left and the one
 * being reached. NextLevelAnimation then slides the content down by one step while those two
 * change their look, with input blocked until the slide ends. Initialize therefore has to run
 * first, and the isNewLevelAnimation flag in GameData decides whether there is anything to play.
 */
#include "game/home/level_progress.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

using engine::Color;
namespace Palette = engine::Palette;

// Shared by the node and the fading copy laid over it, so the copy covers the node exactly.
constexpr engine::Vector2 kNode{130, 130};
constexpr float kMilestoneWidth = 420;

const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
GameData& gameData() { return DataManager::Ins()->gameData; }

}  // namespace

// ---- milestones ----

float LevelMilestoneBase::ProgressHeight() const {
    // The distance between neighbouring milestones is the length of the bar; without a bar the
    // fixed step is used.
    const engine::RectTransform* bar = progressTransform.Get();
    return bar ? bar->Size().y : LevelProgress::kStepHeight;
}

// Next has no case of its own and falls to white, which SetLook pairs with dark text.
Color LevelMilestoneBase::LookColor(int l) const {
    switch (l) {
        case Previous: return Palette::ButtonGreen;
        case Current: return Palette::Header;
        case OneShot: return Palette::ScrewPurple;
        default: return Color::White();
    }
}

// Current and Next share the plain red, so a hard level stands out before the player gets there.
Color HardMilestone::LookColor(int l) const {
    switch (l) {
        case Previous: return Palette::Darker(Palette::ScrewRed, 0.2f);
        case OneShot: return Palette::ScrewPurple;
        default: return Palette::ScrewRed;
    }
}

void LevelMilestoneBase::SetLook(int l) {
    look = l;
    engine::Image* node = milestoneImage.Get();
    engine::Text* label = levelTmp.Get();
    const Color c = LookColor(l);
    if (node) node->SetGradient(Palette::Lighter(c, 0.22f), c);
    if (label) {
        // White sums to 3.0 and gets dark text without an outline. A colour such as 1.0, 1.0, 0.7
        // sums to 2.7, under the limit, and gets white text with an outline.
        const bool light = c.r + c.g + c.b > 2.8f;
        label->color = light ? Palette::Ink : Color::White();
        label->outlineWidth = light ? 0 : 3;
    }
}

// Places the milestone by its order, not its level: order 2 stands two steps above the content's
// bottom. The bar leads up to the next level, so it is full only for passed levels. With
// currentIndex 10, index 9 is full while 10 and 11 are empty.
void LevelMilestoneBase::Init(int levelIndex, int currentIndex, int ord, LevelProgress* owner) {
    levelProgress = owner;
    index = levelIndex;
    order = ord;
    if (engine::Text* label = levelTmp.Get()) label->text = std::to_string(levelIndex + 1);
    if (engine::RectTransform* rt = myTransform.Get()) rt->SetAnchoredPosition({0, ProgressHeight() * static_cast<float>(ord)});
    if (engine::Image* fill = fillImage.Get()) fill->fillAmount = levelIndex < currentIndex ? 1.0f : 0.0f;
    if (engine::RectTransform* node = milestoneTransform.Get()) {
        const float s = levelIndex == currentIndex ? highlightScale : normalScale;
        node->transform().SetLocalScale({s, s, 1});
    }
}

void NormalMilestone::Init(int levelIndex, int currentIndex, int ord, LevelProgress* owner) {
    LevelMilestoneBase::Init(levelIndex, currentIndex, ord, owner);
    int l = levelIndex < currentIndex ? Previous : levelIndex > currentIndex ? Next : Current;
    // The one-shot look is kept for the current level; one further ahead still looks like any
    // other level to come.
    if (levelIndex == currentIndex && gameConfig().IsOneShotlevel(levelIndex)) {
        engine::Log::Info("Is OneShot");
        l = OneShot;
    }
    SetLook(l);
}

void HardMilestone::Init(int levelIndex, int currentIndex, int ord, LevelProgress* owner) {
    LevelMilestoneBase::Init(levelIndex, currentIndex, ord, owner);
    // Levels ahead take Current as well, since both looks have the same colour here.
    int l = levelIndex < currentIndex ? Previous : Current;
    if (levelIndex == currentIndex && gameConfig().IsOneShotlevel(levelIndex)) {
        engine::Log::Info("Is OneShot");
        l = OneShot;
    }
    SetLook(l);
}

void LevelMilestoneBase::ProgressPassingAnimation(float duration) {
    engine::Image* fill = fillImage.Get();
    if (!fill) return;
    // Emptied first, so the fill always runs the whole way even if the bar was already full.
    fill->fillAmount = 0;
    engine::UiTween::FillAmount(fill, 1.0f, duration);
}

void LevelMilestoneBase::PassingAnimation(float duration) {
    if (engine::RectTransform* node = milestoneTransform.Get()) engine::Tween::Scale(node->transform(), 1.0f, duration);
    ProgressPassingAnimation(duration);
    // The chest shrinks in a fixed half second, whatever the duration of the rest.
    if (engine::GameObject* chest = levelChest.Get()) engine::Tween::Scale(chest->transform(), 0.0f, 0.5f);
}

void LevelMilestoneBase::ReachingAnimation(float duration) {
    if (engine::RectTransform* node = milestoneTransform.Get())
        engine::Tween::Scale(node->transform(), highlightScale, duration);
}

void NormalMilestone::PassingAnimation(float duration) {
    LevelMilestoneBase::PassingAnimation(duration);
    // LookShown() is evaluated before the call changes the look, so the fade starts from what is
    // on screen, be it Current or OneShot.
    SwitchMilestoneAnimation(duration, LookShown(), Previous);
}

void HardMilestone::PassingAnimation(float duration) {
    LevelMilestoneBase::PassingAnimation(duration);
    SwitchMilestoneAnimation(duration, LookShown(), Previous);
}

void NormalMilestone::ReachingAnimation(float duration) {
    LevelMilestoneBase::ReachingAnimation(duration);
    // The saved level is the one being reached: with a step pending, Initialize builds for
    // levelIndex - 1 and picks the milestone above it.
    const bool oneShot = gameConfig().IsOneShotlevel(gameData().levelIndex);
    SwitchMilestoneAnimation(duration, Next, oneShot ? OneShot : Current);
}

void HardMilestone::ReachingAnimation(float duration) {
    LevelMilestoneBase::ReachingAnimation(duration);
    // There is no fade to the ordinary current look, because a hard level ahead already has that
    // colour. Only a one-shot level changes, and it does so at once.
    if (gameConfig().IsOneShotlevel(gameData().levelIndex)) {
        engine::Log::Info("Is OneShot");
        SetLook(OneShot);
    }
}

// Gives the node its new look immediately, then hides it under a copy in the old colours that
// fades away, so the new look seems to come through.
void LevelMilestoneBase::SwitchMilestoneAnimation(float duration, int from, int to) {
    SetLook(to);
    engine::RectTransform* node = milestoneTransform.Get();
    if (!node) return;
    const Color c = LookColor(from);
    engine::Image* copy = engine::UiFactory::CreateImage(node->gameObject(), "Fading", c, kNode);
    copy->shape = engine::ImageShape::Ellipse;
    copy->SetGradient(Palette::Lighter(c, 0.22f), c);
    copy->raycastTarget = false;
    // Places the copy behind the node's other children, so the level number stays readable during
    // the fade.
    copy->transform().SetAsFirstSibling();
    engine::GameObject* go = copy->gameObject();
    // The milestone may be destroyed before the fade ends, for instance by another Initialize, so
    // the copy is reached through a handle.
    engine::UiTween::Fade(copy, 0.0f, duration).OnComplete([h = engine::HandleOf(go)] {
        if (engine::GameObject* g = h.Get()) engine::Object::Destroy(g);
    });
}

void LevelMilestoneBase::SpawnLevelChest() {
    engine::RectTransform* node = milestoneTransform.Get();
    // A second call adds no second chest. The chest hangs on the milestone and not on the node, so
    // the node's scaling leaves it alone.
    if (!node || levelChest) return;
    engine::Image* chest = engine::UiFactory::CreateSprite(myTransform->gameObject(), "chest_1", {110, 110});
    chest->rectTransform()->Place(engine::Anchor::Center, {150, 10}, {110, 110});
    chest->raycastTarget = false;
    chest->gameObject()->name = "LevelChest";
    levelChest = engine::HandleOf(chest->gameObject());
}

// ---- the path ----

LevelMilestoneBase* LevelProgress::Make(int levelIndex, bool hard) {
    using engine::UiFactory;
    namespace Anchor = engine::Anchor;
    // Uses content without a test, so the caller checks it first, as Initialize does. The returned
    // milestone has no number, place or look until its Init is called.
    engine::RectTransform* rt = UiFactory::CreateRect(content->gameObject(), "Milestone" + std::to_string(levelIndex + 1),
                                                      {kMilestoneWidth, kStepHeight});
    rt->Place(Anchor::Bottom, {0, 0}, {kMilestoneWidth, kStepHeight});
    rt->SetPivot({0.5f, 0.5f});
    // One branch is cast to the base because the two milestone pointer types have no common type
    // for the conditional operator.
    LevelMilestoneBase* m = hard ? static_cast<LevelMilestoneBase*>(rt->gameObject()->AddComponent<HardMilestone>())
                                 : rt->gameObject()->AddComponent<NormalMilestone>();
    m->myTransform = engine::HandleOf(rt);
    // The bar from the milestone below up to this node.
    engine::Image* track = UiFactory::CreateImage(rt->gameObject(), "Progress", engine::Color::Hex(0x2A2466), {30, kStepHeight}, 15);
    // From this node up to the next: filled once this level is passed.
    track->rectTransform()->Place(Anchor::Center, {0, kStepHeight / 2}, {30, kStepHeight});
    track->raycastTarget = false;
    engine::Image* fill = UiFactory::CreateImage(track->gameObject(), "Fill", Palette::ScrewYellow, {18, kStepHeight}, 9);
    fill->rectTransform()->Place(Anchor::Center, {0, 0}, {18, kStepHeight});
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Vertical;
    fill->raycastTarget = false;
    engine::Image* node = UiFactory::CreateImage(rt->gameObject(), "Node", Color::White(), kNode);
    node->shape = engine::ImageShape::Ellipse;
    node->outlineWidth = 6;
    node->outlineColor = Color::White();
    node->SetShadow(engine::Shadow{{0, 6}, 10, 0, Palette::Shadow});
    node->raycastTarget = false;
    engine::Text* label = UiFactory::CreateText(node->gameObject(), "", 56, Palette::Ink, {110, 80});
    label->autoFit = true;
    label->outlineColor = engine::UiColors::TextEdge;
    m->progressTransform = engine::HandleOf(track->rectTransform());
    m->fillImage = engine::HandleOf(fill);
    m->milestoneTransform = engine::HandleOf(node->rectTransform());
    m->milestoneImage = engine::HandleOf(node);
    m->levelTmp = engine::HandleOf(label);
    if (hard) {
        // Stands to the left of the node while a chest stands to the right, so a level can show
        // both.
        engine::Text* tag = UiFactory::CreateTitle(rt->gameObject(), "Hard", 40, {140, 56});
        tag->rectTransform()->Place(Anchor::Center, {-150, 0}, {140, 56});
    }
    return m;
}

void LevelProgress::Initialize() {
    GameData& data = gameData();
    // A pending step at level 0 has no level below to come from: nothing to play.
    const bool step = data.isNewLevelAnimation && data.levelIndex > 0;
    if (data.isNewLevelAnimation && !step) data.isNewLevelAnimation = false;
    // With levelIndex 10 and a step pending, the path is built for index 9, and the animation
    // brings it to 10.
    const int cur = std::max(0, data.levelIndex - (step ? 1 : 0));
    current = cur;
    isNextLevelAnimationComplete = !step;
    engine::RectTransform* box = content.Get();
    if (!box) return;
    // Clears what an earlier call built, so the path can be set up again.
    for (const auto& m : milestones)
        if (m) engine::Object::Destroy(m->gameObject());
    milestones.clear();
    const float h = kStepHeight;
    // The number of steps the content is lowered: one for each level below the current one, up to
    // bottomThreshold.
    const int c = std::min(cur, bottomThreshold);
    const float scale = box->transform().LocalScale().x;
    box->SetSizeDelta({0, h * static_cast<float>(topThreshold + c)});
    // The position is measured in the window's units and the step in the content's own, hence the
    // scale.
    box->SetAnchoredPosition({0, -h * static_cast<float>(c) * scale});
    const int first = std::max(0, cur - bottomThreshold - maxExceeding);
    const int last = cur + topThreshold + maxExceeding - 1;
    // Chosen so that the current milestone ends up one step above the window's bottom. If
    // bottomThreshold were 3 and maxExceeding 2, level index 10 would start at index 5 with order
    // -1, giving index 10 order 4; lowered by 3 steps, it stands at 1. Index 1 would get order 2,
    // lowered by 1, again 1.
    int order = 1 - std::clamp(cur - bottomThreshold, 0, maxExceeding);
    const GameConfig& config = gameConfig();
    for (int i = first; i <= last; ++i, ++order) {
        LevelMilestoneBase* m = Make(i, config.IsHardLevel(i));
        m->Init(i, cur, order, this);
        // Passed levels show no chest. During a pending step cur is the level just passed, so its
        // chest is still there for PassingAnimation to shrink.
        if (i >= cur && config.IsLevelChest(i)) m->SpawnLevelChest();
        if (step && i == cur) passingMilestone = engine::HandleOf(m);
        if (step && i == cur + 1) reachingMilestone = engine::HandleOf(m);
        milestones.push_back(engine::HandleOf(m));
    }
}

// Gives null for a level outside the stretch that was built.
LevelMilestoneBase* LevelProgress::MilestoneOf(int levelIndex) const {
    for (const auto& m : milestones)
        if (m && m->index == levelIndex) return m.Get();
    return nullptr;
}

void LevelProgress::NextLevelAnimation() {
    engine::RectTransform* box = content.Get();
    // With no step pending or no content, the step counts as done and the blocker is never raised.
    if (isNextLevelAnimationComplete || !box) {
        isNextLevelAnimationComplete = true;
        return;
    }
    UIManager::Ins()->EnableBlocker();
    const float h = kStepHeight * box->transform().LocalScale().x;
    const float from = box->AnchoredPosition().y;
    // Cleared at the start, so building the path again midway does not queue the same step twice.
    gameData().isNewLevelAnimation = false;
    if (LevelMilestoneBase* m = passingMilestone.Get()) m->PassingAnimation(animationDuration);
    if (LevelMilestoneBase* m = reachingMilestone.Get()) m->ReachingAnimation(animationDuration);
    const auto self = engine::HandleOf(this);
    // The blocker is lifted in OnKill so that a slide cut short does not leave input blocked. The
    // flag test inside makes the ending run once, and the handle covers a path that has been
    // destroyed in the meantime.
    engine::UiTween::AnchorPosY(box, from - h, animationDuration).SetEase(animationCurve).OnKill([self] {
        LevelProgress* p = self.Get();
        if (!p || p->isNextLevelAnimationComplete) return;
        p->isNextLevelAnimationComplete = true;
        if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
        HomeHooks::Get().battlePass->CheckPoint();
    });
}

}  // namespace glasspin
