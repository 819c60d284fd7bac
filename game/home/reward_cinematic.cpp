/*
 * Builds a full-screen reward show on its own canvas and runs it from dimming to clean-up. A
 * set-up call resets the state and starts a routine that waits for the claim, the add calls start
 * one reward each, and the layout call closes the set-up; they must come in that order. A tap or
 * the timer only sets a flag, which this routine and the rewards' own routines poll. When the
 * count of unfinished rewards is back at zero, the routine hides everything and hands over to the
 * next queued request, which is replayed through the same calls.
 */
#include "game/home/reward_cinematic.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

namespace {
constexpr float kBackdropAlpha = 230.0f / 255.0f;
}

RewardCinematic* RewardCinematic::Build(engine::GameObject* /*parent*/, const RewardTargets& targets) {
    using engine::UiFactory;
    namespace Anchor = engine::Anchor;
    // Above the screens and the popups: rewards granted from a popup show over it.
    engine::Canvas* canvas = UiFactory::CreateCanvas("RewardCinematic", 150);
    engine::GameObject* root = canvas->gameObject();
    auto* show = root->AddComponent<RewardCinematic>();

    engine::Image* backdrop = UiFactory::CreateImage(root, "Backdrop", engine::Color::Hex(0x120F33), {1080, 1920});
    backdrop->rectTransform()->Stretch();
    backdrop->gameObject()->name = "RewardClaim";
    auto* claim = backdrop->gameObject()->AddComponent<engine::Button>();
    // The button fills the screen, so it must not shrink when pressed.
    claim->pressedScale = 1.0f;
    const auto self = engine::HandleOf(show);
    claim->onClick.AddListener([self] {
        if (RewardCinematic* s = self.Get()) s->OnClick();
    });
    show->backgroundImage = engine::HandleOf(backdrop);

    engine::RectTransform* circle = UiFactory::CreateRect(root, "Rewards", {1080, 1200});
    circle->Place(Anchor::Center, {0, 0}, {1080, 1200});
    show->BuildSlots(circle->gameObject(), root, targets);
    // Copies the slots in their own order, which thereby becomes the order of places around the
    // circle.
    for (const RewardSlot& s : show->slots) show->rewardTransforms.push_back(s.slot);

    engine::Text* tap = UiFactory::CreateTitle(root, "Tap to claim", 64, {800, 100});
    tap->rectTransform()->Place(Anchor::Center, {0, -560}, {800, 100});
    tap->gameObject()->name = "TapToClaim";
    show->tapToClaimText = engine::HandleOf(tap);
    tap->gameObject()->SetActive(false);
    backdrop->gameObject()->SetActive(false);
    return show;
}

// When another show is busy, BeginSetup has queued this request and nothing here may touch the
// running show's timer or routine. The chained calls still work, as they then fill the queued
// request.
RewardCinematic& RewardCinematic::SetupCinematic(std::string_view where, bool autoClaim) {
    Request request;
    request.placement = std::string(where);
    request.autoClaim = autoClaim;
    if (!BeginSetup(std::move(request))) return *this;
    autoClaimTimer.Kill();
    if (autoClaim) {
        const auto self = engine::HandleOf(this);
        // Read after BeginSetup has raised it, so a late timer of an earlier show cannot claim
        // this one.
        const unsigned show = serial;
        // Real time: a claim must come even while the game's time stands still.
        autoClaimTimer = engine::Tween::DelayedCall(
            particleFlyDuration,
            [self, show] {
                if (RewardCinematic* s = self.Get(); s && s->serial == show) s->isTriggered = true;
            },
            true);
    }
    StartRoutine(ShowRoutine(this, serial, autoClaim));
    return *this;
}

RewardCinematic& RewardCinematic::AddCoin(int amount) {
    Add(RewardKind::Coin, amount, true);
    return *this;
}
RewardCinematic& RewardCinematic::AddInfiniteLife(int seconds) {
    Add(RewardKind::InfiniteLife, seconds, true);
    return *this;
}
RewardCinematic& RewardCinematic::AddExtraHole(int amount) {
    Add(RewardKind::ExtraHole, amount, true);
    return *this;
}
RewardCinematic& RewardCinematic::AddHammer(int amount) {
    Add(RewardKind::Hammer, amount, true);
    return *this;
}
RewardCinematic& RewardCinematic::AddDoubleToolbox(int amount) {
    Add(RewardKind::DoubleToolbox, amount, true);
    return *this;
}
RewardCinematic& RewardCinematic::AddMagnet(int amount) {
    Add(RewardKind::Magnet, amount, true);
    return *this;
}

// The radius grows with the number of rewards and the places are spread evenly from 90 degrees on.
// With the defaults, 3 of 6 slots give 220 + 2/5 * 160 = 284 at 90, 210 and 330 degrees. Two
// rewards start at 0 degrees instead, so they stand side by side, and a single one takes the
// center.
std::vector<engine::Vector2> RewardCinematic::CirclePositions(int n, int slotCount, float minR, float maxR,
                                                              engine::Vector2 c) {
    std::vector<engine::Vector2> out;
    if (n <= 0) return out;
    if (n == 1) return {c};
    const float r = slotCount > 1 ? minR + static_cast<float>(n - 1) / static_cast<float>(slotCount - 1) * (maxR - minR)
                                  : minR;
    const float start = n == 2 ? 0.0f : 90.0f;
    for (int i = 0; i < n; ++i) {
        const float theta = (start + static_cast<float>(i) * 360.0f / static_cast<float>(n)) * engine::Mathf::Deg2Rad;
        out.push_back({c.x + r * std::cos(theta), c.y + r * std::sin(theta)});
    }
    return out;
}

void RewardCinematic::ArrangeCircle() {
    // False means the request is queued; its layout comes when StartLive runs it.
    if (!FinishSetup()) return;
    std::vector<engine::RectTransform*> active;
    // Only slots active by now get a place, so the adds must come before this call.
    for (const auto& h : rewardTransforms)
        if (engine::RectTransform* rt = h.Get(); rt && rt->gameObject()->ActiveSelf()) active.push_back(rt);
    const auto places = CirclePositions(static_cast<int>(active.size()), static_cast<int>(rewardTransforms.size()),
                                        minRadius, maxRadius, center);
    for (std::size_t i = 0; i < active.size(); ++i) active[i]->SetAnchoredPosition(places[i]);
    // Nothing to claim: the show ends without waiting for a tap.
    if (working <= 0) isTriggered = true;
}

void RewardCinematic::StartLive(const Request& request) {
    SetupCinematic(request.placement, request.autoClaim);
    // Set after the set-up, because BeginSetup overwrites the listener with that of its fresh,
    // empty request.
    listener = request.listener;
    for (const auto& [kind, amount] : request.rewards) Add(kind, amount, true);
    ArrangeCircle();
}

void RewardCinematic::OnDestroy() { autoClaimTimer.Kill(); }

engine::Routine RewardCinematic::ShowRoutine(RewardCinematic* self, unsigned serial, bool autoClaim) {
    engine::Image* backdrop = self->backgroundImage.Get();
    engine::Text* tap = self->tapToClaimText.Get();
    if (backdrop) {
        backdrop->gameObject()->SetActive(true);
        backdrop->color.a = 0;
        engine::UiTween::Fade(backdrop, kBackdropAlpha, self->fadeDuration);
    }
    if (tap) {
        // With the auto claim there is no prompt, but the backdrop's button still works and can
        // claim earlier.
        tap->gameObject()->SetActive(!autoClaim);
        tap->color.a = 0;
        if (!autoClaim) engine::UiTween::Fade(tap, 1.0f, self->fadeDuration);
    }
    co_await engine::Until([self] { return self->isTriggered; });
    if (backdrop) engine::UiTween::Fade(backdrop, 0.0f, self->fadeDuration);
    if (tap) engine::UiTween::Fade(tap, 0.0f, self->fadeDuration);
    // The claim only starts the flights; the show stays open until the last reward has counted
    // itself off.
    co_await engine::Until([self] { return self->working <= 0; });
    if (self->serial != serial) co_return;
    if (backdrop) backdrop->gameObject()->SetActive(false);
    if (tap) tap->gameObject()->SetActive(false);
    // A tap can come before the auto claim's timer has run out.
    self->autoClaimTimer.Kill();
    // Must stay last: it may start the next show at once, which uses the same backdrop and text,
    // and hiding them afterwards would hide that show.
    self->EndShow();
}

}  // namespace glasspin
