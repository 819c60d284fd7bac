/*
 * Lays out the card-pick popup and runs one round of it. Open resets the cards and deals a
 * shuffled list of hidden kinds holding today's gift three times; a tap goes from the card to
 * OnItemClicked, which gives it the next kind of that list. The third gift marks the day as picked
 * and saves the reward as owed before AssembleAnimation and then CollectAnimation play.
 * ClaimReward credits it, at most once per opening. openedItems and openedTypes run in parallel
 * and must grow together.
 */
#include "game/home/card_pick.hpp"

#include <algorithm>

#include "engine/anim/particle_emitter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/collection_extensions.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/ui_particles.hpp"
#include "game/home/bonus_rewards.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

GameData& gameData() { return DataManager::Ins()->gameData; }

// Card size and the distance between card centres: columns 265 apart leave a gap of 25 between
// cards 240 wide, rows 330 apart leave 30 between cards 300 high.
constexpr engine::Vector2 kCard{240, 300};
constexpr float kColumn = 265;
constexpr float kRow = 330;
// The last coin's arrival ends the show; this long after the collection starts it ends anyway.
constexpr double kCollectTimeout = 6.0;

// A range test that leans on the enum's order. A reward kind declared outside Coin to Magnet would
// count as no reward and be replaced by Coin.
bool IsReward(DailyBonusType t) { return t >= DailyBonusType::Coin && t <= DailyBonusType::Magnet; }

// Used for the card pictures and for the icon of today's gift, so the two always match.
const char* SpriteOf(DailyBonusType t) {
    switch (t) {
        case DailyBonusType::Coin: return "coin";
        case DailyBonusType::ExtraHole: return "booster_extra_hole";
        case DailyBonusType::DualBox: return "booster_double_toolbox";
        case DailyBonusType::Hammer: return "booster_hammer";
        case DailyBonusType::Magnet: return "booster_magnet";
        default: return "gift";
    }
}

// A line above the cards: its text and the day's kind beside it.
engine::GameObject* HintLine(engine::GameObject* panel, const char* name, const std::string& text, bool wrap,
                             std::vector<engine::Handle<engine::Image>>& icons) {
    engine::RectTransform* line = UiFactory::CreateRect(panel, name, {820, 130});
    line->Place(Anchor::Top, {0, -165}, {820, 130});
    engine::Text* label = UiFactory::CreateText(line->gameObject(), text, 46, engine::UiColors::Ink, {660, 130});
    label->rectTransform()->Place(Anchor::Left, {10, 0}, {660, 130});
    label->align = engine::TextAlign::Left;
    label->wrap = wrap;
    label->autoFit = true;
    engine::Image* well = UiFactory::CreateImage(line->gameObject(), "TodayWell", engine::UiColors::Row, {130, 130}, 30);
    well->rectTransform()->Place(Anchor::Right, {-10, 0}, {130, 130});
    well->raycastTarget = false;
    // The coin is a placeholder; Open sets the sprite of the day's kind.
    engine::Image* icon = UiFactory::CreateSprite(well->gameObject(), "coin", {100, 100});
    icon->raycastTarget = false;
    // Both hint lines add their icon to the same list, which lets Open update them in one loop
    // whichever line is showing.
    icons.push_back(engine::HandleOf(icon));
    return line->gameObject();
}

}  // namespace

// ---- pictures ----

const DailyBonusItemDataContainer& DailyBonusItemDataContainer::Default() {
    // Built on the first call and shared from then on.
    static const DailyBonusItemDataContainer container = [] {
        DailyBonusItemDataContainer c;
        for (DailyBonusType t : {DailyBonusType::Coin, DailyBonusType::ExtraHole, DailyBonusType::DualBox,
                                 DailyBonusType::Hammer, DailyBonusType::Magnet})
            c.dataByType.Set(t, {SpriteOf(t), t == DailyBonusType::Coin ? engine::Vector2{150, 150} : engine::Vector2{160, 160}});
        return c;
    }();
    return container;
}

// Null, with a logged error, for a kind that has no picture, so the caller has to check. The
// pointer leads into the container and lives no longer than it.
const DailyBonusItemData* DailyBonusItemDataContainer::Get(DailyBonusType type) const {
    const DailyBonusItemData* data = dataByType.Find(type);
    if (!data) engine::Log::Error("Get data failed");
    return data;
}

// ---- ring ----

void DailyBonusCircle::CircleAnimation(float duration) {
    engine::Image* i = image.Get();
    if (!i) return;
    // The ring starts empty each time, so a repeated call draws it from the beginning.
    i->fillAmount = 0;
    engine::UiTween::FillAmount(i, 1.0f, duration);
}

// ---- card ----

void DailyBonusItem::OnTap() {
    PopupDailyBonus* popup = popupDailyBonus.Get();
    // A card turns once per opening: isClicked stays set until ResetCards. Taps are also ignored
    // while the popup is not open or the gifts are being collected.
    if (isClicked || !popup || !popup->IsOpen() || popup->IsCollecting()) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    isClicked = true;
    popup->OnItemClicked(this);
}

// Shows the kind chosen by the popup; the card itself doesn't know it before this call.
void DailyBonusItem::Open(DailyBonusType type) {
    openedType = type;
    if (const DailyBonusItemData* data = dataContainer ? dataContainer->Get(type) : nullptr) {
        engine::Image* picture = UiFactory::CreateSprite(gameObject(), data->rewardPrefab, data->size);
        picture->raycastTarget = false;
        picture->gameObject()->name = "Reward";
        // First sibling means drawn first, so the picture lies under the cover and appears as the
        // cover goes away.
        picture->transform().SetAsFirstSibling();
        reward = engine::HandleOf(picture);
    }
    if (engine::GameObject* pin = pinObject.Get()) pin->SetActive(false);
    // The tweens and the completion flag belong to the routine, which ResetCards can stop.
    StartRoutine(OpenRoutine(this));
}

// Removes the cover in one of two ways picked at random, then reports the card as open.
engine::Routine DailyBonusItem::OpenRoutine(DailyBonusItem* self) {
    if (engine::RectTransform* back = self->cover.Get()) {
        // "01" turns the back over; "02" lifts it off with a twist.
        if (engine::Random::Shared().Range(1, 3) == 1) {
            engine::Tween::ScaleX(back->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InQuad);
        } else {
            engine::UiTween::AnchorPosY(back, 70.0f, 0.45f);
            engine::Tween::LocalRotate(back->transform(), {0, 0, 14}, 0.45f);
            if (auto* group = back->GetComponent<engine::CanvasGroup>()) engine::UiTween::Fade(group, 0.0f, 0.45f);
        }
    }
    // The wait has to last as long as the slower cover movement, 0.45 seconds, or the cover would
    // vanish halfway.
    co_await engine::Seconds(kOpenSeconds);
    // AssembleAnimation waits for this flag on every opened card.
    self->isOpenAnimationComplete = true;
    if (engine::RectTransform* back = self->cover.Get()) back->gameObject()->SetActive(false);
}

void DailyBonusItem::ShinyAnimation(float duration) {
    engine::Image* picture = reward.Get();
    if (!picture) return;
    // One pulse in two equal halves: a duration of 0.5 grows the picture to 1.25 in 0.25 seconds
    // and brings it back in another 0.25.
    engine::Tween::Sequence()
        .Append(engine::Tween::Scale(picture->transform(), 1.25f, duration / 2))
        .Append(engine::Tween::Scale(picture->transform(), 1.0f, duration / 2))
        .SetTarget(picture);
}

// ---- popup ----

int PopupDailyBonus::AmountOf(DailyBonusType type) { return type == DailyBonusType::Coin ? 20 : 1; }

// Translates the card's kind into the type that the owed list stores; DualBox becomes
// DoubleToolbox. None is what ClaimReward refuses.
LCRewardType PopupDailyBonus::RewardTypeOf(DailyBonusType type) {
    switch (type) {
        case DailyBonusType::Coin: return LCRewardType::Coin;
        case DailyBonusType::ExtraHole: return LCRewardType::ExtraHole;
        case DailyBonusType::DualBox: return LCRewardType::DoubleToolbox;
        case DailyBonusType::Hammer: return LCRewardType::Hammer;
        case DailyBonusType::Magnet: return LCRewardType::Magnet;
        default: return LCRewardType::None;
    }
}

bool PopupDailyBonus::IsAvailableToday(const GameData& data, const GameConfig& config) {
    // cardPickDay holds the daysPlayedAmount of the last successful pick, so equal values mean
    // today's is done. An EnableLevel of 5 admits levelIndex 4 and above.
    return data.levelIndex >= config.dbConfig.EnableLevel - 1 && data.cardPickDay != data.daysPlayedAmount;
}

void PopupDailyBonus::OpenFromHome() {
    // Collects the places the reward flies to. Either may be absent from the scene; its handle
    // then stays empty and the animation uses a fixed point.
    DailyBonusOpenArgs open;
    engine::Engine& world = engine::Engine::Current();
    if (auto* coins = world.FindObjectOfType<CoinDisplay>())
        open.coinIcon = engine::HandleOf(coins->GetComponent<engine::RectTransform>());
    if (engine::GameObject* play = world.Find("ButtonPlay"))
        open.playButton = engine::HandleOf(play->GetComponent<engine::RectTransform>());
    UIManager::Ins()->OpenPopup(PopupId::DailyBonus, std::any(open));
}

// Builds the hidden list: today's kind exactly three times, the other four at most twice each, so
// no other kind can be mistaken for the win.
std::vector<DailyBonusType> PopupDailyBonus::TypesToOpen(DailyBonusType today) {
    if (!IsReward(today)) today = DailyBonusType::Coin;
    std::vector<DailyBonusType> pool;
    for (DailyBonusType t : {DailyBonusType::Coin, DailyBonusType::ExtraHole, DailyBonusType::DualBox,
                             DailyBonusType::Hammer, DailyBonusType::Magnet})
        if (t != today) pool.push_back(t);
    std::vector<DailyBonusType> order(3, today);
    // Four other kinds give 2 * min(3, 4) = 6 draws, and 3 + 6 makes a list of 9. Four kinds shown
    // twice could fill 8 places, so the pool can't run dry within 6 draws.
    const int draws = 2 * std::min(static_cast<int>(pool.size()) - 1, 4);
    engine::Random& random = engine::Random::Shared();
    for (int i = 0; i < draws && !pool.empty(); ++i) {
        const int at = random.Range(0, static_cast<int>(pool.size()));
        // Copied out before the erase below, which would otherwise leave nothing valid at this
        // index.
        const DailyBonusType t = pool[static_cast<std::size_t>(at)];
        // A kind drawn for the second time leaves the pool: no other kind shows three times.
        if (std::find(order.begin(), order.end(), t) != order.end()) pool.erase(pool.begin() + at);
        order.push_back(t);
    }
    // Needed because the three gifts stand at the front of the list until now, and taps take the
    // kinds in list order.
    CollectionExtensions::Shuffle(order);
    return order;
}

void PopupDailyBonus::GenerateTypesToOpenList() {
    // The day's kind comes from the configuration by number of days played. Anything that is no
    // reward is logged and becomes Coin, so todayType is always a kind that can be paid.
    const DailyBonusType day = GameManager::Ins()->Config().GetTodayBonusType(gameData().daysPlayedAmount);
    todayType = day;
    if (!IsReward(todayType)) {
        engine::Log::Error("Invalid type");
        todayType = DailyBonusType::Coin;
    }
    typesToOpen = TypesToOpen(todayType);
}

// Creates the whole popup once and leaves it inactive. Everything that depends on the day, such as
// the icons and the hidden kinds, is filled in by Open.
PopupDailyBonus* PopupDailyBonus::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupDailyBonus>(parent, "PopupDailyBonus");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {900, 1440});
    UiFactory::CreateHeader(panel->gameObject(), "Lucky Cards");
    popup->mainObject = engine::HandleOf(
        HintLine(panel->gameObject(), "Main", "Find 3 cards of today's gift to win it", false, popup->todayIcons));
    popup->tutorialObject = engine::HandleOf(HintLine(
        panel->gameObject(), "Tutorial", "Tap a card to turn it over. Find three of today's gift!", true, popup->todayIcons));

    // Behind the cards: the glow of the collection, shown once the three are found.
    engine::RectTransform* collect = UiFactory::CreateRect(panel->gameObject(), "Collect", {900, 1440});
    collect->Stretch();
    auto* group = collect->gameObject()->AddComponent<engine::CanvasGroup>();
    // The layer stretches over the whole panel, so it must let taps through to what lies beneath.
    group->blocksRaycasts = false;
    engine::Image* glow = UiFactory::CreateImage(collect->gameObject(), "Glow", Color{1.0f, 0.85f, 0.35f, 0.35f}, {720, 720});
    glow->shape = engine::ImageShape::Ellipse;
    glow->raycastTarget = false;
    glow->rectTransform()->Place(Anchor::Top, {0, -460}, {720, 720});
    engine::Text* won = UiFactory::CreateText(collect->gameObject(), "You found them!", 64, Palette::Header, {800, 100});
    won->rectTransform()->Place(Anchor::Bottom, {0, 60}, {800, 100});
    popup->collectObject = engine::HandleOf(collect->gameObject());
    popup->collectGroup = engine::HandleOf(group);

    engine::RectTransform* grid = UiFactory::CreateRect(panel->gameObject(), "Cards", {800, 1000});
    grid->Place(Anchor::Top, {0, -320}, {800, 1000});
    popup->iconHolder = engine::HandleOf(grid);
    // Made before the cards, so the rings are drawn behind them. The holder covers the whole grid,
    // which lets AssembleAnimation copy a card's position to a ring unchanged.
    engine::RectTransform* rings = UiFactory::CreateRect(grid->gameObject(), "Rings", {800, 1000});
    rings->Stretch();
    for (int k = 0; k < 3; ++k) {
        engine::Image* ring = UiFactory::CreateImage(rings->gameObject(), "Ring" + std::to_string(k), Palette::ScrewYellow, {310, 310});
        ring->shape = engine::ImageShape::Ellipse;
        ring->raycastTarget = false;
        // A radial fill from 0 to 1 draws the ring round the card; at 0 nothing of it shows.
        ring->type = engine::ImageType::Filled;
        ring->fillMethod = engine::FillMethod::Radial360;
        ring->fillAmount = 0;
        auto* circle = ring->gameObject()->AddComponent<DailyBonusCircle>();
        circle->myTransform = engine::HandleOf(ring->rectTransform());
        circle->image = engine::HandleOf(ring);
        popup->circles.push_back(engine::HandleOf(circle));
    }
    for (int i = 0; i < kCards; ++i) {
        // Columns run left to right and rows top to bottom around the grid's centre: card 0 is at
        // (-265, 330), card 4 at (0, 0) and card 5 at (265, 0). ResetCards repeats this formula,
        // so the two must change together.
        const engine::Vector2 at{kColumn * static_cast<float>(i % 3 - 1), kRow * static_cast<float>(1 - i / 3)};
        engine::Image* card = UiFactory::CreateImage(grid->gameObject(), "Card" + std::to_string(i), Color::White(), kCard, 28);
        card->outlineWidth = 5;
        card->outlineColor = engine::UiColors::FieldEdge;
        card->SetShadow(engine::Shadow{{0, 6}, 12, 0, Palette::Shadow});
        card->rectTransform()->Place(Anchor::Center, at, kCard);
        // CollectAnimation fades the whole card through this group.
        card->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* item = card->gameObject()->AddComponent<DailyBonusItem>();
        item->myTransform = engine::HandleOf(card->rectTransform());
        engine::Image* back = UiFactory::CreateImage(card->gameObject(), "Cover", Palette::ScrewPurple, kCard, 28);
        back->SetGradient(Palette::Lighter(Palette::ScrewPurple, 0.25f), Palette::Darker(Palette::ScrewPurple, 0.1f));
        back->outlineWidth = 6;
        back->outlineColor = Color::White();
        back->raycastTarget = false;
        // The cover has its own group so that OpenRoutine can fade it alone. It blocks no
        // raycasts, leaving the tap to the card's button below.
        back->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
        engine::Image* star = UiFactory::CreateSprite(back->gameObject(), "star", {120, 120});
        star->raycastTarget = false;
        item->cover = engine::HandleOf(back->rectTransform());
        engine::Image* pin = UiFactory::CreateImage(card->gameObject(), "Pin", Palette::Header, {44, 44});
        pin->shape = engine::ImageShape::Ellipse;
        pin->outlineWidth = 5;
        pin->outlineColor = Color::White();
        pin->raycastTarget = false;
        pin->rectTransform()->Place(Anchor::Top, {0, -18}, {44, 44});
        item->pinObject = engine::HandleOf(pin->gameObject());
        auto* button = card->gameObject()->AddComponent<engine::Button>();
        // Captures a handle and not the bare pointer, so a click after the card is gone does
        // nothing.
        button->onClick.AddListener([h = engine::HandleOf(item)] {
            if (DailyBonusItem* it = h.Get()) it->OnTap();
        });
        item->OnInit(popup);
        // A bare pointer into the popup: the container must outlive the cards, which are the
        // popup's own children.
        item->dataContainer = &popup->dataContainer;
        popup->items.push_back(engine::HandleOf(item));
    }

    engine::ParticleEmitter* coins = CreateCoinBurst(popup->gameObject(), "CoinParticles", 10);
    const auto self = engine::HandleOf(popup);
    // Asked for as a function, so the burst follows the grid's current place and not the one at
    // build time.
    coins->SetOrigin([self] {
        engine::RectTransform* r = self ? self->iconHolder.Get() : nullptr;
        return r ? r->CanvasRect().Center() : engine::Vector2{540, 960};
    });
    // Aims left of the coin display's middle by 35% of its width: a display 200 wide is hit 70
    // left of centre. Without a display the coins go to a fixed point.
    coins->SetAttractor([self] {
        engine::RectTransform* r = self ? self->args.coinIcon.Get() : nullptr;
        return r ? r->CanvasRect().Center() - engine::Vector2{r->CanvasRect().width * 0.35f, 0} : engine::Vector2{200, 80};
    });
    popup->coinParticle = engine::HandleOf(coins);
    popup->gameObject()->SetActive(false);
    return popup;
}

// Brings each card back to its unopened state, whatever the last round left: turned, faded, moved
// to the middle or shrunk.
void PopupDailyBonus::ResetCards() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        DailyBonusItem* item = items[i].Get();
        if (!item) continue;
        // Stopped before the flags are cleared; a leftover OpenRoutine would otherwise mark the
        // fresh card as open and hide its cover.
        item->StopAllRoutines();
        item->isClicked = false;
        item->isOpenAnimationComplete = false;
        item->openedType = DailyBonusType::None;
        if (engine::Image* old = item->reward.Get()) engine::Object::Destroy(old->gameObject());
        item->reward = {};
        if (engine::GameObject* pin = item->pinObject.Get()) pin->SetActive(true);
        if (engine::RectTransform* back = item->cover.Get()) {
            // Ended before the pose is written, since a tween still running on the transform would
            // overwrite it.
            engine::Tween::Kill(back->transform());
            back->gameObject()->SetActive(true);
            back->transform().SetLocalScale({1, 1, 1});
            back->transform().SetLocalEulerAngles({0, 0, 0});
            back->SetAnchoredPosition({0, 0});
            if (auto* g = back->GetComponent<engine::CanvasGroup>()) g->alpha = 1;
        }
        if (engine::RectTransform* r = item->myTransform.Get()) {
            engine::Tween::Kill(r->transform());
            r->SetAnchoredPosition({kColumn * static_cast<float>(static_cast<int>(i) % 3 - 1),
                                    kRow * static_cast<float>(1 - static_cast<int>(i) / 3)});
            r->transform().SetLocalScale({1, 1, 1});
            // Done for the cards in index order, which restores the drawing order that
            // AssembleAnimation changed by lifting the three gifts.
            r->transform().SetAsLastSibling();
            if (auto* g = r->GetComponent<engine::CanvasGroup>()) g->alpha = 1;
        }
    }
    for (const auto& c : circles)
        if (DailyBonusCircle* circle = c.Get())
            if (engine::Image* i = circle->image.Get()) i->fillAmount = 0;
}

// Starts a fresh round: routines stop first, then the flags and lists are cleared, the cards reset
// and new kinds dealt.
void PopupDailyBonus::Open(const std::any& openArgs) {
    PopupBase::Open(openArgs);
    // Arguments of another type are ignored and the earlier ones kept.
    if (const auto* a = std::any_cast<DailyBonusOpenArgs>(&openArgs)) args = *a;
    // The tutorial line replaces the usual one until the first reward is credited, when
    // ClaimReward clears this flag.
    const bool tutorial = gameData().isFirstTimeOpenDB;
    if (engine::GameObject* t = tutorialObject.Get()) t->SetActive(tutorial);
    if (engine::GameObject* m = mainObject.Get()) m->SetActive(!tutorial);
    StopAllRoutines();
    collecting = false;
    credited = false;
    lastArrived = false;
    openedItems.clear();
    openedTypes.clear();
    ResetCards();
    if (engine::GameObject* c = collectObject.Get()) c->SetActive(false);
    if (engine::CanvasGroup* g = collectGroup.Get()) g->alpha = 0;
    GenerateTypesToOpenList();
    for (const auto& icon : todayIcons)
        if (engine::Image* i = icon.Get()) i->sprite = SpriteOf(todayType);
}

void PopupDailyBonus::Close() {
    // Listeners last for one opening and must be added again for the next.
    OnClaimed.Clear();
    PopupBase::Close();
}

void PopupDailyBonus::OnItemClicked(DailyBonusItem* item) {
    // More taps than hidden kinds, or any tap once the three are found, turn nothing.
    if (!item || collecting || openedTypes.size() >= typesToOpen.size()) return;
    // The kind depends on how many cards were turned before, not on where the card lies: the third
    // tap shows typesToOpen[2] on any card.
    const DailyBonusType type = typesToOpen[openedTypes.size()];
    item->Open(type);
    // Both lists are extended together; the animations pair them by index.
    openedTypes.push_back(type);
    openedItems.push_back(engine::HandleOf(item));
    if (!CanAssemble()) return;
    collecting = true;
    // Taken now, before any of it is credited: the day's pick and the reward owed, saved.
    GameData& data = gameData();
    // Goes out in the same save as the owed entry, so the record can't show the day as used
    // without the reward, or the reward with the day still free.
    data.cardPickDay = data.daysPlayedAmount;
    BonusRewards::Owe(kCardPickPlacement, RewardTypeOf(todayType), AmountOf(todayType));
    DataManager::Ins()->SaveData();
    StartRoutine(AssembleAnimation(this));
}

bool PopupDailyBonus::CanAssemble() const {
    // The list holds today's kind three times, so this turns true on the third gift, at the latest
    // with the last card.
    return std::count(openedTypes.begin(), openedTypes.end(), todayType) >= 3;
}

// A card that no longer exists counts as finished, so the wait in AssembleAnimation can't hang on
// it.
bool PopupDailyBonus::IsAllItemsOpenAnimationComplete() const {
    return std::all_of(openedItems.begin(), openedItems.end(), [](const engine::Handle<DailyBonusItem>& h) {
        const DailyBonusItem* item = h.Get();
        return !item || item->IsOpenAnimationComplete();
    });
}

// Plays the find: rings and pulses on the three gifts one after another, then their move to the
// middle. It only shows things; the reward is already owed and gets credited in CollectAnimation.
engine::Routine PopupDailyBonus::AssembleAnimation(PopupDailyBonus* self) {
    if (engine::GameObject* c = self->collectObject.Get()) c->SetActive(true);
    std::vector<DailyBonusItem*> found;
    for (std::size_t i = 0; i < self->openedItems.size() && found.size() < 3; ++i)
        if (self->openedTypes[i] == self->todayType)
            if (DailyBonusItem* item = self->openedItems[i].Get()) found.push_back(item);
    for (std::size_t k = 0; k < found.size() && k < self->circles.size(); ++k)
        if (DailyBonusCircle* c = self->circles[k].Get())
            if (engine::RectTransform* r = c->myTransform.Get())
                if (engine::RectTransform* card = found[k]->myTransform.Get()) r->SetAnchoredPosition(card->AnchoredPosition());
    // Waits for all opened cards, not just the gifts, so the last cover is gone before the rings
    // start.
    co_await engine::Until([self] { return self->IsAllItemsOpenAnimationComplete(); });
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (k < self->circles.size())
            if (DailyBonusCircle* c = self->circles[k].Get()) c->CircleAnimation(0.5f);
        found[k]->ShinyAnimation(0.5f);
        // Each ring starts 0.25 seconds after the one before and takes 0.5. The third starts at
        // 0.5 and ends at 1.0, which is the loop's 0.75 plus the 0.25 waited below.
        co_await engine::Seconds(0.25);
    }
    co_await engine::Seconds(0.25);
    // The three come together in the middle, above the other cards.
    if (engine::CanvasGroup* g = self->collectGroup.Get()) engine::UiTween::Fade(g, 1.0f, 0.25f);
    for (const auto& c : self->circles)
        if (DailyBonusCircle* circle = c.Get()) circle->gameObject()->SetActive(false);
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (engine::RectTransform* card = found[k]->myTransform.Get()) {
            card->transform().SetAsLastSibling();
            engine::UiTween::AnchorPos(card, {0, 0}, 0.25f).SetDelay(0.125f * static_cast<float>(k));
        }
    }
    // The third card sets off after 0.25 seconds and arrives at 0.5. The total of 1.0 leaves the
    // three together in the middle for another half second.
    co_await engine::Seconds(0.25 + 0.125 * 2 + 0.5);
    self->StartRoutine(CollectAnimation(self));
}

// Sends the gift away, credits it and closes the popup. Coins leave as a particle burst towards
// the coin display; any other kind flies as three shrinking cards towards the play button.
engine::Routine PopupDailyBonus::CollectAnimation(PopupDailyBonus* self) {
    if (engine::GameObject* m = self->mainObject.Get()) m->SetActive(false);
    if (engine::GameObject* t = self->tutorialObject.Get()) t->SetActive(false);
    if (engine::CanvasGroup* g = self->collectGroup.Get()) engine::UiTween::Fade(g, 0.0f, 0.5f);
    std::vector<engine::RectTransform*> cards;
    for (std::size_t i = 0; i < self->openedItems.size(); ++i)
        if (self->openedTypes[i] == self->todayType && cards.size() < 3)
            if (DailyBonusItem* item = self->openedItems[i].Get())
                if (engine::RectTransform* r = item->myTransform.Get()) cards.push_back(r);
    const double start = engine::Engine::Current().time();
    if (self->todayType == DailyBonusType::Coin) {
        for (engine::RectTransform* r : cards)
            if (auto* g = r->GetComponent<engine::CanvasGroup>()) engine::UiTween::Fade(g, 0.0f, 0.5f);
        engine::ParticleEmitter* coins = self->coinParticle.Get();
        if (coins) {
            const auto h = engine::HandleOf(self);
            // The balance changes when the first coin arrives, not at the start of the burst. The
            // handle covers a popup that is gone by then.
            coins->onFirstParticle = [h] {
                if (PopupDailyBonus* p = h.Get()) p->ClaimReward();
            };
            coins->onLastParticle = [h] {
                if (PopupDailyBonus* p = h.Get()) p->lastArrived = true;
            };
            coins->Play();
        }
        // Goes on once the reward is credited and the last coin has landed, or after 6 seconds if
        // that never happens.
        co_await engine::Until([self, start] {
            return (self->credited && self->lastArrived) || engine::Engine::Current().time() - start > kCollectTimeout;
        });
        if (coins) {
            // Detached so that a coin still in the air after the timeout can't call back into a
            // finished round.
            coins->onFirstParticle = nullptr;
            coins->onLastParticle = nullptr;
        }
        // Makes sure of the credit when the timeout ended the wait; after a normal burst
        // `credited` turns it into a no-op.
        self->ClaimReward();
    } else {
        // Boosters are credited before the flight, so nothing depends on the animation reaching
        // its end.
        self->ClaimReward();
        engine::RectTransform* target = self->args.playButton.Get();
        engine::RectTransform* holder = self->iconHolder.Get();
        // Used when the button or grid is missing or the point can't be converted: straight down,
        // below the grid.
        engine::Vector2 local{0, -900};
        if (target && holder) {
            engine::Vector2 at;
            // The cards are anchored at the grid's centre, so the centre is subtracted from the
            // local point to get an anchored position.
            if (holder->ScreenPointToLocal(target->ScreenRect().Center(), at)) local = at - holder->LocalRect().Center();
        }
        for (engine::RectTransform* r : cards) {
            engine::UiTween::AnchorPos(r, local, 0.5f).SetEase(engine::Ease::InQuad);
            engine::Tween::Scale(r->transform(), 0.35f, 0.5f);
        }
        co_await engine::Seconds(0.5);
    }
    self->Close();
}

void PopupDailyBonus::ClaimReward() {
    // The coin burst and the end of CollectAnimation can both get here; only the first call of an
    // opening pays.
    if (credited) return;
    credited = true;
    const LCRewardType type = RewardTypeOf(todayType);
    const int amount = AmountOf(todayType);
    RewardKind kind;
    if (!BonusRewards::KindOf(type, kind)) {
        engine::Log::Error("Invalid type");
        return;
    }
    // The credit comes first and the owed entry goes after it. Credited saves when it removes the
    // entry, which also writes the tutorial flag cleared in between.
    BonusRewards::CreditNow(kCardPickPlacement, type, amount);
    gameData().isFirstTimeOpenDB = false;
    BonusRewards::Credited(kCardPickPlacement, kind, amount);
    // Listeners run last, when the balance and the record are already up to date.
    OnClaimed.Invoke();
}

}  // namespace glasspin
