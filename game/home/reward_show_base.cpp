/*
 * Holds what reward shows share: the slots, the queue of waiting requests, and the routines that
 * present, fly and credit a reward. A request either goes live at once or is recorded and replayed
 * later through the derived class's StartLive. Each live reward raises a counter and lowers it
 * when it is done, and the derived show watches that counter to know when to call EndShow. A
 * serial number, raised per show, lets routines and callbacks of an earlier show notice that they
 * are out of date.
 */
#include "game/home/reward_show_base.hpp"

#include "engine/anim/particle_emitter.hpp"
#include "engine/core/log.hpp"
#include "engine/render/affine2.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/ui_particles.hpp"

namespace glasspin {

std::string_view ToString(RewardKind kind) {
    switch (kind) {
        case RewardKind::Coin: return "Coin";
        case RewardKind::InfiniteLife: return "InfiniteLife";
        case RewardKind::ExtraHole: return "ExtraHole";
        case RewardKind::Hammer: return "Hammer";
        case RewardKind::DoubleToolbox: return "DoubleToolbox";
        case RewardKind::Magnet: return "Magnet";
    }
    return "?";
}

// Leaves out units that are zero: 5400 gives "1h30m", 3605 gives "1h5s", and 0 gives an empty
// string.
std::string RewardShowBase::GetDurationString(int seconds) {
    std::string text;
    if (seconds >= 3600) text += std::to_string(seconds / 3600) + "h";
    const int rest = seconds % 3600;
    if (rest >= 60) text += std::to_string(rest / 60) + "m";
    if (rest % 60 >= 1) text += std::to_string(rest % 60) + "s";
    return text;
}

namespace {

// Indexed by the RewardKind value, so the order must match the enum.
constexpr const char* kSprites[kRewardKindCount] = {"coin",           "heart",
                                                     "booster_extra_hole", "booster_hammer",
                                                     "booster_double_toolbox", "booster_magnet"};

}  // namespace

void RewardShowBase::BuildSlots(engine::GameObject* parent, engine::GameObject* particleLayer,
                                const RewardTargets& targets) {
    using engine::UiFactory;
    constexpr engine::Vector2 kSlot{210, 340};
    for (int k = 0; k < kRewardKindCount; ++k) {
        const auto kind = static_cast<RewardKind>(k);
        engine::RectTransform* slot = UiFactory::CreateRect(parent, "Reward" + std::string(ToString(kind)), kSlot);
        // A soft light behind the icon, so rewards stand out of the dimmed screen.
        engine::Image* glow = UiFactory::CreateImage(slot->gameObject(), "Glow", engine::Color{1.0f, 0.9f, 0.55f, 0.22f},
                                                     {200, 200});
        glow->shape = engine::ImageShape::Ellipse;
        glow->raycastTarget = false;
        engine::Image* icon = UiFactory::CreateSprite(slot->gameObject(), kSprites[k], {180, 180});
        icon->raycastTarget = false;
        icon->gameObject()->name = "Icon";
        engine::Text* label = UiFactory::CreateTitle(slot->gameObject(), "", 64, {210, 76});
        label->rectTransform()->Place(engine::Anchor::Center, {0, -130}, {210, 76});
        label->gameObject()->name = "Amount";
        RewardSlot& s = slots[static_cast<std::size_t>(k)];
        s.slot = engine::HandleOf(slot);
        s.icon = engine::HandleOf(icon->rectTransform());
        s.amountTmp = engine::HandleOf(label);
        // Coins get no slot destination, as their icon does not fly; the particles head for
        // coinDestination instead.
        if (kind == RewardKind::InfiniteLife) s.destination = targets.life;
        else if (kind != RewardKind::Coin) s.destination = targets.booster;
        slot->gameObject()->SetActive(false);
    }
    engine::ParticleEmitter* coins = CreateCoinBurst(particleLayer, "CoinParticles", 10);
    coinDestination = targets.coin;
    const auto self = engine::HandleOf(this);
    // Looks the target up when called, so a counter that moves or disappears is handled. The aim
    // is left of the center by 0.35 of the width, 70 for a width of 200; without a target a fixed
    // point is used.
    coins->SetAttractor([self] {
        engine::RectTransform* r = self ? self->coinDestination.Get() : nullptr;
        return r ? r->CanvasRect().Center() - engine::Vector2{r->CanvasRect().width * 0.35f, 0} : engine::Vector2{540, 80};
    });
    coinParticle = engine::HandleOf(coins);
}

void RewardShowBase::OnClick() { isTriggered = true; }

// Belongs after the set-up has begun, since BeginSetup replaces the live listener. While a queued
// request is being built, the listener is stored with it and leaves the running show's alone.
void RewardShowBase::SetCreditListener(CreditListener l) {
    if (buildingQueued) queued.back().listener = std::move(l);
    else listener = std::move(l);
}

// Returns true when the request is live and false when it was queued. A request also waits when
// nothing is showing but others are queued, which keeps them in order; startingQueued exempts the
// one EndShow has just taken out.
bool RewardShowBase::BeginSetup(Request request) {
    if (!startingQueued && (showing || !queued.empty())) {
        engine::Log::Info("Reward show busy: the new one waits for it");
        queued.push_back(std::move(request));
        buildingQueued = true;
        return false;
    }
    buildingQueued = false;
    placement = request.placement;
    isTriggered = false;
    working = 0;
    amounts = {};
    added = {};
    listener = std::move(request.listener);
    showing = true;
    // From here on, routines and particle callbacks holding the old number no longer credit or
    // count anything.
    ++serial;
    return true;
}

void RewardShowBase::Add(RewardKind kind, int amount, bool skipZero) {
    if (skipZero && amount == 0) return;
    // Recorded only, without starting a routine; kinds added twice are joined when the request is
    // replayed.
    if (buildingQueued) {
        queued.back().rewards.emplace_back(kind, amount);
        return;
    }
    const auto k = static_cast<std::size_t>(kind);
    // Adding 100 and then 50 coins shows 150 and leaves the counter at 1. The routine reads the
    // amount when it credits, so the sum is paid once.
    if (added[k]) {
        // One slot per kind: a second add of it joins the first.
        amounts[k] += amount;
        ShowLabel(kind);
        return;
    }
    added[k] = true;
    amounts[k] = amount;
    // Counted before the routine starts, so that its decrement always has a matching increment.
    ++working;
    StartReward(kind);
}

// Returns true for a live show, which the caller then lays out.
bool RewardShowBase::FinishSetup() {
    if (!buildingQueued) return true;
    buildingQueued = false;
    queued.back().ready = true;
    // The show ahead may have ended while this request was still being built. EndShow passed over
    // it then because it was not ready, so it has to be started here.
    if (!showing && queued.size() == 1) EndShow();
    return false;
}

void RewardShowBase::EndShow() {
    showing = false;
    // A request still being built stays in the queue and is started by FinishSetup.
    if (queued.empty() || !queued.front().ready) return;
    Request next = std::move(queued.front());
    queued.pop_front();
    // Without this flag, BeginSetup could put the request back in the queue behind the others.
    startingQueued = true;
    StartLive(next);
    startingQueued = false;
}

void RewardShowBase::StartReward(RewardKind kind) {
    if (kind == RewardKind::Coin) StartRoutine(CoinRoutine(this, serial));
    else StartRoutine(FlyRoutine(this, serial, kind));
}

// Coins show as "150", infinite life as a duration such as "30m", and boosters as "x2".
void RewardShowBase::ShowLabel(RewardKind kind) {
    engine::Text* label = Slot(kind).amountTmp.Get();
    if (!label) return;
    const int amount = AmountOf(kind);
    if (kind == RewardKind::Coin) label->text = std::to_string(amount);
    else if (kind == RewardKind::InfiniteLife) label->text = GetDurationString(amount);
    else label->text = "x" + std::to_string(amount);
}

void RewardShowBase::Credit(RewardKind kind, int amount) {
    DataManager* data = DataManager::Ins();
    switch (kind) {
        case RewardKind::Coin: data->ChangeCoinAmount(amount, placement, {}); break;
        case RewardKind::InfiniteLife: LifeManager::Ins()->AddUnlimitedTime(amount); break;
        case RewardKind::ExtraHole: data->ChangeExtraHoleAmount(amount, placement); break;
        case RewardKind::Hammer: data->ChangeHammerAmount(amount, placement); break;
        case RewardKind::DoubleToolbox: data->ChangeDoubleToolboxAmount(amount, placement); break;
        case RewardKind::Magnet: data->ChangeMagnetAmount(amount, placement); break;
    }
    // Told last, so the listener runs after the change has been made.
    if (listener) listener(kind, amount);
}

// Converts the target's world position into the space of the icon's parent, where the icon is
// moved. If the target or parent is gone or the matrix has no inverse, the result is (0, 0), which
// is where the icon already rests.
engine::Vector2 RewardShowBase::DestinationInSlot(RewardKind kind) const {
    const RewardSlot& s = slots[static_cast<std::size_t>(kind)];
    const engine::RectTransform* dest = s.destination.Get();
    const engine::RectTransform* icon = s.icon.Get();
    const engine::RectTransform* parent = icon ? icon->ParentRect() : nullptr;
    if (!dest || !parent) return {};
    const engine::Vector2 world = dest->WorldMatrix().Apply({0, 0});
    engine::Affine2 inverse;
    if (!engine::detail::Invert(parent->WorldMatrix(), inverse)) return {};
    return inverse.Apply(world);
}

// Shows the coin slot, waits for the claim, then leaves the rest to the particle emitter. The
// whole amount is credited at the first particle callback, while the slot and the counter wait for
// the last, so the show stays open during the burst.
engine::Routine RewardShowBase::CoinRoutine(RewardShowBase* self, unsigned serial) {
    RewardSlot& s = self->Slot(RewardKind::Coin);
    if (engine::RectTransform* slot = s.slot.Get()) slot->gameObject()->SetActive(true);
    if (engine::Text* label = s.amountTmp.Get()) label->gameObject()->SetActive(true);
    self->ShowLabel(RewardKind::Coin);
    if (engine::RectTransform* icon = s.icon.Get(); icon && self->PopsIconsIn()) {
        icon->transform().SetLocalScale({0, 0, 1});
        engine::Tween::Scale(icon->transform(), 1.0f, self->fadeDuration);
    }
    co_await engine::Until([self] { return self->isTriggered; });
    if (engine::RectTransform* icon = s.icon.Get()) engine::Tween::Scale(icon->transform(), 0.0f, self->fadeDuration);
    if (self->coinWaitsAFrame) co_await engine::NextFrame();

    // The callbacks run after this routine has finished, so they hold a handle and the serial and
    // check both before touching the show.
    const auto handle = engine::HandleOf(self);
    const auto first = [handle, serial] {
        RewardShowBase* show = handle.Get();
        if (!show || show->serial != serial) return;
        show->Credit(RewardKind::Coin, show->AmountOf(RewardKind::Coin));
    };
    const auto last = [handle, serial] {
        RewardShowBase* show = handle.Get();
        if (!show || show->serial != serial) return;
        if (engine::RectTransform* slot = show->Slot(RewardKind::Coin).slot.Get()) slot->gameObject()->SetActive(false);
        --show->working;
    };
    engine::ParticleEmitter* coins = self->coinParticle.Get();
    // Without an emitter the coins are still paid, and the counter still drops, or the show would
    // never end.
    if (!coins) {
        first();
        last();
        co_return;
    }
    const auto icon = s.icon;
    coins->SetOrigin([icon] { return icon ? icon->CanvasRect().Center() : engine::Vector2{}; });
    // Set before Play, so the burst reports to this show and not to the callbacks of the one
    // before.
    coins->onFirstParticle = first;
    coins->onLastParticle = last;
    coins->gameObject()->SetActive(true);
    coins->Play();
}

engine::Routine RewardShowBase::FlyRoutine(RewardShowBase* self, unsigned serial, RewardKind kind) {
    RewardSlot& s = self->Slot(kind);
    if (engine::RectTransform* slot = s.slot.Get()) slot->gameObject()->SetActive(true);
    if (engine::Text* label = s.amountTmp.Get()) label->gameObject()->SetActive(true);
    self->ShowLabel(kind);
    if (engine::RectTransform* icon = s.icon.Get()) {
        // The previous flight left the icon at its destination.
        icon->SetAnchoredPosition({0, 0});
        if (self->PopsIconsIn()) {
            icon->transform().SetLocalScale({0, 0, 1});
            engine::Tween::Scale(icon->transform(), 1.0f, self->fadeDuration);
        }
    }
    co_await engine::Until([self] { return self->isTriggered; });
    if (engine::Text* label = s.amountTmp.Get()) label->gameObject()->SetActive(false);
    if (engine::RectTransform* icon = s.icon.Get()) {
        // An early tap can catch the icon still popping in; that tween would otherwise compete
        // with the shrinking below.
        engine::Tween::Kill(icon->transform());
        // Without a destination the icon just shrinks in place, and the reward is credited all the
        // same.
        if (s.destination)
            engine::UiTween::AnchorPos(icon, self->DestinationInSlot(kind), self->particleFlyDuration)
                .SetEase(engine::Ease::InQuint);
        engine::Tween::Scale(icon->transform(), 0.6f, self->particleFlyDuration);
    }
    // As long as the flight, so the credit falls together with the arrival.
    co_await engine::Seconds(self->particleFlyDuration);
    if (self->serial != serial) co_return;
    if (engine::RectTransform* slot = s.slot.Get()) slot->gameObject()->SetActive(false);
    self->Credit(kind, self->AmountOf(kind));
    // Last, because the show may end once this reaches zero, and by then the slot must be hidden
    // and the reward credited.
    --self->working;
}

}  // namespace glasspin
