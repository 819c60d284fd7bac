/*
 * Runs the home page: paging between panels, vertical scrolling, the tab bar and the buttons for
 * play, profile and daily challenge. DragHandler turns pointer events into moves locked to one
 * axis and raises begin, drag and end events; PanelSwipe and CustomScroll have methods of the same
 * shape. While dragged, both place their content from a remembered start position, and on release
 * they ease it to rest in a routine that the next drag stops. The buttons read the shared saved
 * record to choose their look, and FormHome and BottomBar fit the bar to the ad banner and the
 * canvas width.
 */
#include "game/home/form_home.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }

// Eases in and out with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// lets callers overshoot 1 and still land exactly on their target.
float Smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// ---- avatars ----

const AvatarSprite_SO& AvatarSprite_SO::Default() {
    namespace P = engine::Palette;
    // Built on first use and shared after that. The saved avatarIndex points into this order, so
    // moving an entry changes the avatar that existing records show.
    static const AvatarSprite_SO avatars{{{"star", P::ScrewYellow},   {"heart", P::ScrewRed},
                                          {"coin", P::ScrewOrange},   {"booster_magnet", P::ScrewBlue},
                                          {"booster_hammer", P::ScrewGreen}, {"gift", P::ScrewPink},
                                          {"booster_extra_hole", P::ScrewCyan}, {"gear", P::ScrewPurple}}};
    return avatars;
}

// An index outside the table falls back to the first avatar: with eight entries, -1 and 8 both
// give 0. An empty list gives 0 as well, so At needs at least one entry.
int AvatarSprite_SO::Clamp(int avatarIndex) const {
    const int n = static_cast<int>(listAvatarSprite.size());
    return avatarIndex >= 0 && avatarIndex < n ? avatarIndex : 0;
}

const AvatarSprite& AvatarSprite_SO::At(int avatarIndex) const {
    return listAvatarSprite[static_cast<std::size_t>(Clamp(avatarIndex))];
}

// ---- tabs ----

void PanelButton::Select() {
    selected = true;
    if (engine::RectTransform* icon = iconTransform.Get())
        engine::Tween::Scale(icon->transform(), iconSelectScale, animationDuration).SetEase(engine::Ease::OutBack);
    if (engine::RectTransform* bg = backgroundTransform.Get()) {
        bg->gameObject()->SetActive(true);
        // Stops a size tween that is still running, so two of them do not pull on the same
        // background.
        sizeDeltaTween.Kill();
        sizeDeltaTween = engine::UiTween::Size(bg, {bg->Size().x, backgroundSelectHeight}, animationDuration)
                             .SetEase(engine::Ease::OutBack);
    }
}

// The icon eases back, but the background is hidden and set to its normal height at once, so the
// next Select grows it from there. The size tween has to be stopped first or it would go on
// changing that height.
void PanelButton::Deselect() {
    selected = false;
    sizeDeltaTween.Kill();
    if (engine::RectTransform* icon = iconTransform.Get())
        engine::Tween::Scale(icon->transform(), iconNormalScale, animationDuration).SetEase(engine::Ease::OutCubic);
    if (engine::RectTransform* bg = backgroundTransform.Get()) {
        bg->gameObject()->SetActive(false);
        bg->SetSize({bg->Size().x, backgroundNormalHeight});
    }
}

// Stretches the tabs on canvases wider than 1080; any other case keeps the layout as built. The
// three buttons must come in the order left, middle, right: on a canvas of 1440 each is 480 wide,
// the outer two move to -480 and 480, and the middle one keeps its place.
void LayoutBottomBar(float canvasWidth, const std::vector<engine::RectTransform*>& buttons) {
    if (canvasWidth <= 1080 || buttons.size() != 3) return;
    const float w = canvasWidth / 3;
    for (engine::RectTransform* b : buttons) b->SetSize({w, b->Size().y});
    buttons[0]->SetAnchoredPosition({-w, buttons[0]->AnchoredPosition().y});
    buttons[2]->SetAnchoredPosition({w, buttons[2]->AnchoredPosition().y});
}

// ---- page swipe ----

float PanelSwipe::PageWidth() const {
    const engine::RectTransform* root = myTransform.Get();
    const engine::RectTransform* parent = root ? root->ParentRect() : nullptr;
    return parent ? parent->Size().x : 1080.0f;
}

void PanelSwipe::Start() {
    // The first and last panels are not pages of their own, so five panels give pages 0 to 2. The
    // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    currentIndex = std::clamp(startIndex, 0, std::max(0, static_cast<int>(panels.size()) - 3));
    minIndex = 0;
    maxIndex = static_cast<int>(panels.size()) - 3;
    // The root is taken to stand at the start page already; Start records its position but does
    // not move it.
    if (engine::RectTransform* root = myTransform.Get()) currentRootPosition = root->AnchoredPosition();
    SetCulling(true);
    if (currentIndex >= 0 && currentIndex < static_cast<int>(panelButtons.size()))
        if (PanelButton* tab = panelButtons[static_cast<std::size_t>(currentIndex)].Get()) tab->Select();
    for (std::size_t i = 0; i < panelButtons.size(); ++i)
        if (PanelButton* tab = panelButtons[i].Get(); tab && static_cast<int>(i) != currentIndex) tab->Deselect();
}

// When culling is on, only the current page's panel stays active, found at currentIndex + 1
// because of the extra panel in front. It has to be off while the root moves, or the neighbouring
// page would slide in empty.
void PanelSwipe::SetCulling(bool on) {
    isCulling = on;
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (engine::GameObject* p = panels[i].Get()) p->SetActive(!on || static_cast<int>(i) == currentIndex + 1);
}

// Clearing the handle makes a second call do nothing.
void PanelSwipe::StopSmoothMove() {
    if (smoothMoveCoroutine) StopRoutine(smoothMoveCoroutine);
    smoothMoveCoroutine = {};
}

void PanelSwipe::SettleTo(engine::Vector2 end) {
    StopSmoothMove();
    smoothMoveCoroutine = StartRoutine(SmoothMove(this, end));
}

engine::Routine PanelSwipe::SmoothMove(PanelSwipe* self, engine::Vector2 end) {
    engine::RectTransform* root = self->myTransform.Get();
    if (!root) co_return;
    const engine::Vector2 start = root->AnchoredPosition();
    float t = 0;
    while (true) {
        co_await engine::NextFrame();
        // Tested before t grows, so the frame that carries t past 1 still places the root, exactly
        // on the end because Smoothstep clamps. The loop then leaves one frame later.
        if (t > 1) break;
        t += engine::Time::deltaTime() / self->smoothMoveDuration;
        const float s = Smoothstep(t);
        // The handle is read again after each wait, since the root may have been destroyed in the
        // meantime.
        if ((root = self->myTransform.Get())) root->SetAnchoredPosition(start + (end - start) * s);
    }
    // Reached at least one frame after the start, when ChangePanel has already stored the new
    // currentIndex, so the panel that stays active is the one just reached.
    self->SetCulling(true);
}

// Ignores a drag with a second finger down. It shows the neighbouring panels and stops a running
// settle, which would otherwise fight the finger over the root's position.
void PanelSwipe::OnBeginDrag() {
    if (engine::Input::TouchCount() > 1 || !isEnabled) return;
    isDragging = true;
    SetCulling(false);
    StopSmoothMove();
    different = {0, 0};
}

void PanelSwipe::OnDrag(engine::Vector2 delta) {
    if (!isEnabled || !isDragging) return;
    // Culling can come back on during a drag when a page change started meanwhile has settled.
    if (isCulling) SetCulling(false);
    // Counts against the finger: moving it 100 to the left gives +100, which heads for the next
    // page.
    different = different - delta;
    // At the first and last page the outward distance is reset to 0, not stored up, so turning the
    // finger back moves the page at once.
    if ((different.x < 0 && currentIndex == minIndex) || (different.x > 0 && currentIndex == maxIndex)) different.x = 0;
    // A vertical step leaves the root untouched. Otherwise the root follows at two thirds of the
    // finger's path, 100 for a drag of 150.
    if (std::abs(delta.x) > 1e-5f)
        if (engine::RectTransform* root = myTransform.Get())
            root->SetAnchoredPosition({currentRootPosition.x - different.x / 1.5f, currentRootPosition.y});
}

void PanelSwipe::OnEndDrag() {
    if (!isEnabled || !isDragging) return;
    // The share of a page the finger has travelled, not the slower root. A drag of 270 on a page
    // 1080 wide gives 0.25, which turns the page if percentThreshold is not above that; a shorter
    // drag eases back to the current page.
    const float r = different.x / PageWidth();
    if (std::abs(r) >= percentThreshold && r > 0 && currentIndex < maxIndex) ChangePanel(currentIndex + 1);
    else if (std::abs(r) >= percentThreshold && r < 0 && currentIndex > minIndex) ChangePanel(currentIndex - 1);
    else SettleTo(currentRootPosition);
    isDragging = false;
}

void PanelSwipe::ChangePanel(int nextIndex) {
    if (nextIndex == currentIndex || !isEnabled || nextIndex > maxIndex || nextIndex < minIndex) return;
    StopSmoothMove();
    SetCulling(false);
    // The root moves opposite to the index: going from page 0 to 2 at a width of 1080 shifts it by
    // -2160. The sum starts from the stored rest position, not from where the root is now, so a
    // change in mid-animation adds no drift.
    currentRootPosition.x += PageWidth() * static_cast<float>(currentIndex - nextIndex);
    SettleTo(currentRootPosition);
    // Gives null for an index without a tab, so pages and tabs need not match in number.
    auto tab = [this](int i) -> PanelButton* {
        return i >= 0 && i < static_cast<int>(panelButtons.size()) ? panelButtons[static_cast<std::size_t>(i)].Get()
                                                                    : nullptr;
    };
    if (PanelButton* t = tab(currentIndex)) t->Deselect();
    if (PanelButton* t = tab(nextIndex)) t->Select();
    currentIndex = nextIndex;
}

// ---- drag relay ----

engine::Vector2 DragHandler::CanvasPoint(engine::Vector2 screen) const {
    const auto* rect = GetComponent<engine::RectTransform>();
    engine::Vector2 local{};
    if (rect) rect->ScreenPointToLocal(screen, local);
    return local;
}

void DragHandler::Begin(engine::Vector2 pointer, int touches) {
    if (touches > 1 || !isEnabled) return;
    isDragging = true;
    previousPointerPosition = pointer;
    onBeginDrag.Invoke();
}

// The previous point is stored before the size test, so a tiny step is dropped for good and not
// added to the next one. The limit is a length of 0.01, and such a step does not pick the
// direction either.
void DragHandler::Step(engine::Vector2 pointer) {
    if (!isDragging || !isEnabled) return;
    engine::Vector2 d = pointer - previousPointerPosition;
    previousPointerPosition = pointer;
    if (d.x * d.x + d.y * d.y < 1e-4f) return;
    // The first real step fixes the axis until End clears it, and a tie goes to vertical. After a
    // first step of (5, 3), a later one of (2, 9) is passed on as (2, 0).
    if (direction == Direction::None) direction = std::abs(d.x) > std::abs(d.y) ? Direction::Horizontal : Direction::Vertical;
    if (direction == Direction::Horizontal) d.y = 0;
    else d.x = 0;
    onDrag.Invoke(d);
}

void DragHandler::End() {
    if (!isDragging || !isEnabled) return;
    isDragging = false;
    direction = Direction::None;
    onEndDrag.Invoke();
}

// Starts from the point of the press and then steps to the current one, so the distance covered
// before the drag was recognised is not lost. That first step usually settles the direction too.
void DragHandler::OnBeginDrag(engine::PointerEventData& e) {
    Begin(CanvasPoint(e.pressPosition), engine::Input::TouchCount());
    Step(CanvasPoint(e.position));
}
void DragHandler::OnDrag(engine::PointerEventData& e) { Step(CanvasPoint(e.position)); }
void DragHandler::OnEndDrag(engine::PointerEventData& /*e*/) { End(); }

// ---- vertical scroll ----

void CustomScroll::OnBeginDrag() {
    isDragging = true;
    engine::RectTransform* c = content.Get();
    // Takes the content where it stands, even in the middle of a settle, and then stops that
    // routine, so it follows the finger without a jump.
    contentStartPosition = contentStartDragPosition = c ? c->AnchoredPosition().y : 0;
    different = 0;
    velocity = 0;
    if (settle) StopRoutine(settle);
    settle = {};
}

void CustomScroll::OnDrag(engine::Vector2 delta) {
    if (!isDragging) return;
    different += delta.y;
    if (engine::RectTransform* c = content.Get())
        c->SetAnchoredPosition({c->AnchoredPosition().x, contentStartDragPosition + different * scrollSpeed});
    const float dt = engine::Time::deltaTime();
    velocity = dt > 0 ? different / dt : 0;
}

// Finds where the content comes to rest after a release. With a content height of 2000 and a view
// of 1200, the range is 0 to 800 when isDown is set and -800 to 0 otherwise. A y of 850 in the
// first case returns to 800; inside the range the velocity carries it further, but not past an
// end.
float CustomScroll::SettleTarget(float y) const {
    const engine::RectTransform* c = content.Get();
    const engine::RectTransform* view = scrollRect.Get();
    if (!c || !view) return y;
    // Size ignores scale, so the height is multiplied by the x scale, which assumes the content is
    // scaled evenly.
    const float contentHeight = c->Size().y * c->transform().LocalScale().x;
    const float viewHeight = view->Size().y;
    const float low = isDown ? 0 : viewHeight - contentHeight;
    const float high = isDown ? contentHeight - viewHeight : 0;
    if (y < low) return low;
    if (y > high) return high;
    return std::clamp(y + velocity * elasticity, low, high);
}

void CustomScroll::OnEndDrag() {
    isDragging = false;
    engine::RectTransform* c = content.Get();
    if (!c) return;
    settle = StartRoutine(Settle(this, SettleTarget(c->AnchoredPosition().y)));
}

engine::Routine CustomScroll::Settle(CustomScroll* self, float target) {
    engine::RectTransform* c = self->content.Get();
    if (!c) co_return;
    const float start = c->AnchoredPosition().y;
    float t = 0;
    while (t < 1) {
        co_await engine::NextFrame();
        // The last pass brings t to 1 or more, and the clamp in Smoothstep then puts the content
        // exactly on the target.
        t += engine::Time::deltaTime() / self->smoothDuration;
        if ((c = self->content.Get())) c->SetAnchoredPosition({c->AnchoredPosition().x, start + (target - start) * Smoothstep(t)});
    }
}

// ---- Play ----

void ButtonPlay::Start() { UpdateMode(gameData().levelIndex); }

// The one-shot test comes first, so a level that counts as both gets the one-shot look.
void ButtonPlay::UpdateMode(int levelIndex) {
    if (gameConfig().IsOneShotlevel(gameData().levelIndex)) SetOneShotMode();
    else if (gameConfig().IsHardLevel(levelIndex)) SetHardMode();
    else SetNormalMode();
}

// Sets every part that the other two modes touch, so the modes can follow each other in any order
// without leaving an icon behind.
void ButtonPlay::SetNormalMode() {
    mode = Mode::Normal;
    if (engine::Text* label = playTransform.Get()) {
        label->gameObject()->SetActive(true);
        label->rectTransform()->SetAnchoredPosition({0, 10});
    }
    if (engine::GameObject* hard = hardIconObject.Get()) hard->SetActive(false);
    if (engine::GameObject* one = oneShotIconObject.Get()) one->SetActive(false);
    if (engine::Image* image = buttonImage.Get()) image->SetGradient(engine::Palette::Lighter(engine::Palette::ButtonGreen, 0.18f), engine::Palette::ButtonGreen);
}

void ButtonPlay::SetHardMode() {
    mode = Mode::Hard;
    if (engine::Text* label = playTransform.Get()) {
        label->gameObject()->SetActive(true);
        // The label stands 20 higher than in normal mode while the hard icon is shown.
        label->rectTransform()->SetAnchoredPosition({0, 30});
    }
    if (engine::GameObject* hard = hardIconObject.Get()) hard->SetActive(true);
    if (engine::GameObject* one = oneShotIconObject.Get()) one->SetActive(false);
    if (engine::Image* image = buttonImage.Get()) image->SetGradient(engine::Palette::Lighter(engine::Palette::ScrewRed, 0.18f), engine::Palette::ScrewRed);
}

void ButtonPlay::SetOneShotMode() {
    mode = Mode::OneShot;
    // The icon takes the place of the label here; the other two modes switch the label on again.
    if (engine::Text* label = playTransform.Get()) label->gameObject()->SetActive(false);
    if (engine::GameObject* hard = hardIconObject.Get()) hard->SetActive(false);
    if (engine::GameObject* one = oneShotIconObject.Get()) one->SetActive(true);
    if (engine::Image* image = buttonImage.Get()) image->SetGradient(engine::Palette::Lighter(engine::Palette::ScrewPurple, 0.18f), engine::Palette::ScrewPurple);
}

void ButtonPlay::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    const LifeManager* lives = LifeManager::Ins();
    // Unlimited lives pass even when the count is 0. Each failed check opens its own popup and
    // returns, so a tap leads to one thing at most, and missing lives are reported before a
    // missing connection.
    if (!lives->IsUnlimited() && lives->LifeAmount() <= 0) {
        HomeHooks::Get().outOfLives->Open();
        return;
    }
    if (!GameManager::Ins()->IsInternetAvailable()) {
        UIManager::Ins()->OpenPopup(PopupId::NoInternet);
        return;
    }
    SceneLoader* loader = SceneLoader::Ins();
    // A second tap while the switch runs must not start another.
    if (loader->IsLoading()) return;
    loader->LoadScene(SceneId::Game, SceneLoader::Mode::After);
}

// ---- profile ----

void ButtonProfile::Start() { SetAvatar(); }

void ButtonProfile::SetAvatar() {
    engine::Image* image = avtImage.Get();
    if (!image) return;
    // At replaces an index outside the table with the first avatar, so an odd saved value still
    // shows a picture.
    const AvatarSprite& a = AvatarSprite_SO::Default().At(gameData().avatarIndex);
    image->sprite = a.sprite;
    // The coloured disc is the image on the parent object; without a parent or an image there,
    // only the sprite changes.
    if (engine::Image* disc = image->gameObject()->Parent() ? image->gameObject()->Parent()->GetComponent<engine::Image>() : nullptr)
        disc->SetGradient(engine::Palette::Lighter(a.color, 0.3f), a.color);
}

void ButtonProfile::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    UIManager::Ins()->OpenPopup(PopupId::Profile);
}

// ---- daily challenge ----

bool ButtonDailyChallenge::HasNotification(const GameData& data, const GameConfig& config) {
    const int n = static_cast<int>(data.dcCompletedDays.size());
    int reached = -1;
    // Stops at the first reward not yet reached, so dcRewards has to be sorted by rising
    // winAmount. With steps at 3, 7 and 15 and 8 completed days, reached is 1, and the dot shows
    // while the collected index is below 1.
    for (std::size_t i = 0; i < config.dcRewards.size() && n >= config.dcRewards[i].winAmount; ++i)
        reached = static_cast<int>(i);
    return reached > data.dcRewardCollectedIndex || data.isDCFreeAvailable;
}

void ButtonDailyChallenge::Initialize() {
    const GameData& data = gameData();
    const GameConfig& config = gameConfig();
    // The level index counts from 0: with a dcEnableLevel of 10 the button appears from index 9,
    // and the hand can show at that index alone.
    if (data.levelIndex < config.dcEnableLevel - 1) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::GameObject* hand = tutorialHand.Get())
        hand->SetActive(data.isFirstTimeOpenDC && data.levelIndex + 1 == config.dcEnableLevel);
    UpdateNotification();
}

void ButtonDailyChallenge::UpdateNotification() {
    if (engine::GameObject* dot = notification.Get()) dot->SetActive(HasNotification(gameData(), gameConfig()));
}

void ButtonDailyChallenge::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    GameData& data = gameData();
    if (data.isFirstTimeOpenDC) {
        // Cleared on the first tap, so a later Initialize does not bring the hand back.
        data.isFirstTimeOpenDC = false;
        if (engine::GameObject* hand = tutorialHand.Get()) hand->SetActive(false);
    }
    HomeHooks::Get().dailyChallenge->Open();
    // Worked out again after opening, in case that changed the record the dot depends on.
    UpdateNotification();
}

// ---- tab bar ----

void BottomBar::Start() {
    const engine::RectTransform* canvas = canvasTransform.Get();
    std::vector<engine::RectTransform*> buttons;
    // Empty handles are left out. With fewer than three buttons LayoutBottomBar then changes
    // nothing, so a missing one cannot shift the others to wrong places.
    for (const auto& b : buttonTransforms)
        if (b) buttons.push_back(b.Get());
    if (canvas) LayoutBottomBar(canvas->Size().x, buttons);
}

// ---- form ----

// Nothing changes the remove-ads flag during a home visit: the inset follows it at every start.
void FormHome::Start() { UpdatePostionWithBanner(); }

void FormHome::UpdatePostionWithBanner() {
    const bool removed = gameData().isRemoveAdsPurchased;
    // The inset is 0 when ads have been removed or there is no ads manager, otherwise the banner's
    // height. The bar is raised by the same amount that the background behind the banner is tall:
    // a height of 150 puts the bar at 150 above a strip of 150.
    const float h = removed ? 0.0f : (AdsManager::HasInstance() ? AdsManager::Ins()->BannerHeight() : 0.0f);
    if (engine::RectTransform* bar = bottomBarTransform.Get()) bar->SetAnchoredPosition({bar->AnchoredPosition().x, h});
    if (engine::RectTransform* bg = bannerBackgroundTransform.Get()) bg->SetSize({bg->Size().x, h});
    if (engine::Image* cover = bannerUnsafeCover.Get()) cover->color = removed ? colorRemoved : colorNotRemoveYet;
}

}  // namespace glasspin
