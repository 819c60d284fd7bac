/*
 * Builds the daily bonus popup, runs the claims of its slots and drives the home button that opens
 * it. Build creates the widgets and leaves them hidden; Open checks the config, then fills the
 * slots from the reward table and the saved record. A tapped slot moves the record on first and
 * then calls the popup's ClaimReward, which books the debt, saves and starts ClaimRoutine to play
 * the show. The slots ask CanClaim before acting, so one claim runs at a time. When the popup
 * closes, OnClose tells the button to refresh its dot.
 */
#include "game/home/daily_bonus.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/time_span_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/bonus_rewards.hpp"
#include "game/home/card_pick.hpp"
#include "game/home/form_home.hpp"
#include "game/home/reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

// Gives the live record, so a write through it changes the game state at once. It goes through the
// DataManager instance, which is why code that may run without one tests HasInstance first.
GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
// Deadlines are both set and tested with this one clock, so the two sides of a comparison share a
// base.
engine::DateTime Now() { return GameManager::Ins()->Now(); }

constexpr Color kLocked = Color::Hex(0xC9C4DE);
constexpr Color kClaimedGrey = Color::Hex(0xB3ADCF);

// Any type other than InfiniteLife is owed as coins, None included.
LCRewardType OwedType(DailyBonus2RewardType type) {
    return type == DailyBonus2RewardType::InfiniteLife ? LCRewardType::Life : LCRewardType::Coin;
}

// A grey pill with a text: the locked and claimed looks.
engine::GameObject* Pill(engine::GameObject* parent, const char* name, const std::string& label, Color color,
                         engine::Vector2 size, const char* sprite = nullptr) {
    // The corner radius of half the height gives the round ends.
    engine::Image* pill = UiFactory::CreateImage(parent, name, color, size, size.y / 2);
    pill->raycastTarget = false;
    // With an icon, the label gives up 0.8 of the height in width and shifts right by half of
    // that. For a 330 x 110 pill the space is 88, so the label is 222 wide and sits 44 right of
    // centre.
    const float iconSpace = sprite ? size.y * 0.8f : 0;
    if (sprite) {
        engine::Image* icon = UiFactory::CreateSprite(pill->gameObject(), sprite, {size.y * 0.62f, size.y * 0.62f});
        icon->rectTransform()->Place(Anchor::Left, {size.y * 0.25f, 0}, {size.y * 0.62f, size.y * 0.62f});
        icon->raycastTarget = false;
    }
    // An empty label creates no text at all; the cooldown pill relies on this and adds two texts
    // of its own.
    if (!label.empty()) {
        engine::Text* text = UiFactory::CreateTitle(pill->gameObject(), label, size.y * 0.42f,
                                                    {size.x - iconSpace - 20, size.y * 0.8f});
        text->rectTransform()->Place(Anchor::Center, {iconSpace / 2, 0}, {size.x - iconSpace - 20, size.y * 0.8f});
        text->autoFit = true;
        text->gameObject()->name = "Label";
    }
    return pill->gameObject();
}

}  // namespace

// ---- slots ----

std::string DailyBonus2Reward::AmountLabel(int value, DailyBonus2RewardType type) {
    // For unlimited lives the value is a number of seconds, for coins a plain count, so the type
    // has to travel with the amount.
    if (type == DailyBonus2RewardType::InfiniteLife)
        return TimeSpanExtensions::ToString(engine::TimeSpan::FromSeconds(value), StringFormat::Short, TimeFormat::M);
    return std::to_string(value);
}

// Runs on every Open, before the slot can be claimed: ClaimReward later reads the popup, amount
// and type stored here. The owner is kept as a handle, so a slot that has not been initialised, or
// whose popup is gone, finds null and refuses the claim.
void DailyBonus2Reward::Init(int value, DailyBonus2RewardType type, PopupDailyBonus2* owner) {
    popup = engine::HandleOf(owner);
    amount = value;
    rewardType = type;
    if (engine::Text* t = amountText.Get()) t->text = AmountLabel(value, type);
    if (engine::Image* i = icon.Get()) i->sprite = type == DailyBonus2RewardType::InfiniteLife ? "heart" : "coin";
}

std::string DailyBonus2FreeReward::CooldownText(engine::TimeSpan left) {
    const double s = left.TotalSeconds();
    const TimeFormat format = s >= 3600 ? TimeFormat::HMS : s >= 60 ? TimeFormat::MS : TimeFormat::S;
    return TimeSpanExtensions::ToStringColonFormat(left, format);
}

// Shows one of the three looks and hides the other two. A null target matches none of the objects,
// so it hides them all.
void DailyBonus2FreeReward::SetActive(engine::GameObject* target) {
    for (engine::GameObject* o : {cooldown.Get(), claim.Get(), claimed.Get()})
        if (o) o->SetActive(o == target);
}

// The state, the countdown flag and the visible look have to change together: ClaimReward decides
// by state, while Update does nothing unless isCooldown is set.
void DailyBonus2FreeReward::ShowState(State s) {
    state = s;
    isCooldown = s == State::Cooldown;
    SetActive(s == State::Claim ? claim.Get() : s == State::Cooldown ? cooldown.Get() : claimed.Get());
}

// Writes the clock text straight away, so the pill does not show an old or empty time until the
// next Update.
void DailyBonus2FreeReward::ShowCooldownUntil(engine::DateTime until) {
    nextFreeRewardTime = until;
    ShowState(State::Cooldown);
    if (engine::Text* t = cooldownText.Get()) t->text = CooldownText(until - Now());
}

void DailyBonus2FreeReward::Init(int value, DailyBonus2RewardType type, PopupDailyBonus2* owner) {
    DailyBonus2Reward::Init(value, type, owner);
    GameData& data = gameData();
    // The daily cap is tested before the time, so a used-up day shows the claimed look even while
    // the last deadline is still ahead. A deadline equal to now already counts as reached.
    if (data.db2ClaimFreeCount >= gameConfig().dbConfig.FreeCount) ShowState(State::Claimed);
    else if (!(data.Db2NextFreeRewardTime() > Now())) ShowState(State::Claim);
    else ShowCooldownUntil(data.Db2NextFreeRewardTime());
}

void DailyBonus2FreeReward::Update() {
    // Both managers are checked because the accessors below go through their instances, and this
    // runs every frame.
    if (!isCooldown || !DataManager::HasInstance() || !GameManager::HasInstance()) return;
    const engine::DateTime now = Now();
    // The deadline has passed, so the look changes once; leaving the cooldown state clears
    // isCooldown and ends the polling. The count is read again from the record, which decides
    // between another claim and the end of the day.
    if (nextFreeRewardTime < now) {
        ShowState(gameData().db2ClaimFreeCount >= gameConfig().dbConfig.FreeCount ? State::Claimed : State::Claim);
        return;
    }
    if (engine::Text* t = cooldownText.Get()) t->text = CooldownText(gameData().Db2NextFreeRewardTime() - now);
}

void DailyBonus2FreeReward::OnClickClaim() { ClaimReward(); }

// The checks come before the first write, so a refused tap leaves the record as it was. Once they
// pass, the popup's ClaimReward accepts the claim too, because nothing in between closes the popup
// or sets claiming.
void DailyBonus2FreeReward::ClaimReward() {
    PopupDailyBonus2* p = popup.Get();
    GameData& data = gameData();
    const DailyBonus2Config& config = gameConfig().dbConfig;
    // Only the claim look takes the tap, and only while no claim runs.
    if (!p || !p->CanClaim() || state != State::Claim || data.db2ClaimFreeCount >= config.FreeCount ||
        data.Db2NextFreeRewardTime() > Now())
        return;
    // Taken now: the count, the cooldown and the look, before the show credits anything.
    data.db2ClaimFreeCount = GameData::AddCount(data.db2ClaimFreeCount, 1);
    const engine::DateTime next = Now() + engine::TimeSpan::FromSeconds(config.FreeCooldownSeconds);
    // The count and this deadline are in the record before the popup's ClaimReward saves it, so
    // the save made at the start of the show already has the slot taken.
    data.Db2NextFreeRewardTime(next);
    // With a FreeCount of 3, the first and second claims go to the cooldown and the third goes
    // straight to the claimed look.
    if (data.db2ClaimFreeCount >= config.FreeCount) ShowState(State::Claimed);
    else ShowCooldownUntil(next);
    // The null ad slot makes ClaimRoutine skip NextAdReward, so a free claim leaves the ad ladder
    // alone. The callback holds a handle instead of this, because the slot may be destroyed while
    // the show plays.
    p->ClaimReward(amount, rewardType, nullptr, [self = engine::HandleOf(this)] {
        DailyBonus2FreeReward* s = self.Get();
        if (!s) return;
        GameData& d = gameData();
        const DailyBonus2Config& c = gameConfig().dbConfig;
        // After the last free claim of the day there is no next one to wait for, so the deadline
        // set at the start stays.
        if (d.db2ClaimFreeCount >= c.FreeCount) {
            s->ShowState(State::Claimed);
            return;
        }
        // The hour runs from the end of the claim.
        const engine::DateTime after = Now() + engine::TimeSpan::FromSeconds(c.FreeCooldownSeconds);
        // Replaces the deadline written at the start of the claim. With a cooldown of 3600 s and a
        // show of 5 s, it moves from 3600 to 3605 s after the tap.
        d.Db2NextFreeRewardTime(after);
        s->ShowCooldownUntil(after);
    });
}

// The same one-of-three switch as in the free slot. The indicator is not in the list, so callers
// have to set it separately.
void DailyBonus2AdReward::SetActive(engine::GameObject* target) {
    for (engine::GameObject* o : {freeDisable.Get(), freeEnable.Get(), claimed.Get()})
        if (o) o->SetActive(o == target);
}

void DailyBonus2AdReward::EnableFree() { SetActive(freeEnable.Get()); }
void DailyBonus2AdReward::EnableClaimed() { SetActive(claimed.Get()); }
void DailyBonus2AdReward::SetActiveIndicator(bool on) {
    if (engine::GameObject* i = indicator.Get()) i->SetActive(on);
}

// The index must match exactly, so at most one slot of the ladder can be claimed. With an index of
// 2, slots 0 and 1 are taken and slot 3 is still locked; with an index of 4 no slot matches.
bool DailyBonus2AdReward::IsClaimable() const {
    const PopupDailyBonus2* p = popup.Get();
    return p && p->CanClaim() && gameData().db2ClaimAdIndex == slotIndex;
}

void DailyBonus2AdReward::OnClickClaim() {
    // Tested before the ad is requested, so the player is not made to watch one for a slot that
    // cannot pay.
    if (!IsClaimable()) return;
    AdsManager::Ins()->ShowRewardedAd(kDailyBonusPlacement, kDailyBonusAdButton, [self = engine::HandleOf(this)] {
        if (DailyBonus2AdReward* s = self.Get()) s->OnRewardGranted();
    }, nullptr);
}

// Everything is tested again, since the popup may have closed or the ladder moved on while the ad
// was playing. Such a late grant is logged and changes nothing.
void DailyBonus2AdReward::OnRewardGranted() {
    if (!IsClaimable()) {
        engine::Log::Info("Daily bonus: an ad reward came for a slot that is no longer claimable");
        return;
    }
    ClaimReward();
}

// Repeats the test because it can be called without going through OnClickClaim or OnRewardGranted.
void DailyBonus2AdReward::ClaimReward() {
    PopupDailyBonus2* p = popup.Get();
    if (!IsClaimable() || !p) return;
    // Moving the index on makes IsClaimable false for this slot from here on. It has to happen
    // before the popup's ClaimReward, which saves the record.
    gameData().db2ClaimAdIndex = slotIndex + 1;
    SetActiveIndicator(false);
    EnableClaimed();
    // Passing this slot lets ClaimRoutine open the next one through NextAdReward. The callback
    // runs after that and only sets this slot's own taken look again.
    p->ClaimReward(amount, rewardType, this, [self = engine::HandleOf(this)] {
        if (DailyBonus2AdReward* s = self.Get()) {
            s->SetActiveIndicator(false);
            s->EnableClaimed();
        }
    });
}

// ---- popup ----

std::string PopupDailyBonus2::RefusalOf(const DailyBonus2Config& config) {
    // One entry for the free slot plus one for each ad slot, so 5. Open indexes the table without
    // a bounds check and depends on this test having passed.
    const std::size_t needed = kAdSlots + 1;
    if (config.RewardAmounts.size() < needed)
        return "RewardAmounts has " + std::to_string(config.RewardAmounts.size()) + " entries for " +
               std::to_string(needed) + " slots";
    // Only the entries in use are checked; a longer table is accepted and its tail ignored. The
    // size test above keeps the index in range.
    for (std::size_t i = 0; i < needed; ++i)
        if (config.RewardAmounts[i] <= 0) return "RewardAmounts entry " + std::to_string(i) + " is not above 0";
    // Zero is allowed here and for the cooldown: a FreeCount of 0 shows the free slot as claimed
    // from the start, and a cooldown of 0 sets a deadline that passes at once.
    if (config.FreeCount < 0) return "FreeCount is below 0";
    if (config.FreeCooldownSeconds < 0) return "FreeCooldownSeconds is below 0";
    return {};
}

// Creates the widgets with placeholder icons and empty amounts. Nothing here reads the record or
// the config; that waits until Open calls Init on the slots.
PopupDailyBonus2* PopupDailyBonus2::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupDailyBonus2>(parent, "PopupDailyBonus2");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {900, 1320});
    UiFactory::CreateHeader(panel->gameObject(), "Daily Bonus");
    engine::Button* close = UiFactory::CreateIconButton(panel->gameObject(), "close", {110, 110});
    close->rectTransform()->Place(Anchor::TopRight, {-20, -15}, {110, 110});
    close->gameObject()->name = "DailyBonusClose";
    Bind(close, popup, [](PopupDailyBonus2* p) { p->OnClickClose(); });

    // The free slot: a wide card at the top.
    engine::Image* card = UiFactory::CreateImage(panel->gameObject(), "FreeReward", engine::UiColors::Row, {820, 280}, 30);
    card->rectTransform()->Place(Anchor::Top, {0, -175}, {820, 280});
    auto* free = card->gameObject()->AddComponent<DailyBonus2FreeReward>();
    engine::Text* freeTitle = UiFactory::CreateText(card->gameObject(), "Free gift", 46, engine::UiColors::MutedInk, {300, 60});
    freeTitle->rectTransform()->Place(Anchor::TopLeft, {40, -28}, {300, 60});
    freeTitle->align = engine::TextAlign::Left;
    engine::Image* freeIcon = UiFactory::CreateSprite(card->gameObject(), "coin", {130, 130});
    freeIcon->rectTransform()->Place(Anchor::Left, {40, -25}, {130, 130});
    freeIcon->raycastTarget = false;
    engine::Text* freeAmount = UiFactory::CreateText(card->gameObject(), "", 76, engine::UiColors::Ink, {200, 100});
    freeAmount->rectTransform()->Place(Anchor::Left, {185, -25}, {200, 100});
    freeAmount->align = engine::TextAlign::Left;
    freeAmount->autoFit = true;
    // The slot reaches its widgets through these handles and skips an empty one without a word, so
    // a forgotten assignment shows up as a missing amount or a look that does not switch, not as a
    // crash.
    free->icon = engine::HandleOf(freeIcon);
    free->amountText = engine::HandleOf(freeAmount);
    // The button, the cooldown pill and the claimed pill share this size and place, so a change of
    // state swaps one for another on the same spot.
    constexpr engine::Vector2 kState{360, 130};
    engine::Button* claim = UiFactory::CreateButton(card->gameObject(), "Claim", engine::ButtonLook::Green, kState);
    claim->rectTransform()->Place(Anchor::Right, {-40, 0}, kState);
    claim->gameObject()->name = "FreeClaim";
    Bind(claim, free, [](DailyBonus2FreeReward* f) { f->OnClickClaim(); });
    engine::GameObject* cooldown = Pill(card->gameObject(), "FreeCooldown", "", Palette::ButtonBlue, kState);
    cooldown->GetComponent<engine::RectTransform>()->Place(Anchor::Right, {-40, 0}, kState);
    engine::Text* next = UiFactory::CreateTitle(cooldown, "Next in", 34, {300, 44});
    next->rectTransform()->Place(Anchor::Top, {0, -12}, {300, 44});
    // Stays empty until ShowCooldownUntil or Update writes the time.
    engine::Text* clock = UiFactory::CreateTitle(cooldown, "", 52, {320, 66});
    clock->rectTransform()->Place(Anchor::Bottom, {0, 12}, {320, 66});
    clock->gameObject()->name = "CooldownText";
    engine::GameObject* done = Pill(card->gameObject(), "FreeClaimed", "Back tomorrow", kClaimedGrey, kState);
    done->GetComponent<engine::RectTransform>()->Place(Anchor::Right, {-40, 0}, kState);
    // No look is chosen for the free slot here; its Init picks one through ShowState.
    free->claim = engine::HandleOf(claim->gameObject());
    free->cooldown = engine::HandleOf(cooldown);
    free->claimed = engine::HandleOf(done);
    free->cooldownText = engine::HandleOf(clock);
    popup->freeReward = engine::HandleOf(free);

    engine::Text* more = UiFactory::CreateText(panel->gameObject(), "Watch ads for more, one after another", 44,
                                               engine::UiColors::MutedInk, {820, 60});
    more->rectTransform()->Place(Anchor::Top, {0, -480}, {820, 60});
    more->autoFit = true;

    // The ad slots, two by two, in claim order.
    constexpr engine::Vector2 kSlot{390, 340};
    for (int k = 0; k < kAdSlots; ++k) {
        // Even slots go left and odd ones right. The columns are 410 apart for slots 390 wide,
        // which leaves a gap of 20.
        const float x = k % 2 == 0 ? -205.0f : 205.0f;
        // Slots 0 and 1 form the upper row, 2 and 3 the lower, 365 further down for a height of
        // 340. The grid holds four: a slot with k = 4 would land exactly on slot 2.
        const float y = k < 2 ? -565.0f : -930.0f;
        const std::string name = "AdReward" + std::to_string(k);
        engine::Image* slot = UiFactory::CreateImage(panel->gameObject(), name, engine::UiColors::Row, kSlot, 30);
        slot->rectTransform()->Place(Anchor::Top, {x, y}, kSlot);
        auto* ad = slot->gameObject()->AddComponent<DailyBonus2AdReward>();
        // Has to equal the slot's position in adRewards, because the saved ad index is compared
        // with slotIndex here and with the vector position in Open.
        ad->slotIndex = k;
        // The frame is 12 larger than the slot both ways, so its outline reaches past the edge. It
        // takes no taps, which leaves them to the button.
        engine::Image* frame = UiFactory::CreateImage(slot->gameObject(), "Indicator", Palette::WithAlpha(Palette::Header, 0.12f),
                                                     kSlot + engine::Vector2{12, 12}, 36);
        frame->outlineWidth = 8;
        frame->outlineColor = Palette::Header;
        frame->raycastTarget = false;
        engine::Image* badge = UiFactory::CreateImage(slot->gameObject(), "Number", Palette::Header, {64, 64});
        badge->shape = engine::ImageShape::Ellipse;
        badge->raycastTarget = false;
        badge->rectTransform()->Place(Anchor::TopLeft, {18, -18}, {64, 64});
        UiFactory::CreateTitle(badge->gameObject(), std::to_string(k + 1), 40, {64, 56});
        engine::Image* icon = UiFactory::CreateSprite(slot->gameObject(), "coin", {120, 120});
        icon->rectTransform()->Place(Anchor::Top, {0, -22}, {110, 110});
        icon->raycastTarget = false;
        engine::Text* amount = UiFactory::CreateText(slot->gameObject(), "", 58, engine::UiColors::Ink, {340, 70});
        amount->rectTransform()->Place(Anchor::Top, {0, -132}, {340, 70});
        amount->autoFit = true;
        ad->icon = engine::HandleOf(icon);
        ad->amountText = engine::HandleOf(amount);
        constexpr engine::Vector2 kButton{330, 110};
        engine::GameObject* locked = Pill(slot->gameObject(), "Locked", "Locked", kLocked, kButton, "lock");
        locked->GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 26}, kButton);
        engine::Button* watch = UiFactory::CreateButton(slot->gameObject(), "Claim", engine::ButtonLook::Green, kButton);
        watch->rectTransform()->Place(Anchor::Bottom, {0, 26}, kButton);
        watch->gameObject()->name = "AdClaim" + std::to_string(k);
        // The label moves 30 right of centre and narrows to 230 to make room for the play icon at
        // the left edge.
        if (engine::Text* label = watch->GetComponentInChildren<engine::Text>())
            label->rectTransform()->Place(Anchor::Center, {30, 0}, {230, 90});
        engine::Image* play = UiFactory::CreateSprite(watch->gameObject(), "play", {62, 62});
        play->rectTransform()->Place(Anchor::Left, {26, 4}, {62, 62});
        play->raycastTarget = false;
        Bind(watch, ad, [](DailyBonus2AdReward* a) { a->OnClickClaim(); });
        engine::GameObject* taken = Pill(slot->gameObject(), "Claimed", "Claimed", kClaimedGrey, kButton);
        taken->GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 26}, kButton);
        ad->freeDisable = engine::HandleOf(locked);
        ad->freeEnable = engine::HandleOf(watch->gameObject());
        ad->claimed = engine::HandleOf(taken);
        ad->indicator = engine::HandleOf(frame->gameObject());
        // Locked is only the starting look; Open sets the real one from the saved ad index.
        ad->SetActive(locked);
        ad->SetActiveIndicator(false);
        // Pushed in claim order, which NextAdReward needs to find the following slot at k + 1.
        popup->adRewards.push_back(engine::HandleOf(ad));
    }
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupDailyBonus2::Open(const std::any& args) {
    // Runs before the config check, because Close returns at once on a popup that is not open and
    // the refusal below would then not close it.
    PopupBase::Open(args);
    // The pointer form of any_cast gives null for empty or differently typed args instead of
    // throwing. A handle whose show is gone also falls back to the home show.
    if (const auto* show = std::any_cast<engine::Handle<RewardCinematic>>(&args); show && *show) rewardCinematic = *show;
    else rewardCinematic = engine::HandleOf(BonusRewards::HomeShow());
    const std::string refusal = RefusalOf(gameConfig().dbConfig);
    if (!refusal.empty()) {
        engine::Log::Error("Daily bonus refused: " + refusal);
        // The popup is closed again before OpenPopup returns, which is why OpenDailyBonus checks
        // IsOpen afterwards.
        Close();
        return;
    }
    const std::vector<int>& amounts = gameConfig().dbConfig.RewardAmounts;
    if (DailyBonus2FreeReward* free = freeReward.Get()) free->Init(amounts[0], DailyBonus2RewardType::Coin, this);
    const int a = gameData().db2ClaimAdIndex;
    for (int k = 0; k < static_cast<int>(adRewards.size()); ++k) {
        DailyBonus2AdReward* ad = adRewards[static_cast<std::size_t>(k)].Get();
        if (!ad) continue;
        // Entry 0 belongs to the free slot, so ad slot k reads entry k + 1. Slot 2 is the one that
        // pays unlimited lives, which makes entry 3 a number of seconds while the others are
        // coins.
        ad->Init(amounts[static_cast<std::size_t>(k + 1)],
                 k == 2 ? DailyBonus2RewardType::InfiniteLife : DailyBonus2RewardType::Coin, this);
        // With a saved index of 1, slot 0 shows as claimed, slot 1 gets the button and the frame,
        // and slots 2 and 3 are locked. An index of 4 shows all four as claimed.
        if (k < a) {
            ad->EnableClaimed();
            ad->SetActiveIndicator(false);
        } else if (k == a) {
            ad->EnableFree();
            ad->SetActiveIndicator(true);
        } else {
            ad->SetActive(ad->freeDisable.Get());
            ad->SetActiveIndicator(false);
        }
    }
}

// The test for an open popup keeps OnClose from firing twice for one opening. The listeners are
// cleared after the call because OpenDailyBonus adds a new one each time and they would pile up.
void PopupDailyBonus2::Close() {
    if (!IsOpen()) return;
    OnClose.Invoke();
    OnClose.Clear();
    PopupBase::Close();
}

void PopupDailyBonus2::OnClickClose() {
    // The close button is refused during a claim, since ClaimRoutine still has to open the next
    // slot and bring the content back.
    if (claiming) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    Close();
}

bool PopupDailyBonus2::ClaimReward(int value, DailyBonus2RewardType type, DailyBonus2AdReward* adReward,
                                   std::function<void()> onClaimed) {
    if (!CanClaim()) return false;
    // Set before the routine starts, so CanClaim is already false for a second tap in the same
    // frame.
    claiming = true;
    // The debt is booked before the save, so the same save holds both the taken slot and the
    // reward still to be paid.
    BonusRewards::Owe(kDailyBonusPlacement, OwedType(type), value);
    DataManager::Ins()->SaveData();
    // The routine lives over many frames, so it gets the ad slot as a handle that can be tested
    // after each wait, not as a raw pointer.
    StartRoutine(ClaimRoutine(this, value, type, engine::HandleOf(adReward), std::move(onClaimed)));
    return true;
}

// The parameters are taken by value because a coroutine keeps its own copies across waits; a
// reference to onClaimed would dangle once ClaimReward has returned.
engine::Routine PopupDailyBonus2::ClaimRoutine(PopupDailyBonus2* self, int value, DailyBonus2RewardType type,
                                               engine::Handle<DailyBonus2AdReward> adReward,
                                               std::function<void()> onClaimed) {
    // Hiding takes half the duration, 0.25 s of the default 0.5, while the return below takes the
    // full time.
    const float half = self->animationDuration / 2;
    engine::UiTween::Fade(self->Dimmer(), 0.0f, half);
    engine::Tween::Scale(self->Content()->transform(), 0.0f, half);
    co_await engine::Seconds(half);
    // A dimmer that has faded out would still catch taps, so this is switched off for the time of
    // the show and on again after it.
    self->Dimmer()->raycastTarget = false;
    // Uses the same placement, type and amount that ClaimReward passed to Owe; a change to one
    // call has to be made in the other.
    BonusRewards::Present(self->rewardCinematic.Get(), kDailyBonusPlacement, OwedType(type), value);
    co_await engine::Until([self] {
        // The handle is looked up on each check. A show that has been destroyed counts as
        // finished, otherwise the popup would stay hidden and claiming would stay true.
        RewardCinematic* show = self->rewardCinematic.Get();
        return !show || show->IsComplete();
    });
    // The slots change while the content is still scaled to nothing, so the player sees the new
    // state when the popup returns. For the free slot the handle is empty and this step is
    // skipped.
    if (DailyBonus2AdReward* ad = adReward.Get()) self->NextAdReward(ad);
    if (onClaimed) onClaimed();
    self->Dimmer()->raycastTarget = true;
    engine::UiTween::Fade(self->Dimmer(), kBackdropAlpha, self->animationDuration);
    engine::Tween::Scale(self->Content()->transform(), 1.0f, self->animationDuration);
    // Cleared without waiting for the tweens above, so a slot can be claimed while the popup is
    // still growing back.
    self->claiming = false;
}

// Finds the slot by its place in adRewards and unlocks the one after it. A slot that is not in the
// list changes nothing, and the last slot has no follower to unlock.
void PopupDailyBonus2::NextAdReward(DailyBonus2AdReward* adReward) {
    int k = -1;
    for (std::size_t i = 0; i < adRewards.size(); ++i)
        if (adRewards[i].Get() == adReward) k = static_cast<int>(i);
    if (k < 0) return;
    if (k + 1 < static_cast<int>(adRewards.size()))
        if (DailyBonus2AdReward* next = adRewards[static_cast<std::size_t>(k + 1)].Get()) {
            next->SetActiveIndicator(true);
            next->EnableFree();
        }
    // The slot's own ClaimReward has already moved the index on, so this normally changes nothing;
    // max keeps it from going back. After slot 1 the index is 2 and k + 1 is 2 as well.
    gameData().db2ClaimAdIndex = std::max(gameData().db2ClaimAdIndex, k + 1);
}

// ---- button ----

bool ButtonDailyBonus::HasNotification(GameData& data, const GameConfig& config, engine::DateTime now) {
    // The cap hides the dot even when the last deadline has passed.
    return data.db2ClaimFreeCount < config.dbConfig.FreeCount && data.Db2NextFreeRewardTime() < now;
}

void ButtonDailyBonus::Initialize() {
    const GameData& data = gameData();
    const int enable = gameConfig().dbConfig.EnableLevel;
    // The level index counts from 0 and EnableLevel from 1. With an EnableLevel of 5 the button is
    // hidden up to index 3 and appears at 4, and the hand can show at index 4 alone.
    if (data.levelIndex < enable - 1) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::GameObject* hand = tutorialHand.Get()) hand->SetActive(data.isFirstTimeOpenDB && data.levelIndex + 1 == enable);
    UpdateNotification();
}

void ButtonDailyBonus::UpdateNotification() {
    // Also called as a close listener, so it checks that both managers still exist before it uses
    // the accessors.
    if (!DataManager::HasInstance() || !GameManager::HasInstance()) return;
    if (engine::GameObject* dot = notification.Get()) dot->SetActive(HasNotification(gameData(), gameConfig(), Now()));
}

void ButtonDailyBonus::OnClick() {
    GameData& data = gameData();
    if (engine::GameObject* hand = tutorialHand.Get()) hand->SetActive(false);
    if (PopupDailyBonus::IsAvailableToday(data, gameConfig())) {
        // The card pick shows its own tutorial on the very first open, and clears the flag.
        PopupDailyBonus::OpenFromHome();
        // The popup is not opened here: the routine waits until the card pick has closed, so the
        // two do not overlap.
        StartRoutine(AfterCardPick(this));
        return;
    }
    data.isFirstTimeOpenDB = false;
    OpenDailyBonus();
}

void ButtonDailyBonus::OpenDailyBonus() {
    const engine::Handle<RewardCinematic> show = engine::HandleOf(BonusRewards::HomeShow());
    auto* popup = UIManager::Ins()->OpenPopup<PopupDailyBonus2>(PopupId::DailyBonus2, std::any(show));
    // Open may have refused the config and closed the popup already. A listener added then would
    // miss that close and stay until a later one.
    if (popup && popup->IsOpen())
        popup->OnClose.Add([self = engine::HandleOf(this)] {
            if (ButtonDailyBonus* b = self.Get()) b->OnPopupClose();
        });
}

engine::Routine ButtonDailyBonus::AfterCardPick(ButtonDailyBonus* self) {
    // Waits out the frame of the tap before the first test. If the card pick did not open, the
    // test passes right away and the daily bonus follows without it.
    co_await engine::NextFrame();
    co_await engine::Until([] { return !UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus); });
    self->OpenDailyBonus();
}

}  // namespace glasspin
