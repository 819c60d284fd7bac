/*
 * Draws a milestone bar and plays the count of newly won screws into it. A bar built without an
 * overlay gets no particles and only displays. StartCollect claims the count from SCManager and
 * starts the Collecting routine, which pays rewards still owed, waits for the first flying screw,
 * then animates one step after another and hands each filled milestone to the reward show. Each
 * step is committed to the record only after its animation. A run ends in Finish, by itself or
 * through OnDisable, which releases the input blocker and the count.
 */
#include "game/events/screw_collection/sc_progress.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/particle_emitter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/ui_particles.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/home/reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

GameData& Record() { return DataManager::Ins()->gameData; }

// Calls fn once per frame with a fraction from 0 to 1, and finally once with exactly 1. The end
// value is therefore reached after a long frame too, and at once when duration is 0. fn is taken
// by value so that it lives in the routine's frame across the waits.
template <class Fn>
engine::Routine Animate(float duration, Fn fn) {
    float t = 0;
    while (t < duration) {
        fn(std::clamp(t / duration, 0.0f, 1.0f));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    fn(1.0f);
}

// Coin is only a filler when known comes back false, so callers must test known before they use
// the result.
RewardKind KindOf(SCRewardType type, bool* known) {
    *known = true;
    switch (type) {
        case SCRewardType::Coin: return RewardKind::Coin;
        case SCRewardType::UnlimitedLife: return RewardKind::InfiniteLife;
        case SCRewardType::ExtraHole: return RewardKind::ExtraHole;
        case SCRewardType::Magnet: return RewardKind::Magnet;
        case SCRewardType::Hammer: return RewardKind::Hammer;
        case SCRewardType::DoubleToolbox: return RewardKind::DoubleToolbox;
        case SCRewardType::None: break;
    }
    *known = false;
    return RewardKind::Coin;
}

}  // namespace

const char* SCProgress::RewardSprite(SCRewardType type) {
    switch (type) {
        case SCRewardType::Coin: return "coin";
        case SCRewardType::UnlimitedLife: return "heart";
        case SCRewardType::ExtraHole: return "booster_extra_hole";
        case SCRewardType::Magnet: return "booster_magnet";
        case SCRewardType::Hammer: return "booster_hammer";
        case SCRewardType::DoubleToolbox: return "booster_double_toolbox";
        case SCRewardType::None: break;
    }
    return nullptr;
}

// 5430 seconds gives 1h 30m 30s. Units that are zero are left out, so 45 gives 45s and 0 gives an
// empty string.
std::string SCProgress::FromSecondsToDuratonString(int seconds) {
    std::string out;
    if (seconds >= 3600) out += std::to_string(seconds / 3600) + "h ";
    const int r = seconds % 3600;
    if (r >= 60) out += std::to_string(r / 60) + "m ";
    if (r % 60 > 0) out += std::to_string(r % 60) + "s";
    return out;
}

std::string SCProgress::AmountText(SCRewardType type, int amount) {
    switch (type) {
        case SCRewardType::Coin: return std::to_string(amount);
        case SCRewardType::UnlimitedLife: return FromSecondsToDuratonString(amount);
        case SCRewardType::ExtraHole:
        case SCRewardType::Magnet:
        case SCRewardType::Hammer:
        case SCRewardType::DoubleToolbox: return "x" + std::to_string(amount);
        case SCRewardType::None: break;
    }
    engine::Log::Error("Invalid type");
    return {};
}

SCProgress* SCProgress::Build(engine::GameObject* parent, engine::Vector2 size, engine::GameObject* overlay,
                              RewardCinematic* show) {
    engine::Image* track = UiFactory::CreateImage(parent, "SCProgress", Color::Hex(0x231E5C), size, size.y * 0.5f);
    track->raycastTarget = false;
    auto* bar = track->gameObject()->AddComponent<SCProgress>();
    bar->rewardCinematic = engine::HandleOf(show);
    engine::Image* fill = UiFactory::CreateImage(track->gameObject(), "Fill", Palette::ButtonGreen, size, size.y * 0.5f);
    fill->rectTransform()->Stretch({4, 4}, {-4, -4});
    fill->SetGradient(Palette::Lighter(Palette::ButtonGreen, 0.25f), Palette::ButtonGreen);
    fill->type = engine::ImageType::Filled;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    bar->fillImage = engine::HandleOf(fill);
    engine::Text* text = UiFactory::CreateTitle(track->gameObject(), "", size.y * 0.62f, {size.x - 70, size.y});
    text->rectTransform()->Place(Anchor::Left, {8, 0}, {size.x - 70, size.y});
    text->autoFit = true;
    bar->progressText = engine::HandleOf(text);
    // The milestone's reward sits on the bar's right end.
    const float r = size.y * 1.5f;
    // r is one and a half bar heights, so a 44-high bar gets a 66-wide holder, moved right by 16.5
    // to stand out past the bar's end. The count text is 70 narrower than the bar to leave it
    // room.
    engine::RectTransform* holder = UiFactory::CreateRect(track->gameObject(), "Reward", {r, r});
    holder->Place(Anchor::Right, {r * 0.25f, 0}, {r, r});
    engine::Image* icon = UiFactory::CreateSprite(holder->gameObject(), "coin", {r, r});
    icon->raycastTarget = false;
    engine::Text* amount = UiFactory::CreateTitle(holder->gameObject(), "", r * 0.36f, {r * 1.3f, r * 0.45f});
    // Under the icon, clear of it and of the bar's fill.
    amount->rectTransform()->Place(Anchor::Bottom, {0, -r * 0.45f}, {r * 1.3f, r * 0.45f});
    amount->autoFit = true;
    bar->rewardRt = engine::HandleOf(holder);
    bar->rewardImage = engine::HandleOf(icon);
    bar->rewardAmountText = engine::HandleOf(amount);
    if (overlay) {
        engine::ParticleEmitter* screws = CreateParticleLayer(overlay, "ScrewParticles");
        screws->settings.count = 8;
        screws->settings.rate = 16;
        screws->settings.drawable = "screw";
        screws->settings.sizeMin = 56;
        screws->settings.sizeMax = 72;
        screws->settings.lifetimeMin = 0.8f;
        screws->settings.lifetimeMax = 1.0f;
        screws->settings.attractFraction = 0.55f;
        screws->settings.glow = Color{0.8f, 0.85f, 1.0f, 0.25f};
        const auto target = engine::HandleOf(track->rectTransform());
        screws->SetOrigin([] { return engine::Vector2{540, 960}; });
        screws->SetAttractor([target] { return target ? target->CanvasRect().Center() : engine::Vector2{540, 960}; });
        const auto self = engine::HandleOf(bar);
        screws->onParticleArrived = [self](int arrival) {
            if (SCProgress* b = self.Get(); b && arrival == 0) b->OnFirstParticleFinish();
        };
        bar->screwPi = engine::HandleOf(screws);
    }
    return bar;
}

void SCProgress::Init() {
    const SCRewardConfig* milestone = SCManager::Current();
    if (!milestone) {
        InitComplete();
        return;
    }
    currentRewardConfig = *milestone;
    // Undoes the zero scale that InitComplete or a finished run leaves behind, so the reward shows
    // again in a new week.
    if (engine::RectTransform* r = rewardRt.Get()) r->transform().SetLocalScale({1, 1, 1});
    SetProgress(Record().scScrewCollected);
    SetReward(currentRewardConfig.RewardType, currentRewardConfig.RewardAmount);
}

void SCProgress::InitComplete() {
    if (engine::Text* t = progressText.Get()) t->text = "COMPLETED";
    if (engine::Image* f = fillImage.Get()) f->fillAmount = 1;
    if (engine::RectTransform* r = rewardRt.Get()) r->transform().SetLocalScale({0, 0, 1});
}

void SCProgress::SetProgress(int collected) {
    // Guards the division against a milestone of 0 screws. At 45 of 60 the text reads 45/60 and
    // the fill is 0.75; a count past the goal keeps its number but the fill stops at 1.
    const int need = std::max(currentRewardConfig.ScrewCount, 1);
    if (engine::Text* t = progressText.Get())
        t->text = std::to_string(collected) + "/" + std::to_string(currentRewardConfig.ScrewCount);
    if (engine::Image* f = fillImage.Get())
        f->fillAmount = std::clamp(static_cast<float>(collected) / static_cast<float>(need), 0.0f, 1.0f);
}

void SCProgress::SetReward(SCRewardType type, int amount) {
    const char* sprite = RewardSprite(type);
    if (engine::Image* icon = rewardImage.Get()) {
        icon->gameObject()->SetActive(sprite != nullptr);
        if (sprite) icon->sprite = sprite;
    }
    if (engine::Text* t = rewardAmountText.Get()) t->text = sprite ? AmountText(type, amount) : std::string();
}

void SCProgress::ScaleReward(float scale) {
    if (engine::RectTransform* r = rewardRt.Get()) r->transform().SetLocalScale({scale, scale, 1});
}

void SCProgress::RaiseBlocker() {
    // blocks counts what this bar itself has raised, so Finish can give back exactly that many and
    // leave blockers raised elsewhere alone.
    ++blocks;
    UIManager::Ins()->EnableBlocker();
}

void SCProgress::LowerBlocker() {
    if (blocks <= 0) return;
    // Counted down even when UIManager is already gone, so that the loop in Finish ends during
    // shutdown.
    --blocks;
    if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
}

void SCProgress::Finish() {
    while (blocks > 0) LowerBlocker();
    SCManager::EndCount(this);
    collectComplete = true;
}

// Stopped from outside (hidden, destroyed): the count lets go of the blocker and of the count.
void SCProgress::OnDisable() {
    if (!collectComplete) Finish();
}

void SCProgress::StartCollect() {
    engine::ParticleEmitter* screws = screwPi.Get();
    if (!screws || !collectComplete) return;
    // Claimed before collectComplete is cleared: a refused bar still reports complete, so a caller
    // that waits on it is not held up.
    if (!SCManager::TryBeginCount(this)) return;
    collectComplete = false;
    if (Record().scScrewCollecting > 0) {
        screws->gameObject()->SetActive(true);
        screws->Play();
    }
    StartRoutine(Collecting(this));
}

bool SCProgress::PayOwed(RewardCinematic* show) {
    GameData& d = Record();
    if (!show || d.scRewardOwed.empty()) return false;
    show->SetupCinematic(kPlacement, false);
    // The listener takes nothing from the bar, so it does not depend on the bar still being there.
    // Each credit removes the owed entries of that kind and saves: with two Coin rewards owed, one
    // Coin credit clears both. Until then the entries stay in the record, and a later run pays
    // them.
    show->SetCreditListener([](RewardKind kind, int) {
        if (!DataManager::HasInstance()) return;
        DataManager* data = DataManager::Ins();
        std::erase_if(data->gameData.scRewardOwed, [kind](const SCRewardConfig& r) {
            bool known = false;
            const RewardKind k = KindOf(r.RewardType, &known);
            return known && k == kind;
        });
        data->SaveData();
    });
    for (const SCRewardConfig& reward : d.scRewardOwed) {
        switch (reward.RewardType) {
            case SCRewardType::Coin: show->AddCoin(reward.RewardAmount); break;
            case SCRewardType::UnlimitedLife: show->AddInfiniteLife(reward.RewardAmount); break;
            case SCRewardType::ExtraHole: show->AddExtraHole(reward.RewardAmount); break;
            case SCRewardType::Magnet: show->AddMagnet(reward.RewardAmount); break;
            case SCRewardType::Hammer: show->AddHammer(reward.RewardAmount); break;
            case SCRewardType::DoubleToolbox: show->AddDoubleToolbox(reward.RewardAmount); break;
            default: engine::Log::Error("Invalid type"); break;
        }
    }
    // A reward of no known kind can never be credited: it leaves the list now.
    std::erase_if(d.scRewardOwed, [](const SCRewardConfig& r) {
        bool known = false;
        KindOf(r.RewardType, &known);
        return !known;
    });
    show->ArrangeCircle();
    return true;
}

engine::Routine SCProgress::Collecting(SCProgress* self) {
    // Lambdas in an awaited expression capture plain pointers only: the compiler may destroy
    // that expression's temporaries twice.
    const auto showDone = [self] {
        // A show that is missing or gone counts as done, or the wait would never end.
        const RewardCinematic* show = self->rewardCinematic.Get();
        return !show || show->IsComplete();
    };
    // A milestone taken by a run that ended during its show is paid first.
    if (PayOwed(self->rewardCinematic.Get())) co_await engine::Until(showDone);
    // The blocker goes up before the wait, so input is held while the screws are still flying. The
    // wait is capped by particleWaitLimit, in case no arrival is reported.
    if (Record().scScrewCollecting > 0 && !SCManager::IsComplete()) {
        self->RaiseBlocker();
        float waited = 0;
        while (!self->isFirstParticleFinish && waited < self->particleWaitLimit) {
            co_await engine::NextFrame();
            waited += engine::Time::deltaTime();
        }
    }
    // One pass per milestone. With 5 of 10 collected, 12 waiting and a next milestone of 20, the
    // first pass counts 5 to 10 and takes the milestone, leaving 7; the second counts 0 to 7 and
    // breaks. An exact fill leaves nothing waiting and ends the loop by its condition.
    while (Record().scScrewCollecting > 0 && SCManager::Current()) {
        const SCManager::Step step = SCManager::NextStep();
        self->currentRewardConfig = *SCManager::Current();
        // The first pass may still hold the blocker from the particle wait; later passes raise it
        // anew, because it was lowered before the show.
        if (self->blocks == 0) self->RaiseBlocker();
        // This step is not yet in the record while it plays, so a run stopped here keeps its
        // screws waiting and they are counted again next time. The cast truncates, and step.to is
        // reached on the final call with 1.
        co_await Animate(self->increaseDuration, [self, step](float k) {
            self->SetProgress(step.from + static_cast<int>(static_cast<float>(step.to - step.from) * k));
        });
        self->LowerBlocker();
        if (!step.reward) {
            SCManager::ApplyPartial(step.to);
            break;
        }
        // The milestone is passed and its reward owed, saved, before the show credits it.
        SCManager::TakeMilestone();
        if (PayOwed(self->rewardCinematic.Get())) co_await engine::Until(showDone);
        engine::RectTransform* reward = self->rewardRt.Get();
        if (SCManager::IsComplete()) {
            if (engine::Text* t = self->progressText.Get()) t->text = "COMPLETED";
            if (engine::Image* f = self->fillImage.Get()) f->fillAmount = 1;
            if (reward) co_await Animate(self->rewardScaleDuration, [self](float k) { self->ScaleReward(1 - k); });
            break;
        }
        self->currentRewardConfig = *SCManager::Current();
        // The new goal starts from 0 here, and any surplus is counted in on the next pass. The
        // icon is swapped between shrinking and growing, while its scale is 0, so the change is
        // not seen.
        self->SetProgress(0);
        co_await Animate(self->rewardScaleDuration, [self](float k) { self->ScaleReward(1 - k); });
        self->SetReward(self->currentRewardConfig.RewardType, self->currentRewardConfig.RewardAmount);
        co_await Animate(self->rewardScaleDuration, [self](float k) { self->ScaleReward(k); });
    }
    // Both breaks and the loop's own end come here, so the count is free for the other bar.
    self->Finish();
}

}  // namespace glasspin
