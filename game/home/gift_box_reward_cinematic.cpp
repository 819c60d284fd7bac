/*
 * Plays a full-screen reward show in which a gift box or chest opens, its rewards fan out, and a
 * tap on the backdrop claims them. Build makes the canvas once and leaves it hidden. A caller then
 * chains SetupCinematic, the destinations, the Add calls and StartCinematic, while StartLive runs
 * the same steps from one request. From there ShowRoutine drives the show through timed waits and
 * hands the fan to OpenRewardAnimation. The stored giftId picks box or chest throughout, and
 * working and isTriggered decide how long the show stays open.
 */
#include "game/home/gift_box_reward_cinematic.hpp"

#include <array>
#include <cmath>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/stock_skeletons.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

namespace {
// About 0.902, so the scene behind stays faintly visible at full fade.
constexpr float kBackdropAlpha = 230.0f / 255.0f;
// Indexed by skin id minus one, and spelled exactly as the skin names ChestData assigns; a change
// here needs the same change there. The entries are literals, so views of them never dangle.
constexpr std::array<std::string_view, 6> kChestSkins = {"BRONZE", "GREEN", "BLUE", "PURPLE", "PINK", "RED"};
}  // namespace

// Valid ids run from 1 to 6: 1 gives BRONZE and 6 gives RED. Anything else, such as 0 or 7, gives
// an empty view, which LoadSkeleton tests for.
std::string_view GiftBoxRewardCinematic::ChestSkinName(int skinId) {
    if (skinId < 1 || skinId > 6) return {};
    return kChestSkins[static_cast<std::size_t>(skinId - 1)];
}

// Id 2 gives "02". There is no range check, and GiftBoxData names just 01 to 03.
std::string GiftBoxRewardCinematic::GiftBoxSkinName(int skinId) { return "0" + std::to_string(skinId); }

std::shared_ptr<const engine::SkeletonData> GiftBoxRewardCinematic::GiftBoxData() {
    using R = engine::SkeletonData::Rename;
    static const R skins[] = {{"pink", "01"}, {"blue", "02"}, {"green", "03"}};
    // The box and the chest end up with the same three animation names, so ShowRoutine can play
    // either without knowing the stock names.
    static const R animations[] = {{"idle", "Idle"}, {"burst", "Open"}, {"revealed", "OpenIdle"}};
    // Built on the first call and shared afterwards, so later calls cost no new renaming.
    static const auto data =
        engine::SkeletonData::Renamed(*engine::StockSkeletons::GiftBox(), "gift_box", skins, animations);
    return data;
}

std::shared_ptr<const engine::SkeletonData> GiftBoxRewardCinematic::ChestData() {
    using R = engine::SkeletonData::Rename;
    // The stock chests in the order of their colours; the gold one stands in for pink.
    static const R skins[] = {{"wood", "BRONZE"},    {"emerald", "GREEN"}, {"sapphire", "BLUE"},
                              {"amethyst", "PURPLE"}, {"gold", "PINK"},     {"ruby", "RED"}};
    static const R animations[] = {{"idle", "Idle"}, {"open", "Open"}, {"opened", "OpenIdle"}};
    static const auto data = engine::SkeletonData::Renamed(*engine::StockSkeletons::Chest(), "chest", skins, animations);
    return data;
}

GiftBoxRewardCinematic* GiftBoxRewardCinematic::Build(engine::GameObject* /*parent*/, const RewardTargets& targets,
                                                      std::string name) {
    using engine::UiFactory;
    namespace Anchor = engine::Anchor;
    engine::Canvas* canvas = UiFactory::CreateCanvas(name, 150);
    engine::GameObject* root = canvas->gameObject();
    auto* show = root->AddComponent<GiftBoxRewardCinematic>();
    show->giftBoxDataAsset = GiftBoxData();
    show->chestDataAsset = ChestData();
    show->coinWaitsAFrame = true;

    engine::Image* backdrop = UiFactory::CreateImage(root, "Backdrop", engine::Color::Hex(0x120F33), {1080, 1920});
    backdrop->rectTransform()->Stretch();
    // The group sits on the backdrop and not on the root, so fading it leaves the box and rewards,
    // which live under the sibling stage, at full strength.
    auto* group = backdrop->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* claim = backdrop->gameObject()->AddComponent<engine::Button>();
    claim->pressedScale = 1.0f;
    // Taps stay blocked until ShowRoutine has finished the fan and turns this on.
    claim->interactable = false;
    backdrop->gameObject()->name = "GiftBoxClaim";
    // The listener holds a handle and not the raw pointer, so a click that comes after the show is
    // destroyed does nothing.
    const auto self = engine::HandleOf(show);
    claim->onClick.AddListener([self] {
        if (GiftBoxRewardCinematic* s = self.Get()) s->OnClick();
    });
    show->backgroundCanvasGroup = engine::HandleOf(group);
    show->claimButton = engine::HandleOf(claim);
    show->backgroundImage = engine::HandleOf(backdrop);

    engine::RectTransform* stage = UiFactory::CreateRect(root, "Stage", {1080, 1920});
    stage->Stretch();
    engine::RectTransform* box = UiFactory::CreateRect(stage->gameObject(), "GiftBox", {420, 420});
    box->Place(Anchor::Center, {0, -330}, {420, 420});
    auto* skeleton = box->gameObject()->AddComponent<engine::SkeletonAnimation>(show->giftBoxDataAsset);
    auto* drawn = box->gameObject()->AddComponent<engine::AnimGraphic>();
    drawn->ShowSkeleton(skeleton, {0.5f, 1.0f}, 1.4f);
    // The box is drawn over the backdrop; without this it would catch taps meant for the claim
    // button.
    drawn->raycastTarget = false;
    show->giftBox = engine::HandleOf(skeleton);
    // Where the rewards start from, 80 units above the centre of the box. ShowRoutine copies this
    // position to the reward slots before they fan out.
    engine::RectTransform* point = UiFactory::CreateRect(stage->gameObject(), "GiftBoxPoint", {10, 10});
    point->Place(Anchor::Center, {0, -250}, {10, 10});
    show->giftBoxPoint = engine::HandleOf(point);

    engine::RectTransform* fan = UiFactory::CreateRect(stage->gameObject(), "Rewards", {1080, 1200});
    fan->Place(Anchor::Center, {0, 0}, {1080, 1200});
    show->BuildSlots(fan->gameObject(), root, targets);
    // These lists are filled in step with slots, so one index means the same reward in all three.
    // FanRoutine and ShowRoutine rely on that.
    for (const RewardSlot& s : show->slots) {
        show->rewardTransforms.push_back(s.slot);
        show->iconTransforms.push_back(s.icon);
    }
    engine::Text* tap = UiFactory::CreateTitle(stage->gameObject(), "Tap to claim", 64, {800, 100});
    tap->rectTransform()->Place(Anchor::Center, {0, -640}, {800, 100});
    tap->gameObject()->name = "TapToClaim";
    show->tapToClaimText = engine::HandleOf(tap);
    show->stage = engine::HandleOf(stage->gameObject());
    tap->gameObject()->SetActive(false);
    backdrop->gameObject()->SetActive(false);
    stage->gameObject()->SetActive(false);
    return show;
}

// Reads giftId, so that must be set first. Zero selects the gift box and any other value a chest.
void GiftBoxRewardCinematic::LoadSkeleton(int skinId) {
    engine::SkeletonAnimation* skeleton = giftBox.Get();
    if (!skeleton) return;
    if (giftId == 0) {
        // The data goes in before the skin, because the skin name is looked up in that data.
        skeleton->SetData(giftBoxDataAsset);
        skeleton->SetSkin(GiftBoxSkinName(skinId));
        return;
    }
    skeleton->SetData(chestDataAsset);
    const std::string_view skin = ChestSkinName(skinId);
    if (skin.empty()) {
        // The chest data is already in place here, so a bad id costs the chosen skin but does not
        // stop the show.
        engine::Log::Error("Invalid skin id");
        return;
    }
    skeleton->SetSkin(skin);
}

GiftBoxRewardCinematic& GiftBoxRewardCinematic::SetupCinematic(std::string_view where, int gift, int skinId) {
    Request request;
    request.placement = std::string(where);
    request.giftId = gift;
    request.skinId = skinId;
    // When setup is refused, the return comes before giftId, started and the skeleton are touched,
    // so a show in progress keeps its look.
    if (!BeginSetup(std::move(request))) return *this;
    started = false;
    giftId = gift;
    LoadSkeleton(skinId);
    return *this;
}

GiftBoxRewardCinematic& GiftBoxRewardCinematic::SetCoinDestination(engine::RectTransform* destination) {
    coinDestination = engine::HandleOf(destination);
    return *this;
}
GiftBoxRewardCinematic& GiftBoxRewardCinematic::SetLifeDestination(engine::RectTransform* destination) {
    Slot(RewardKind::InfiniteLife).destination = engine::HandleOf(destination);
    return *this;
}
// The four boosters share one destination, while coins and lives each have their own.
GiftBoxRewardCinematic& GiftBoxRewardCinematic::SetBoosterDestination(engine::RectTransform* destination) {
    for (RewardKind k : {RewardKind::ExtraHole, RewardKind::Hammer, RewardKind::DoubleToolbox, RewardKind::Magnet})
        Slot(k).destination = engine::HandleOf(destination);
    return *this;
}

GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddCoin(int amount) {
    Add(RewardKind::Coin, amount, false);
    return *this;
}
// The amount is a length of time in seconds and is passed on unconverted.
GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddInfiniteLife(int seconds) {
    Add(RewardKind::InfiniteLife, seconds, false);
    return *this;
}
GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddExtraHole(int amount) {
    Add(RewardKind::ExtraHole, amount, false);
    return *this;
}
GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddHammer(int amount) {
    Add(RewardKind::Hammer, amount, false);
    return *this;
}
GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddDoubleToolbox(int amount) {
    Add(RewardKind::DoubleToolbox, amount, false);
    return *this;
}
GiftBoxRewardCinematic& GiftBoxRewardCinematic::AddMagnet(int amount) {
    Add(RewardKind::Magnet, amount, false);
    return *this;
}

void GiftBoxRewardCinematic::StartCinematic() {
    // FinishSetup runs on each call, even a repeated one; started then keeps a second call from
    // launching another routine over the same objects.
    if (!FinishSetup() || started) return;
    started = true;
    StartRoutine(ShowRoutine(this, serial));
}

void GiftBoxRewardCinematic::OnClick() {
    engine::Button* button = claimButton.Get();
    // Drops taps that come before the fan is complete or after the claim has been made.
    if (button && !button->interactable) return;
    RewardShowBase::OnClick();
}

void GiftBoxRewardCinematic::StartLive(const Request& request) {
    SetupCinematic(request.placement, request.giftId, request.skinId);
    listener = request.listener;
    for (const auto& [kind, amount] : request.rewards) Add(kind, amount, false);
    StartCinematic();
}

// Spreads n places evenly around straight up, on a circle of radius r about c. With n = 3 and step
// = 30 the angles are 60, 90 and 120 degrees, so a positive step puts the first reward on the
// right. A single reward sits at 90 degrees, directly above c.
engine::Vector2 GiftBoxRewardCinematic::FanPosition(int i, int n, float r, float step, engine::Vector2 c) {
    const float theta = (90.0f + step * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f)) * engine::Mathf::Deg2Rad;
    return {c.x + r * std::cos(theta), c.y + r * std::sin(theta)};
}

// Starts the fan and returns at once with the seconds until the last reward lands, or 0 when no
// slot is active. For three rewards at 0.5 and 0.2 that is 0.5 + 0.2 * 2 = 0.9.
float GiftBoxRewardCinematic::OpenRewardAnimation(float duration, float interval) {
    std::vector<int> order;
    for (std::size_t i = 0; i < rewardTransforms.size(); ++i)
        if (engine::RectTransform* rt = rewardTransforms[i].Get(); rt && rt->gameObject()->ActiveSelf())
            order.push_back(static_cast<int>(i));
    if (order.empty()) return 0;
    StartRoutine(FanRoutine(this, order, duration, interval));
    return duration + interval * static_cast<float>(order.size() - 1);
}

// The order is taken by value so that it lives in the coroutine across its waits, after the
// caller's vector is gone.
engine::Routine GiftBoxRewardCinematic::FanRoutine(GiftBoxRewardCinematic* self, std::vector<int> order,
                                                   float duration, float interval) {
    const int n = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i) {
        // Here i is the place in the fan and k the slot index. If slots 0 and 3 are active, slot 3
        // takes place 1 of 2, so inactive slots leave no gap.
        const auto k = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
        engine::RectTransform* slot = self->rewardTransforms[k].Get();
        engine::RectTransform* icon = k < self->iconTransforms.size() ? self->iconTransforms[k].Get() : nullptr;
        if (slot)
            engine::UiTween::AnchorPos(slot, FanPosition(i, n, self->radius, self->angleStep, self->center), duration);
        if (icon) engine::Tween::Scale(icon->transform(), 1.0f, duration);
        // The amount comes out of the box with its icon.
        if (k < self->slots.size())
            if (engine::Text* label = self->slots[k].amountTmp.Get()) engine::UiTween::Fade(label, 1.0f, duration);
        // No wait follows the last reward, which keeps the timing in line with the length
        // OpenRewardAnimation returned.
        if (i + 1 < n) co_await engine::Seconds(interval);
    }
}

// Takes the serial as it was at the start, to tell at the end whether the show is still the
// current one. Handles are read again after waits, since their objects may have gone meanwhile.
engine::Routine GiftBoxRewardCinematic::ShowRoutine(GiftBoxRewardCinematic* self, unsigned serial) {
    engine::Text* tap = self->tapToClaimText.Get();
    engine::Button* claim = self->claimButton.Get();
    engine::CanvasGroup* group = self->backgroundCanvasGroup.Get();
    if (tap) tap->gameObject()->SetActive(false);
    if (claim) claim->interactable = false;
    if (engine::Image* backdrop = self->backgroundImage.Get()) backdrop->gameObject()->SetActive(true);
    if (engine::GameObject* stage = self->stage.Get()) stage->SetActive(true);
    if (group) {
        group->alpha = 0;
        engine::UiTween::Fade(group, kBackdropAlpha, self->fadeDuration);
    }
    engine::SkeletonAnimation* box = self->giftBox.Get();
    if (box) {
        box->ClearTracks();
        box->SetToSetupPose();
        // Clears a freeze left by a gift box show; the chest path does not set the time scale
        // itself.
        box->timeScale = 1;
        if (self->giftId != 0) {
            box->SetAnimation(0, "Idle", true);
        } else {
            box->SetAnimation(0, "Open", false);
            // Holds the gift box on the first frame of its opening while the backdrop fades in. A
            // chest idles during that time instead.
            box->timeScale = 0;
        }
    }
    engine::Vector2 from{};
    if (engine::RectTransform* point = self->giftBoxPoint.Get()) from = point->AnchoredPosition();
    // Rewards begin at zero scale, with clear labels, gathered at the box point, which are the
    // states FanRoutine animates away from.
    for (std::size_t i = 0; i < self->iconTransforms.size(); ++i) {
        if (engine::RectTransform* icon = self->iconTransforms[i].Get()) icon->transform().SetLocalScale({0, 0, 1});
        if (i < self->slots.size())
            if (engine::Text* label = self->slots[i].amountTmp.Get()) label->color.a = 0;
        if (i < self->rewardTransforms.size())
            if (engine::RectTransform* slot = self->rewardTransforms[i].Get()) slot->SetAnchoredPosition(from);
    }
    co_await engine::Seconds(self->fadeDuration);

    box = self->giftBox.Get();
    if (self->giftId != 0) {
        if (box) {
            box->SetAnimation(0, "Open", false);
            box->AddAnimation(0, "OpenIdle", true);
        }
        // The rewards come out after a fixed time, not at the end of the animation, so a change to
        // the opening's length needs this wait checked too.
        co_await engine::Seconds(0.35);
    } else {
        if (box) box->timeScale = 1;
        co_await engine::Seconds(1.7);
    }

    const float fan = self->OpenRewardAnimation(0.5f, 0.2f);
    if (fan > 0) co_await engine::Seconds(fan);

    if (self->working <= 0) {
        // Nothing to claim: the show ends without waiting for a tap.
        self->isTriggered = true;
    } else {
        if ((tap = self->tapToClaimText.Get())) {
            tap->gameObject()->SetActive(true);
            tap->color.a = 0;
            engine::UiTween::Fade(tap, 1.0f, self->fadeDuration);
        }
        // Enabled after the fan's wait, so a tap cannot claim rewards that are still flying out.
        if ((claim = self->claimButton.Get())) claim->interactable = true;
        co_await engine::Until([self] { return self->isTriggered; });
    }
    if ((claim = self->claimButton.Get())) claim->interactable = false;
    if ((group = self->backgroundCanvasGroup.Get())) engine::UiTween::Fade(group, 0.0f, self->fadeDuration);
    if ((tap = self->tapToClaimText.Get())) engine::UiTween::Fade(tap, 0.0f, self->fadeDuration);
    // The stage stays active after the tap until working reaches zero, and is hidden after that.
    co_await engine::Until([self] { return self->working <= 0; });
    // A changed serial means these objects no longer belong to this run, so it leaves without
    // hiding them or ending the show.
    if (self->serial != serial) co_return;
    if (engine::Image* backdrop = self->backgroundImage.Get()) backdrop->gameObject()->SetActive(false);
    if (engine::GameObject* stage = self->stage.Get()) stage->SetActive(false);
    if ((tap = self->tapToClaimText.Get())) tap->gameObject()->SetActive(false);
    self->EndShow();
}

}  // namespace glasspin
