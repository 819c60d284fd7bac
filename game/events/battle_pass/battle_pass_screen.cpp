/*
 * Builds the season pass screen in code and keeps it in step with the manager's save record. The
 * builders create the objects and leave handles to them in the components; IEStart then fills
 * labels, rows and bank from the record, and ReloadData restarts it after a change. A tap on a
 * slot, the claim panel and the claim-all button all go to the record first, and their animations
 * and counters follow. The claim panel works on reward lists it has collected itself, and its
 * flags keep a second claim or a new season from starting while one is running. Opening picks one
 * of two registered variants by the screen's aspect ratio.
 */
#include "game/events/battle_pass/battle_pass_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/store_service.hpp"
#include "engine/render/palette.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/host_templates.hpp"
#include "game/core/in_game_popup_controller.hpp"
#include "game/core/popup_controller.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/vibration_manager.hpp"
#include "game/events/battle_pass/battle_pass_countdown.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_overlay.hpp"
#include "game/events/battle_pass/battle_pass_plane.hpp"
#include "game/events/battle_pass/home_battle_pass_ui.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

// The track and its fill are built as tall as the row, so the line runs through the row from top
// to bottom. SetProgress reads the height back from the row itself to work out how far the marker
// travels.
constexpr float kRowHeight = 240;
constexpr float kListWidth = 1000;
// Slot backgrounds chosen in SetLook; a slot that is neither claimed nor claimable keeps the plain
// row colour.
constexpr Color kClaimable = Color::Hex(0xDDF7E4);
constexpr Color kClaimed = Color::Hex(0xE6E3F0);
constexpr Color kVipGold = Color::Hex(0xF6C532);

// May return null, so callers test the result and leave quietly when there is no manager.
BattlePassManager* Pass() { return BattlePassManager::Instance(); }

// Both managers are optional, and a missing one just drops its part of the feedback. Passing false
// keeps the sound and leaves out the vibration, as the bank row does.
void ClickFeedback(bool haptic = true) {
    if (AudioManager::HasInstance()) AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (haptic && VibrationManager::HasInstance()) VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
}

// The listener stores a handle, not the raw owner pointer, so a tap that arrives after the owner
// is gone finds null and does nothing. `fn` is copied into the listener and lives as long as it
// does, so it should not capture references to locals.
template <class T, class Fn>
void Bind(engine::Button* button, T* owner, Fn fn) {
    button->onClick.AddListener([h = engine::HandleOf(owner), fn] {
        if (T* o = h.Get()) fn(o);
    });
}

// Pads to at least two digits and keeps the sign outside the padding: 7 gives "07", 150 stays
// "150" and -3 gives "-03".
std::string Two(int v) {
    std::string s = std::to_string(std::abs(v));
    if (s.size() < 2) s = "0" + s;
    return (v < 0 ? "-" : "") + s;
}

// A handle that resolves to nothing is skipped, so callers can switch optional parts without
// testing each one first.
void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// Grows from nothing to 1.05 in 0.2 seconds, dips to 0.95 and settles at 1.0 in 0.05 seconds each,
// 0.3 in all. The start scale is set at once, so the object does not flash at full size before the
// first step.
void PopIn(engine::Transform& t) {
    t.SetLocalScale({0, 0, 1});
    engine::Tween::Sequence()
        .Append(engine::Tween::Scale(t, 1.05f, 0.2f))
        .Append(engine::Tween::Scale(t, 0.95f, 0.05f))
        .Append(engine::Tween::Scale(t, 1.0f, 0.05f));
}

// ---- building ----

BonusItemUI* MakeSlot(engine::GameObject* parent, const std::string& name, Vector2 size, int capacity) {
    // The background image is the slot's root: it carries the component, the button and, as
    // children, the pictures, texts and marks. The caller places it and supplies the rewards
    // afterwards.
    engine::Image* bg = UiFactory::CreateImage(parent, name, engine::UiColors::Row, size, 28);
    bg->SetShadow(engine::Shadow{{0, 5}, 10, 0, Palette::Shadow});
    auto* slot = bg->gameObject()->AddComponent<BonusItemUI>();
    slot->imgBg = engine::HandleOf(bg);
    // Each place gets an equal share of the width. A 370 by 200 slot with three places has cells
    // of about 123, centres at about -123, 0 and 123, and icons of min(93, 130) = 93. This is a
    // starting layout; SetListBonusItem lays out the places it shows again.
    const float cell = size.x / static_cast<float>(capacity);
    for (int i = 0; i < capacity; ++i) {
        const float x = -size.x / 2 + cell * (static_cast<float>(i) + 0.5f);
        const float iconSize = std::min(cell - 30, size.y - 70);
        engine::Image* icon = UiFactory::CreateSprite(bg->gameObject(), "coin", {iconSize, iconSize});
        icon->rectTransform()->Place(Anchor::Center, {x, 18}, {iconSize, iconSize});
        // Taps pass through the icon to the background, which carries the button.
        icon->raycastTarget = false;
        engine::Text* amount = UiFactory::CreateText(bg->gameObject(), "", 38, engine::UiColors::Ink, {cell - 8, 50});
        amount->rectTransform()->Place(Anchor::Center, {x, -size.y / 2 + 32}, {cell - 8, 50});
        amount->autoFit = true;
        // Icon and amount are pushed together because SetListBonusItem walks both vectors with one
        // index; they must stay equally long and in the same order.
        slot->icons.push_back(engine::HandleOf(icon));
        slot->amounts.push_back(engine::HandleOf(amount));
    }
    // None of the claim badge, the claimed cover and the lock is hidden here. SetLook chooses
    // between them, so a slot needs its data set before it is seen.
    engine::Image* claim = UiFactory::CreateImage(bg->gameObject(), "CanClaim", Palette::ButtonGreen, {150, 54}, 27);
    claim->rectTransform()->Place(Anchor::Top, {0, 24}, {150, 54});
    claim->raycastTarget = false;
    engine::Text* claimText = UiFactory::CreateTitle(claim->gameObject(), "Claim", 34, {150, 54});
    claimText->raycastTarget = false;
    slot->canClaimObj = engine::HandleOf(claim->gameObject());
    engine::Image* claimed = UiFactory::CreateImage(bg->gameObject(), "HasClaim", Color{0.1f, 0.08f, 0.25f, 0.45f}, size, 28);
    claimed->rectTransform()->Stretch();
    claimed->raycastTarget = false;
    engine::Text* claimedText = UiFactory::CreateTitle(claimed->gameObject(), "Claimed", 40, {size.x, 60});
    claimedText->raycastTarget = false;
    // ClaimBonusItem fades the cover in through this group; without it the cover would appear at
    // full strength and only its scale would move.
    claimed->gameObject()->AddComponent<engine::CanvasGroup>();
    slot->hasClaimObj = engine::HandleOf(claimed->gameObject());
    engine::Image* lock = UiFactory::CreateSprite(bg->gameObject(), "lock", {64, 64});
    lock->rectTransform()->Place(Anchor::TopRight, {6, 10}, {64, 64});
    lock->raycastTarget = false;
    slot->lockObj = engine::HandleOf(lock->gameObject());
    // The button gets no listener here. Tier rows bind their own, the tutorial destroys the button
    // on its copy, and the slots of the claim panel leave it without an action.
    bg->gameObject()->AddComponent<engine::Button>()->pressedScale = 0.97f;
    return slot;
}

// The aeroplane marker the rows share; it flies down the track with the points.
engine::RectTransform* MakeAirPlane(engine::GameObject* content) {
    engine::Image* plane = UiFactory::CreateSprite(content, "aeroplane", {96, 96});
    plane->raycastTarget = false;
    plane->gameObject()->name = "AirPlane";
    // The list arranges its children, so the marker has to opt out or it would take up a place
    // among the rows whenever it hangs directly under the content.
    plane->gameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    // Stays hidden until PlaceAirPlane gives it a row. IEStart hides it again at the start of a
    // refresh, so it is not seen at an old position meanwhile.
    plane->gameObject()->SetActive(false);
    return plane->rectTransform();
}

// `index` goes into the objects' names only; which tier the row shows is decided later by
// SetBattlePassData. `marker` belongs to the whole list, so the cell keeps a handle and borrows it
// by reparenting.
BattlePassCellUI* MakeRow(engine::GameObject* content, int index, engine::RectTransform* marker) {
    engine::RectTransform* row = UiFactory::CreateRect(content, "PassRow" + std::to_string(index), {kListWidth, kRowHeight});
    auto* cell = row->gameObject()->AddComponent<BattlePassCellUI>();
    // SetBattlePassData fades the row in through this group.
    row->gameObject()->AddComponent<engine::CanvasGroup>();
    // The track line through the middle and its filled part.
    engine::Image* track = UiFactory::CreateImage(row->gameObject(), "Track", engine::UiColors::Track, {26, kRowHeight});
    track->rectTransform()->Place(Anchor::Center, {0, 0}, {26, kRowHeight});
    track->raycastTarget = false;
    engine::Image* fill = UiFactory::CreateImage(track->gameObject(), "Fill", Palette::Header, {26, kRowHeight});
    fill->rectTransform()->Stretch();
    // Filled vertically from the top, so the coloured part grows downwards in the same direction
    // as the marker moves.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Vertical;
    fill->fillOrigin = engine::FillOrigin::Top;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    cell->imgProgress = engine::HandleOf(fill);
    cell->progressFill = engine::HandleOf(fill->gameObject());
    // The milestone beside the track, where the marker flies.
    engine::RectTransform* milestone = UiFactory::CreateRect(row->gameObject(), "MileStoneProgress", {2, 2});
    // Anchoring at the top makes the milestone's y run from 0 at the tier's start to minus the row
    // height at its end, which is the value SetProgress writes.
    milestone->Place(Anchor::Top, {-80, 0}, {2, 2});
    cell->mileStoneProgress = engine::HandleOf(milestone);
    cell->airPlane = engine::HandleOf(marker);
    engine::Image* line = UiFactory::CreateImage(row->gameObject(), "LineActive", Color{1, 1, 1, 0.10f}, {kListWidth, kRowHeight - 12}, 30);
    line->rectTransform()->Place(Anchor::Center, {0, 0}, {kListWidth, kRowHeight - 12});
    line->raycastTarget = false;
    cell->lineActive = engine::HandleOf(line->gameObject());
    engine::Image* dot = UiFactory::CreateImage(row->gameObject(), "Dot", Palette::Header, {96, 96});
    dot->shape = engine::ImageShape::Ellipse;
    dot->outlineWidth = 6;
    dot->outlineColor = Color::White();
    dot->raycastTarget = false;
    dot->rectTransform()->Place(Anchor::Center, {0, 0}, {96, 96});
    cell->imgDot = engine::HandleOf(dot);
    engine::Text* level = UiFactory::CreateTitle(dot->gameObject(), "", 46, {96, 70});
    level->raycastTarget = false;
    cell->lblLevel = engine::HandleOf(level);

    // One place for the free reward and three for VIP. The slot's capacity decides how long a list
    // can be before SetListBonusItem falls back to showing its first reward.
    BonusItemUI* free = MakeSlot(row->gameObject(), "FreeSlot" + std::to_string(index), {300, 200}, 1);
    free->GetComponent<engine::RectTransform>()->Place(Anchor::Left, {30, 0}, {300, 200});
    BonusItemUI* vip = MakeSlot(row->gameObject(), "VipSlot" + std::to_string(index), {370, 200}, 3);
    vip->GetComponent<engine::RectTransform>()->Place(Anchor::Right, {-30, 0}, {370, 200});
    cell->freeBonusItem = engine::HandleOf(free);
    cell->vipBonusItem = engine::HandleOf(vip);
    // Claims when either the row's flag or the manager says the tier can be claimed, which covers
    // a row drawn before its tier became claimable. Otherwise the tap opens the reward's
    // description. The VIP slot below follows the same rule with its own flag and check.
    Bind(free->GetComponent<engine::Button>(), cell, [](BattlePassCellUI* c) {
        if (c->canClaimFreeBonus || (Pass() && Pass()->CheckCanClaimFreePassID(c->battlePassModel.id))) c->ClaimFreeBonusItem();
        else if (BonusItemUI* s = c->freeBonusItem.Get()) s->SelectItemInfo();
    });
    Bind(vip->GetComponent<engine::Button>(), cell, [](BattlePassCellUI* c) {
        if (c->canClaimVipBonus || (Pass() && Pass()->CheckCanClaimVipPassID(c->battlePassModel.id))) c->ClaimVipBonusItem();
        else if (BonusItemUI* s = c->vipBonusItem.Get()) s->SelectItemInfo();
    });
    return cell;
}

BattlePassBankUI* MakeBankRow(engine::GameObject* content) {
    engine::Image* row = UiFactory::CreatePanel(content, {kListWidth - 40, 300});
    row->gameObject()->name = "BankRow";
    auto* bank = row->gameObject()->AddComponent<BattlePassBankUI>();
    engine::Image* chest = UiFactory::CreateSprite(row->gameObject(), "chest_6", {190, 190});
    chest->rectTransform()->Place(Anchor::Left, {30, 10}, {190, 190});
    chest->raycastTarget = false;
    engine::Text* title = UiFactory::CreateText(row->gameObject(), "Coin bank", 50, engine::UiColors::Ink, {420, 70});
    title->rectTransform()->Place(Anchor::TopLeft, {240, -24}, {420, 70});
    title->align = engine::TextAlign::Left;
    engine::Text* des = UiFactory::CreateText(row->gameObject(), "", 30, engine::UiColors::MutedInk, {440, 130});
    des->rectTransform()->Place(Anchor::TopLeft, {240, -92}, {440, 130});
    des->align = engine::TextAlign::Left;
    des->wrap = true;
    bank->lblDes = engine::HandleOf(des);
    engine::Text* gold = UiFactory::CreateText(row->gameObject(), "+00", 56, Palette::Header, {240, 80});
    gold->rectTransform()->Place(Anchor::TopRight, {-30, -30}, {240, 80});
    gold->align = engine::TextAlign::Right;
    bank->lblGold = engine::HandleOf(gold);
    engine::Image* bar = UiFactory::CreateProgressBar(row->gameObject(), 0, Palette::Lighter(kVipGold, 0.2f), kVipGold, {640, 40});
    // The factory returns the bar's fill, whose fillAmount ReloadData sets. The frame around it is
    // the fill's parent, so the parent is what has to be placed.
    bar->rectTransform()->ParentRect()->Place(Anchor::Bottom, {60, 34}, {640, 40});
    bank->imgProgress = engine::HandleOf(bar);
    engine::Text* progress = UiFactory::CreateText(row->gameObject(), "0/00", 30, engine::UiColors::Ink, {240, 44});
    progress->rectTransform()->Place(Anchor::BottomRight, {-20, 32}, {240, 44});
    progress->align = engine::TextAlign::Right;
    bank->lblProgress = engine::HandleOf(progress);
    // The badge, the claimed cover and the lock are separate objects that
    // BattlePassBankUI::ReloadData switches from the record, so they are built here without regard
    // to the current state.
    engine::Image* claim = UiFactory::CreateImage(row->gameObject(), "BankCanClaim", Palette::ButtonGreen, {200, 64}, 32);
    claim->rectTransform()->Place(Anchor::Right, {-30, 14}, {200, 64});
    claim->raycastTarget = false;
    UiFactory::CreateTitle(claim->gameObject(), "Claim", 36, {200, 64})->raycastTarget = false;
    bank->canClaimOBj = engine::HandleOf(claim->gameObject());
    engine::Image* claimed = UiFactory::CreateImage(row->gameObject(), "BankHasClaim", Color{0.1f, 0.08f, 0.25f, 0.45f}, {kListWidth - 40, 300}, 24);
    claimed->rectTransform()->Stretch();
    claimed->raycastTarget = false;
    UiFactory::CreateTitle(claimed->gameObject(), "Claimed", 56, {500, 80})->raycastTarget = false;
    bank->hasClaimOBj = engine::HandleOf(claimed->gameObject());
    engine::Image* lock = UiFactory::CreateSprite(row->gameObject(), "lock", {80, 80});
    lock->rectTransform()->Place(Anchor::Left, {150, 70}, {80, 80});
    lock->raycastTarget = false;
    bank->lockObj = engine::HandleOf(lock->gameObject());
    engine::Text* alert = UiFactory::CreateText(row->gameObject(), "VIP only", 30, Palette::ScrewRed, {200, 44});
    alert->rectTransform()->Place(Anchor::TopRight, {-30, -104}, {200, 44});
    alert->align = engine::TextAlign::Right;
    bank->goldPassAlert = engine::HandleOf(alert->gameObject());
    // The whole row is the button, and the pictures marked as no raycast target let taps through
    // to it. No test is needed before the call, because ClaimBonusBank asks the record itself.
    Bind(row->gameObject()->AddComponent<engine::Button>(), bank, [](BattlePassBankUI* b) { b->ClaimBonusBank(); });
    row->gameObject()->GetComponent<engine::Button>()->pressedScale = 0.98f;
    return bank;
}

PopupClaimBattlePass* MakeClaimPanel(engine::GameObject* root) {
    engine::Image* dim = UiFactory::CreateImage(root, "ClaimPanel", Color{0.05f, 0.04f, 0.15f, 0.75f}, {1080, 1920});
    dim->rectTransform()->Stretch();
    // Open fades the panel through this group and blocks input with it until the fade is over, so
    // the alpha starts at 0.
    auto* group = dim->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    // The component sits on the dimmed background, so hiding its object hides the box and the
    // dimming together.
    auto* panel = dim->gameObject()->AddComponent<PopupClaimBattlePass>();
    // Two lines of three buckets a track, the claim under them.
    engine::Image* box = UiFactory::CreatePanel(dim->gameObject(), {940, 1200});
    panel->panelBox = engine::HandleOf(box->rectTransform());
    UiFactory::CreateHeader(box->gameObject(), "Season rewards");
    const struct {
        const char* caption;
        float y;
        bool vip;
    } sections[] = {{"Free", -160, false}, {"VIP", -570, true}};
    for (const auto& s : sections) {
        engine::Text* caption = UiFactory::CreateText(box->gameObject(), s.caption, 48, s.vip ? Palette::Header : engine::UiColors::Ink, {800, 60});
        caption->rectTransform()->Place(Anchor::Top, {0, s.y}, {800, 60});
        (s.vip ? panel->vipCaption : panel->freeCaption) = engine::HandleOf(caption);
        // Six slots a track, all inactive at first. ShowSlots later switches on as many as there
        // are buckets, up to these six.
        for (int i = 0; i < 6; ++i) {
            const int col = i % 3;
            const int line = i / 3;
            BonusItemUI* slot = MakeSlot(box->gameObject(), std::string(s.vip ? "ClaimVip" : "ClaimFree") + std::to_string(i), {240, 150}, 1);
            slot->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {-270.0f + 270.0f * static_cast<float>(col), s.y - 80 - 165.0f * static_cast<float>(line)}, {240, 150});
            slot->gameObject()->AddComponent<engine::CanvasGroup>();
            slot->gameObject()->SetActive(false);
            (s.vip ? panel->vipItemClaim : panel->freeItemClaim).push_back(engine::HandleOf(slot));
        }
    }
    // Claim and Close occupy the same place at the bottom of the box, so at most one of them may
    // be active. Open hides both, and IEShowListItem shows one of them when the lists are
    // complete.
    engine::Button* claim = UiFactory::CreateButton(box->gameObject(), "Claim", engine::ButtonLook::Green, {420, 140});
    claim->rectTransform()->Place(Anchor::Bottom, {0, 40}, {420, 140});
    claim->gameObject()->name = "ButtonClaimPanelClaim";
    Bind(claim, panel, [](PopupClaimBattlePass* p) { p->ClaimAction(); });
    panel->btnClaim = engine::HandleOf(claim);
    engine::Button* close = UiFactory::CreateButton(box->gameObject(), "Close", engine::ButtonLook::Blue, {420, 140});
    close->rectTransform()->Place(Anchor::Bottom, {0, 40}, {420, 140});
    close->gameObject()->name = "ButtonClaimPanelClose";
    Bind(close, panel, [](PopupClaimBattlePass* p) { p->CheckEndPass(); });
    panel->btnClose = engine::HandleOf(close);
    close->gameObject()->SetActive(false);
    dim->gameObject()->SetActive(false);
    return panel;
}

// Returns the number's text, not the dot. BuildScreen reaches the dot as the text's parent, so the
// text must stay a direct child of the dot for the badge to be switched as a whole.
engine::Text* Badge(engine::GameObject* parent, const std::string& name, Vector2 at) {
    engine::Image* dot = UiFactory::CreateImage(parent, name, Palette::ScrewRed, {70, 70});
    dot->shape = engine::ImageShape::Ellipse;
    dot->outlineWidth = 5;
    dot->outlineColor = Color::White();
    dot->raycastTarget = false;
    dot->rectTransform()->Place(Anchor::TopRight, at, {70, 70});
    engine::Text* n = UiFactory::CreateTitle(dot->gameObject(), "00", 34, {70, 60});
    n->raycastTarget = false;
    return n;
}

// The claim tutorial: the screen dimmed, the first row's free slot copied over it where it
// stands, a pointer and a line of help.
engine::GameObject* MakeClaimTutorial(engine::GameObject* root, PopupBattlePassController* screen, float footer) {
    // It takes no taps: the copy lies on the real slot, which a tap there reaches, and the first
    // tap anywhere puts the tutorial away.
    engine::Image* dim = UiFactory::CreateImage(root, "TutClaimItem", Color{0.05f, 0.04f, 0.15f, 0.72f}, {1080, 1920});
    dim->rectTransform()->Stretch();
    dim->raycastTarget = false;
    auto* tut = dim->gameObject()->AddComponent<TutClaimBattlePass>();
    engine::RectTransform* body = UiFactory::CreateRect(dim->gameObject(), "TutBody", {1080, 1920});
    // The anchors span the full height but meet in the middle of the width. With a size delta of
    // {1080, 0} the body is 1080 wide on any screen and exactly as tall as its parent.
    body->SetAnchors({0.5f, 0}, {0.5f, 1});
    body->SetSizeDelta({1080, 0});
    BonusItemUI* copy = MakeSlot(dim->gameObject(), "TutClaimCopy", {300, 200}, 1);
    copy->GetComponent<engine::Image>()->raycastTarget = false;
    // MakeSlot puts a button on each slot it makes, and the copy is only a picture, so its button
    // is removed.
    engine::Object::Destroy(copy->GetComponent<engine::Button>());
    engine::Image* pointer = UiFactory::CreateSprite(copy->gameObject(), "play", {90, 90});
    pointer->rectTransform()->Place(Anchor::Right, {100, 0}, {90, 90});
    pointer->transform().SetLocalEulerAngles({0, 0, 180});
    pointer->raycastTarget = false;
    pointer->gameObject()->name = "TutClaimPointer";
    // A loop count of -1 repeats without end and Yoyo runs every second pass backwards, so the
    // pointer swings 18 units out and back.
    engine::Tween::MoveBy(pointer->transform(), {18, 0, 0}, 0.45f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
    engine::Image* hint = UiFactory::CreatePanel(body->gameObject(), {860, 190});
    hint->rectTransform()->Place(Anchor::Bottom, {0, footer + 30}, {860, 190});
    hint->raycastTarget = false;
    engine::Text* text = UiFactory::CreateText(hint->gameObject(), "Every tier you reach has a reward: tap it to claim!", 44,
                                               engine::UiColors::Ink, {780, 150});
    text->wrap = true;
    text->raycastTarget = false;
    // Only the copy is known at this point. IEStart sets itemBonusSource from the first row before
    // it activates the tutorial, because OnEnable places the copy straight away and does nothing
    // without a source.
    tut->itemBonusCopy = engine::HandleOf(copy);
    (void)screen;
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

// Builds both variants. `tablet` changes the object's name and the popup type attached to it,
// nothing in the layout. The caller casts the result back to the concrete type, so the flag and
// that cast have to agree.
VornPlugins::BasePopup* BuildScreen(engine::GameObject* parent, bool tablet) {
    engine::Image* root = UiFactory::CreateImage(parent, tablet ? "PopupSystemBattlePassTablet" : "PopupSystemBattlePass",
                                                 Palette::BackgroundTop, {1080, 1920});
    root->rectTransform()->Stretch();
    root->SetGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
    engine::GameObject* go = root->gameObject();
    VornPlugins::BasePopup* popup = tablet ? static_cast<VornPlugins::BasePopup*>(go->AddComponent<PopupSystemBattlePassTablet>())
                                           : go->AddComponent<PopupSystemBattlePass>();
    go->AddComponent<BaseGame::PopupController>(BaseGame::PoopupType::PopupFullScene, true);
    auto* screen = go->AddComponent<PopupBattlePassController>();
    // The content keeps the phone's width on wide screens.
    engine::RectTransform* body = UiFactory::CreateRect(go, "Body", {1080, 1920});
    body->SetAnchors({0.5f, 0}, {0.5f, 1});
    body->SetSizeDelta({1080, 0});
    engine::GameObject* b = body->gameObject();

    engine::Text* title = UiFactory::CreateTitle(b, "Battle Pass", 80, {480, 110});
    title->rectTransform()->Place(Anchor::Top, {110, -50}, {480, 110});
    engine::SkeletonAnimation* plane = MakePassPlane(b, "PassPlane", {170, 130}, 0.42f);
    plane->GetComponent<engine::RectTransform>()->Place(Anchor::TopLeft, {205, -42}, {170, 130});
    screen->plane = engine::HandleOf(plane);
    engine::Button* close = UiFactory::CreateIconButton(b, "close", {120, 120});
    close->rectTransform()->Place(Anchor::TopRight, {-30, -45}, {120, 120});
    close->gameObject()->name = "ButtonPassClose";
    Bind(close, screen, [](PopupBattlePassController* s) { s->CloseAction(); });
    engine::Button* info = UiFactory::CreateButton(b, "?", engine::ButtonLook::Blue, {120, 120});
    info->rectTransform()->Place(Anchor::TopLeft, {30, -45}, {120, 120});
    info->gameObject()->name = "ButtonPassInfo";
    Bind(info, screen, [](PopupBattlePassController* s) { s->InfoAction(); });

    engine::Text* endsIn = UiFactory::CreateText(b, "Season ends in", 40, Color::Hex(0xD8D3FF), {380, 60});
    endsIn->rectTransform()->Place(Anchor::Top, {-120, -168}, {380, 60});
    endsIn->align = engine::TextAlign::Right;
    engine::Text* time = UiFactory::CreateTitle(b, "", 48, {280, 60});
    time->rectTransform()->Place(Anchor::Top, {230, -168}, {280, 60});
    time->align = engine::TextAlign::Left;
    screen->lblTime = engine::HandleOf(time);

    // The tier in progress.
    engine::Image* tierPanel = UiFactory::CreatePanel(b, {1000, 170});
    tierPanel->rectTransform()->Place(Anchor::Top, {0, -240}, {1000, 170});
    engine::Image* tierDot = UiFactory::CreateImage(tierPanel->gameObject(), "TierDot", Palette::Header, {130, 130});
    tierDot->shape = engine::ImageShape::Ellipse;
    tierDot->rectTransform()->Place(Anchor::Left, {24, 0}, {130, 130});
    engine::Text* lvl = UiFactory::CreateTitle(tierDot->gameObject(), "00", 60, {130, 90});
    screen->lblLevel = engine::HandleOf(lvl);
    engine::Image* bar = UiFactory::CreateProgressBar(tierPanel->gameObject(), 0, Palette::Lighter(Palette::Header, 0.2f), Palette::Header, {480, 50});
    bar->rectTransform()->ParentRect()->Place(Anchor::Left, {180, -20}, {480, 50});
    screen->imgProgress = engine::HandleOf(bar);
    engine::Text* progress = UiFactory::CreateText(tierPanel->gameObject(), "0/0", 44, engine::UiColors::Ink, {480, 60});
    progress->rectTransform()->Place(Anchor::Left, {180, 40}, {480, 60});
    progress->align = engine::TextAlign::Left;
    screen->lblProgress = engine::HandleOf(progress);
    engine::Button* exchange = UiFactory::CreateButton(tierPanel->gameObject(), "", engine::ButtonLook::Blue, {290, 120});
    exchange->rectTransform()->Place(Anchor::Right, {-20, 0}, {290, 120});
    exchange->gameObject()->name = "ButtonPassExchange";
    // The button shows two lines of its own, so the factory's caption is hidden. This happens
    // before the new titles are added, so the search cannot pick one of them.
    if (auto* t = exchange->GetComponentInChildren<engine::Text>()) t->gameObject()->SetActive(false);
    engine::Text* finish = UiFactory::CreateTitle(exchange->gameObject(), "Finish", 36, {260, 50});
    finish->rectTransform()->Place(Anchor::Center, {0, 22}, {260, 50});
    engine::Image* coin = UiFactory::CreateSprite(exchange->gameObject(), "coin", {44, 44});
    coin->rectTransform()->Place(Anchor::Center, {-60, -24}, {44, 44});
    coin->raycastTarget = false;
    engine::Text* price = UiFactory::CreateTitle(exchange->gameObject(), "0", 40, {140, 50});
    price->rectTransform()->Place(Anchor::Center, {20, -24}, {140, 50});
    screen->goldExchange = engine::HandleOf(exchange);
    screen->lblGoldExchange = engine::HandleOf(price);
    Bind(exchange, screen, [](PopupBattlePassController* s) { s->ExchangeGoldAction(); });

    // The next season's countdown over the tier panel during the break.
    engine::Image* waiting = UiFactory::CreatePanel(b, {1000, 170});
    waiting->rectTransform()->Place(Anchor::Top, {0, -240}, {1000, 170});
    waiting->gameObject()->name = "WaitingStart";
    engine::Text* nextIn = UiFactory::CreateText(waiting->gameObject(), "Next season in", 48, engine::UiColors::Ink, {500, 70});
    nextIn->rectTransform()->Place(Anchor::Left, {40, 0}, {500, 70});
    nextIn->align = engine::TextAlign::Left;
    engine::Text* start = UiFactory::CreateText(waiting->gameObject(), "", 56, Palette::Header, {380, 70});
    start->rectTransform()->Place(Anchor::Right, {-40, 0}, {380, 70});
    start->align = engine::TextAlign::Right;
    screen->lblTimeStart = engine::HandleOf(start);
    screen->waitingStartObj = engine::HandleOf(waiting->gameObject());
    // IEStart shows this panel during the season break and hides it in the other states.
    waiting->gameObject()->SetActive(false);

    // The two tracks' captions, the VIP purchase and its owned mark.
    engine::Text* freeCaption = UiFactory::CreateTitle(b, "FREE", 52, {300, 70});
    freeCaption->rectTransform()->Place(Anchor::Top, {-320, -452}, {300, 70});
    engine::Button* buy = UiFactory::CreateButton(b, "Unlock VIP", engine::ButtonLook::Green, {400, 110});
    buy->rectTransform()->Place(Anchor::Top, {270, -440}, {400, 110});
    buy->gameObject()->name = "ButtonBuyVip";
    Bind(buy, screen, [](PopupBattlePassController* s) { s->BuyVipAction(); });
    // The button and the VIP title stand for the two states of the same purchase; IEStart shows
    // one or the other from buyVipPass.
    screen->btnBuyVip = engine::HandleOf(buy);
    engine::Text* vipOwned = UiFactory::CreateTitle(b, "VIP", 52, {300, 70});
    vipOwned->rectTransform()->Place(Anchor::Top, {270, -452}, {300, 70});
    vipOwned->color = kVipGold;
    screen->vipActiveObj = engine::HandleOf(vipOwned->gameObject());

    // The list between the captions and the footer, which stands on the banner.
    const float footer = (AdsManager::HasInstance() ? AdsManager::Ins()->BannerHeight() : 168.0f) + 200;
    engine::ScrollView* scroll = UiFactory::CreateScrollView(b, {kListWidth, 1000});
    engine::RectTransform* view = scroll->rectTransform();
    view->SetAnchors({0.5f, 0}, {0.5f, 1});
    view->SetPivot({0.5f, 0.5f});
    view->SetSizeDelta({kListWidth, 0});
    // With the fallback banner height of 168, `footer` is 368 and the footer box spans 178 to 368
    // from the bottom. The list then ends at 392, which leaves a gap of 24, and its upper edge
    // lies 590 below the top, under the captions.
    view->Stretch({40, footer + 24}, {-40, -590});
    scroll->gameObject()->name = "PassList";
    screen->shopScrollRect = engine::HandleOf(scroll);
    screen->contentPanel = engine::HandleOf(scroll->Content());
    engine::GameObject* content = scroll->Content()->gameObject();
    // IEStart calls this until there is a row for each tier. The index is the current number of
    // rows, so the caller has to push each row before asking for the next, or two rows would share
    // a name. It returns null once the screen or its list is gone.
    auto makeRow = [content = engine::HandleOf(content), screen = engine::HandleOf(screen)]() -> BattlePassCellUI* {
        engine::GameObject* c = content.Get();
        PopupBattlePassController* s = screen.Get();
        if (!c || !s) return nullptr;
        return MakeRow(c, static_cast<int>(s->listBattlePassCell.size()), s->airPlane.Get());
    };
    screen->makeRow = makeRow;
    // Made before the first row, because MakeRow stores a handle to the marker that exists at that
    // moment; a row built earlier would hold an empty one.
    screen->airPlane = engine::HandleOf(MakeAirPlane(content));
    screen->listBattlePassCell.push_back(engine::HandleOf(MakeRow(content, 0, screen->airPlane.Get())));
    // Comes after the tier row so that the bank ends the list. IEStart moves it back to the end
    // each time it adds a row.
    screen->bonusBankCell = engine::HandleOf(MakeBankRow(content));

    // The footer: claim-all with its two counters.
    engine::RectTransform* foot = UiFactory::CreateRect(b, "Footer", {1080, 190});
    foot->Place(Anchor::Bottom, {0, footer - 190}, {1080, 190});
    engine::Button* all = UiFactory::CreateButton(foot->gameObject(), "Claim all", engine::ButtonLook::Green, {560, 150});
    all->rectTransform()->Place(Anchor::Center, {0, 0}, {560, 150});
    all->gameObject()->name = "ButtonClaimAll";
    Bind(all, screen, [](PopupBattlePassController* s) { s->ClaimAllPrize(); });
    screen->btnClaimAll = engine::HandleOf(all);
    screen->lblNumbFree = engine::HandleOf(Badge(all->gameObject(), "BadgeFree", {-500, 6}));
    screen->notifiClaimFree = engine::HandleOf(&screen->lblNumbFree->transform().Parent()->gameObject());
    screen->lblNumbVip = engine::HandleOf(Badge(all->gameObject(), "BadgeVip", {20, 6}));
    screen->notifiClaimVip = engine::HandleOf(&screen->lblNumbVip->transform().Parent()->gameObject());
    screen->lblNumbVip->transform().Parent()->gameObject().GetComponent<engine::Image>()->color = kVipGold;

    // Short notices, over the list.
    engine::RectTransform* alerts = UiFactory::CreateRect(b, "TextAlertContainer", {920, 190});
    alerts->Place(Anchor::Center, {0, 0}, {920, 190});
    auto* textAlert = go->AddComponent<TextAlert>();
    // Called once for each notice. The wording comes from here, not from PushAlert's argument, and
    // TextAlert::Shown counts children by the name "TextAlertShown", so that name must be changed
    // in both places or not at all.
    textAlert->txtMessAlert = [](engine::GameObject* container) {
        engine::Image* alert = UiFactory::CreateImage(container, "TextAlertShown", Color{0.08f, 0.06f, 0.2f, 0.92f}, {920, 190}, 40);
        alert->rectTransform()->Stretch();
        alert->raycastTarget = false;
        engine::Text* text = UiFactory::CreateTitle(alert->gameObject(), PopupBattlePassController::kPurchaseFailedText, 44, {860, 160});
        text->wrap = true;
        text->raycastTarget = false;
        return alert->gameObject();
    };
    textAlert->transContainer = engine::HandleOf(alerts->gameObject());
    screen->textAlert = engine::HandleOf(textAlert);

    // Hangs under the root instead of the body, so that its dimming reaches the edges of a screen
    // wider than 1080.
    screen->tutClaimItem = engine::HandleOf(MakeClaimTutorial(go, screen, footer));
    screen->popupClaimEndSeason = engine::HandleOf(MakeClaimPanel(b));
    // Left inactive when built; OpenPassScreen shows it through the popup controller.
    go->SetActive(false);
    return popup;
}

// ---- the description popup ----

class PopupBonusItemInfo : public engine::Component {
public:
    engine::Handle<engine::Text> lblName;
    engine::Handle<engine::Text> lblDes;
    engine::Handle<engine::Image> imgBooster;
    // Name, description and picture all follow from the reward's type. The amount is not shown
    // here, so two rewards of one type with different amounts look the same.
    void SetBonusItem(const BonusItems& item) {
        if (engine::Text* t = lblName.Get()) t->text = std::string(RewardName(item.bonusItemTypes));
        if (engine::Text* t = lblDes.Get()) t->text = std::string(RewardDescription(item.bonusItemTypes));
        if (engine::Image* i = imgBooster.Get()) i->sprite = RewardSprite(item.bonusItemTypes);
    }
};

VornPlugins::BasePopup* BuildItemInfo(engine::GameObject* parent) {
    engine::Image* dim = UiFactory::CreateImage(parent, "PopupSystemBonusItemInfo", Color{0.05f, 0.04f, 0.15f, 0.6f}, {1080, 1920});
    dim->rectTransform()->Stretch();
    auto* popup = dim->gameObject()->AddComponent<PopupSystemBonusItemInfo>();
    auto* controller = dim->gameObject()->AddComponent<BaseGame::PopupController>(BaseGame::PoopupType::PopupCenter, true);
    auto* info = dim->gameObject()->AddComponent<PopupBonusItemInfo>();
    engine::Image* panel = UiFactory::CreatePanel(dim->gameObject(), {760, 620});
    engine::Image* icon = UiFactory::CreateSprite(panel->gameObject(), "coin", {200, 200});
    icon->rectTransform()->Place(Anchor::Top, {0, -50}, {200, 200});
    engine::Text* name = UiFactory::CreateText(panel->gameObject(), "", 60, engine::UiColors::Ink, {680, 80});
    name->rectTransform()->Place(Anchor::Top, {0, -280}, {680, 80});
    engine::Text* des = UiFactory::CreateText(panel->gameObject(), "", 40, engine::UiColors::MutedInk, {660, 160});
    des->rectTransform()->Place(Anchor::Top, {0, -370}, {660, 160});
    des->wrap = true;
    info->lblName = engine::HandleOf(name);
    info->lblDes = engine::HandleOf(des);
    info->imgBooster = engine::HandleOf(icon);
    // A tap anywhere closes it.
    dim->gameObject()->name = "PopupBonusItemInfo";
    // The button sits on the dimmed background that fills the screen. It holds the controller by
    // handle, so a tap that outlives the popup does nothing.
    dim->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([c = engine::HandleOf(controller)] {
        if (BaseGame::PopupController* p = c.Get()) p->ClosePopup();
    });
    dim->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

// ---- reward slot ----

void BonusItemUI::SetLook(bool canClaim, bool hasClaim, bool isLock) {
    // Claimed wins over claimable in the colour, and the lock wins over both marks: a locked slot
    // shows the lock alone, although its background still follows the other two flags. With
    // canClaim and hasClaim both true and no lock, the slot gets the claimed colour and cover and
    // no claim badge.
    if (engine::Image* bg = imgBg.Get()) bg->color = hasClaim ? kClaimed : canClaim ? kClaimable : engine::UiColors::Row;
    if (isLock) {
        SetActive(lockObj, true);
        SetActive(canClaimObj, false);
        SetActive(hasClaimObj, false);
        return;
    }
    SetActive(lockObj, false);
    SetActive(canClaimObj, canClaim && !hasClaim);
    SetActive(hasClaimObj, hasClaim);
}

void BonusItemUI::SetBonusItem(const BonusItems& item, bool canClaim, bool hasClaim, bool isLock) {
    // A single reward is handled as a list of one, so there is just one layout path to maintain.
    SetListBonusItem({item}, canClaim, hasClaim, isLock);
}

void BonusItemUI::SetListBonusItem(const std::vector<BonusItems>& list, bool canClaim, bool hasClaim, bool isLock) {
    listBonusItems = list;
    _canClaim = canClaim;
    // The first reward is kept apart for the description popup and the tutorial copy. An empty
    // list stores a default value, because calling front() on an empty vector is undefined.
    bonusItems = list.empty() ? BonusItems{} : list.front();
    // A slot shows as many rewards as it has places; a VIP list longer than that shows its first.
    const std::size_t places = icons.size();
    // With three places, a list of two shows two, a list of four shows one and an empty list shows
    // none, which hides all the places.
    const std::size_t shown = list.size() <= places ? list.size() : 1;
    const auto* rect = GetComponent<engine::RectTransform>();
    const float width = rect ? rect->SizeDelta().x : 300;
    // The rewards shown share the whole width, whatever the capacity. Two rewards in a 370 by 200
    // slot get cells of 185, centres at -92.5 and 92.5, and icons of min(155, 130, 130) = 130;
    // three get cells of about 123 and icons of about 93. The test keeps an empty list from
    // dividing by zero.
    const float cell = shown > 0 ? width / static_cast<float>(shown) : width;
    for (std::size_t i = 0; i < places; ++i) {
        engine::Image* icon = icons[i].Get();
        engine::Text* amount = amounts[i].Get();
        const bool on = i < shown;
        if (icon) icon->gameObject()->SetActive(on);
        if (amount) amount->gameObject()->SetActive(on);
        if (!on) continue;
        const float x = -width / 2 + cell * (static_cast<float>(i) + 0.5f);
        const float size = std::min({cell - 30, 130.0f, (rect ? rect->SizeDelta().y : 200.0f) - 70});
        // The amount along the bottom, the icon centred in the room above it.
        const float height = rect ? rect->SizeDelta().y : 200.0f;
        if (icon) {
            icon->sprite = RewardSprite(list[i].bonusItemTypes);
            icon->rectTransform()->Place(Anchor::Center, {x, 28}, {size, size});
        }
        if (amount) {
            amount->text = RewardAmountText(list[i]);
            amount->rectTransform()->Place(Anchor::Center, {x, -height / 2 + 32}, {cell - 8, 50});
        }
    }
    SetLook(canClaim, hasClaim, isLock);
}

// Covers the slot and its claimed cover, both scale and fade, so that a new animation does not
// fight an old one over the same values. ClaimBonusItem calls it before it starts its own.
void BonusItemUI::KillTweens() {
    engine::Tween::Kill(transform(), true);
    engine::Tween::Kill(GetComponent<engine::CanvasGroup>(), true);
    if (engine::GameObject* mark = hasClaimObj.Get()) {
        engine::Tween::Kill(mark->transform(), true);
        engine::Tween::Kill(mark->GetComponent<engine::CanvasGroup>(), true);
    }
}

// Changes the look only; nothing is credited here. The row calls it after the record has accepted
// the claim. The cover fades in over 0.3 seconds while it shrinks from 1.2 to 0.95 and settles at
// 1.0.
void BonusItemUI::ClaimBonusItem() {
    KillTweens();
    // A fade stopped halfway could leave a slot that has a group partly transparent, so full
    // strength is set again.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    SetActive(canClaimObj, false);
    SetActive(lockObj, false);
    if (engine::GameObject* mark = hasClaimObj.Get()) {
        // Activated before its animations start, with alpha and scale set to their start values in
        // the same call, so the cover is not seen in its final state first.
        mark->SetActive(true);
        if (auto* group = mark->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 0;
            engine::UiTween::Fade(group, 1, 0.3f);
        }
        mark->transform().SetLocalScale({1.2f, 1.2f, 1});
        engine::Tween::Sequence()
            .Append(engine::Tween::Scale(mark->transform(), 0.95f, 0.25f))
            .Append(engine::Tween::Scale(mark->transform(), 1.0f, 0.1f))
            .SetTarget(mark);
    }
    if (engine::Image* bg = imgBg.Get()) bg->color = kClaimed;
}

// The click answers the tap even when the slot has no reward to describe. The popup is filled
// before it is shown, so it does not open with the empty texts it was built with.
void BonusItemUI::SelectItemInfo() {
    ClickFeedback();
    if (bonusItems.bonusItemTypes == RewardType::NONE) return;
    auto* popup = VornPlugins::InGamePopupController::CreateNewInstance<PopupSystemBonusItemInfo>();
    if (!popup) return;
    if (auto* info = popup->GetComponent<PopupBonusItemInfo>()) info->SetBonusItem(bonusItems);
    if (auto* c = popup->GetComponent<BaseGame::PopupController>()) c->ShowPopup();
}

// ---- tier row ----

void BattlePassCellUI::SetBattlePassData(const BattlePassModel& model, bool isShow) {
    // `isShow` replays the row's fade-in and resets its scale. Without it the data changes in
    // place.
    if (isShow) {
        if (auto* group = GetComponent<engine::CanvasGroup>()) {
            group->alpha = 0;
            engine::UiTween::Fade(group, 1, 0.4f);
        }
        transform().SetLocalScale({1, 1, 1});
    }
    battlePassModel = model;
    // Has to be set before ReloadUI, which returns at once for a row without a model.
    // ExchangeGoldAction also tests it before comparing tier ids.
    hasModel = true;
    if (engine::Text* t = lblLevel.Get()) t->text = std::to_string(model.id);
    ReloadUI();
}

void BattlePassCellUI::ReloadUI() {
    BattlePassManager* pass = Pass();
    if (!hasModel || !pass) return;
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    const int id = battlePassModel.id;
    // The flags are taken from the manager at each redraw, so whatever a claim or an animation
    // left in them is replaced by the record's view.
    canClaimFreeBonus = pass->CheckCanClaimFreePassID(id);
    canClaimVipBonus = pass->CheckCanClaimVipPassID(id);
    SetActive(lineActive, r.passID == id);
    // An empty free list leaves the slot as it was, because front() needs an element; the VIP slot
    // accepts an empty list. The free track is drawn without a lock, while the VIP track is locked
    // as long as buyVipPass is 0.
    if (BonusItemUI* f = freeBonusItem.Get(); f && !battlePassModel.listFreeItem.empty())
        f->SetBonusItem(battlePassModel.listFreeItem.front(), canClaimFreeBonus, pass->CheckHasClaimFreePassID(id), false);
    if (BonusItemUI* v = vipBonusItem.Get())
        v->SetListBonusItem(battlePassModel.listVipItem, canClaimVipBonus, pass->CheckHasClaimVipPassID(id), r.buyVipPass == 0);
    float progress = 0;
    bool plane = false;
    // Tiers before the current one are full, the current one shows its share of points and later
    // ones are empty. With passID 3 and 40 of 100 points, row 2 gets 1.0, row 3 gets 0.4 and row 4
    // gets 0. A requestValue of zero or less counts as full, which avoids dividing by it.
    if (id < r.passID) {
        progress = 1;
        plane = id == pass->Season().TierCount() - 1;
        if (engine::Image* d = imgDot.Get()) d->color = Palette::Header;
    } else if (id == r.passID) {
        progress = battlePassModel.requestValue <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(r.numbPoint) / static_cast<float>(battlePassModel.requestValue));
        plane = true;
    } else if (engine::Image* d = imgDot.Get()) {
        d->color = Color::Hex(0x8C86B0);
    }
    // Comes before PlaceAirPlane, which copies the milestone's position that SetProgress has just
    // written.
    SetProgress(progress);
    if (plane) PlaceAirPlane();
    if (BonusItemUI* f = freeBonusItem.Get()) f->KillTweens();
    if (BonusItemUI* v = vipBonusItem.Get()) v->KillTweens();
}

// The fill image itself holds the progress; there is no second copy to keep in step. AnimFullPass
// uses this to continue from what is on the screen.
float BattlePassCellUI::Progress() const {
    const engine::Image* bar = imgProgress.Get();
    return bar ? bar->fillAmount : 0.0f;
}

void BattlePassCellUI::SetProgress(float value) {
    // Clamped so that a caller's overshoot can push neither the fill nor the marker past the ends
    // of the row.
    value = std::clamp(value, 0.0f, 1.0f);
    if (engine::Image* bar = imgProgress.Get()) bar->fillAmount = value;
    SetActive(progressFill, value > 0);
    engine::RectTransform* milestone = mileStoneProgress.Get();
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!milestone || !rect) return;
    // At 0.4 in a row 240 high the milestone goes to y -96, which is the lower edge of the
    // coloured part. Its x is left alone.
    milestone->SetAnchoredPosition({milestone->AnchoredPosition().x, -value * rect->SizeDelta().y});
    // The marker rides the milestone while this row holds it.
    if (engine::RectTransform* marker = airPlane.Get(); marker && &marker->transform().Parent()->gameObject() == gameObject())
        marker->SetAnchoredPosition(milestone->AnchoredPosition());
}

void BattlePassCellUI::PlaceAirPlane() {
    engine::RectTransform* marker = airPlane.Get();
    engine::RectTransform* milestone = mileStoneProgress.Get();
    if (!marker || !milestone) return;
    // Reparenting takes the marker from whichever object held it, so one marker serves the whole
    // list. As last sibling it draws over the other parts of this row.
    marker->gameObject()->SetParent(gameObject(), false);
    marker->transform().SetAsLastSibling();
    // With the milestone's anchors and a centred pivot, the same anchored position means the same
    // spot for both, and SetProgress can move the marker by copying that position alone.
    marker->SetAnchors(milestone->AnchorMin(), milestone->AnchorMax());
    marker->SetPivot({0.5f, 0.5f});
    marker->SetAnchoredPosition(milestone->AnchoredPosition());
    marker->gameObject()->SetActive(true);
}

void BattlePassCellUI::AnimFullPass() {
    SetActive(progressFill, true);
    // The callbacks run over later frames, when the row may have been destroyed, so they look it
    // up through a handle each time.
    const auto self = engine::HandleOf(this);
    // Runs from the current fill to 1.0 in one second. It goes through SetProgress instead of the
    // image alone, so the fill, the milestone and the marker move together. `v`, the progress at
    // the start, answers the getter if the row is gone.
    engine::Tween::To([self, v = Progress()] { return self ? self->Progress() : v; },
                      [self](float x) {
                          BattlePassCellUI* c = self.Get();
                          if (!c) return;
                          // The marker flies with the fill to the tier's end.
                          if (engine::RectTransform* m = c->airPlane.Get(); m && &m->transform().Parent()->gameObject() != c->gameObject())
                              c->PlaceAirPlane();
                          c->SetProgress(x);
                      },
                      1.0f, 1.0f)
        .SetTarget(this)
        .OnComplete([self] {
            // ExchangeGoldAction adds the missing points before it starts this animation, so the
            // record is already up to date when the fill ends and the tier is claimed on both
            // tracks. The flags raised here do not pay anything; each claim still asks the record.
            BattlePassCellUI* c = self.Get();
            BattlePassManager* pass = Pass();
            if (!c || !pass) return;
            c->canClaimFreeBonus = true;
            c->canClaimVipBonus = pass->battlePassSaveModel.buyVipPass == 1;
            c->ClaimFreeBonusItem();
            c->ClaimVipBonusItem();
        });
}

void BattlePassCellUI::ClaimFreeBonusItem() {
    canClaimFreeBonus = false;
    // The record decides, not the row's flag: a second tap, or a row drawn before another claim,
    // pays nothing.
    if (!ClaimFreeTier(battlePassModel.id)) return;
    // Reached only when the claim went through: the feedback, the cover and the new badge counts
    // then follow. ReloadNotifi is needed because there is one reward fewer waiting.
    ClickFeedback();
    if (BonusItemUI* f = freeBonusItem.Get()) f->ClaimBonusItem();
    if (PopupBattlePassController* s = PopupBattlePassController::Instance()) s->ReloadNotifi();
}

// Same path as the free claim, on the VIP record. The flag is lowered whatever the outcome, and a
// refused claim ends without sound or animation.
void BattlePassCellUI::ClaimVipBonusItem() {
    canClaimVipBonus = false;
    if (!ClaimVipTier(battlePassModel.id)) return;
    ClickFeedback();
    if (BonusItemUI* v = vipBonusItem.Get()) v->ClaimBonusItem();
    if (PopupBattlePassController* s = PopupBattlePassController::Instance()) s->ReloadNotifi();
}

// ---- bank row ----

void BattlePassBankUI::ReloadData() {
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    const BattlePassBankModel& bank = pass->Season().battlePassBankModel;
    // The alert and the lock both stand for the missing VIP pass, so they appear and vanish
    // together.
    SetActive(goldPassAlert, r.buyVipPass == 0);
    SetActive(lockObj, r.buyVipPass == 0);
    if (engine::Text* d = lblDes.Get())
        d->text = "Each level \nadd " + std::to_string(bank.requestVaue) + " coins! \nopen the chest at \nthe end of the season.";
    numbGold = pass->BankAmount();
    if (engine::Text* g = lblGold.Get()) g->text = "+" + Two(numbGold);
    // A maximum of zero or less gives an empty bar instead of a division by zero. With 300 of 1200
    // coins the fill is 0.25 and the labels read "+300" and "300/1200".
    if (engine::Image* f = imgProgress.Get()) f->fillAmount = bank.maxValue > 0 ? static_cast<float>(numbGold) / static_cast<float>(bank.maxValue) : 0;
    if (engine::Text* p = lblProgress.Get()) p->text = std::to_string(numbGold) + "/" + Two(bank.maxValue);
    // Once the bank has been claimed nothing below applies, so the cover goes on and the method
    // ends here.
    if (r.claimBonusBank == 1) {
        SetActive(hasClaimOBj, true);
        SetActive(canClaimOBj, false);
        canClaim = false;
        return;
    }
    SetActive(hasClaimOBj, false);
    // The badge asks that the manager calls the bank claimable and that r.status is above 0;
    // `canClaim` also needs the VIP pass to be bought.
    SetActive(canClaimOBj, pass->CanClaimBonusBank() && r.status > 0);
    canClaim = pass->CanClaimBonusBank() && r.buyVipPass == 1 && r.status > 0;
}

void BattlePassBankUI::ClaimBonusBank() {
    ClickFeedback(false);
    canClaim = false;
    // The qualified name is essential: it calls the namespace function that works on the record.
    // Without it this method would call itself. When it refuses, the row stays as it is.
    if (!glasspin::ClaimBonusBank()) return;
    SetActive(canClaimOBj, false);
    if (engine::GameObject* mark = hasClaimOBj.Get()) {
        mark->SetActive(true);
        PopIn(mark->transform());
    }
    if (PopupBattlePassController* s = PopupBattlePassController::Instance()) s->ReloadNotifi();
}

// ---- claim panel ----

void PopupClaimBattlePass::Open() {
    engine::GameObject* go = gameObject();
    if (engine::RectTransform* box = panelBox.Get()) {
        // PlayCloseAnimation shrinks the box to half size. Stopping that animation and resetting
        // the scale lets a panel reopened in the middle of it appear at full size.
        engine::Tween::Kill(box->transform());
        box->transform().SetLocalScale({1, 1, 1});
    }
    auto* group = GetComponent<engine::CanvasGroup>();
    if (group) {
        // Input stays blocked until the fade-in has finished; the completion callback below
        // switches it on.
        group->interactable = false;
        group->alpha = 0;
    }
    // Its buttons wait for the list: a claim never takes a half-collected list.
    if (engine::Button* b = btnClaim.Get()) b->gameObject()->SetActive(false);
    if (engine::Button* b = btnClose.Get()) b->gameObject()->SetActive(false);
    go->SetActive(true);
    if (group) engine::UiTween::Fade(group, 1, 0.3f).OnComplete([g = engine::HandleOf(group)] {
        if (engine::CanvasGroup* c = g.Get()) c->interactable = true;
    });
    StartRoutine(IEShowListItem(this));
    // IEStart sets its shown-once key just before it calls Open, so saving the preferences here
    // covers that key as well.
    engine::PlayerPrefs::SaveInBackground();
}

namespace {

// A missing slot, or one without a canvas group, is left as it is.
void FadeIn(BonusItemUI* slot) {
    auto* group = slot ? slot->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    group->alpha = 0;
    engine::UiTween::Fade(group, 1, 0.3f);
}

}  // namespace

// Matches slots and buckets by index and hides the slots left over, so passing empty buckets
// clears the track. The claim and claimed marks stay off in this panel; `locked` is used for VIP
// rewards when the pass has not been bought.
void PopupClaimBattlePass::ShowSlots(std::vector<engine::Handle<BonusItemUI>>& slots, const PassBuckets& buckets, bool locked) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        BonusItemUI* slot = slots[i].Get();
        if (!slot) continue;
        const bool on = i < buckets.items.size();
        slot->gameObject()->SetActive(on);
        if (on) slot->SetBonusItem(buckets.items[i], false, false, locked);
    }
}

void PopupClaimBattlePass::LayOut() {
    // Each track's caption and its lines of three, a track without buckets left out, and the
    // panel as tall as what it holds.
    constexpr float kLine = 190, kSlotWidth = 270;
    // y is the next free height, counted downwards from the top of the box, so it gets more
    // negative with each section.
    float y = -160;
    const struct {
        engine::Handle<engine::Text>& caption;
        std::vector<engine::Handle<BonusItemUI>>& slots;
        std::size_t shown;
    } tracks[] = {{freeCaption, freeItemClaim, freeBuckets.items.size()}, {vipCaption, vipItemClaim, vipBuckets.items.size()}};
    for (const auto& t : tracks) {
        if (engine::Text* c = t.caption.Get()) c->gameObject()->SetActive(t.shown > 0);
        // A track without buckets takes no room, since y is not moved for it; the next track
        // starts where this one would have been.
        if (t.shown == 0) continue;
        if (engine::Text* c = t.caption.Get()) c->rectTransform()->SetAnchoredPosition({0, y});
        for (std::size_t i = 0; i < t.slots.size() && i < t.shown; ++i) {
            auto* rect = t.slots[i] ? t.slots[i]->GetComponent<engine::RectTransform>() : nullptr;
            const float col = static_cast<float>(i % 3), line = static_cast<float>(i / 3);
            if (rect) rect->SetAnchoredPosition({-kSlotWidth + kSlotWidth * col, y - 80 - kLine * line});
        }
        // Adding 2 before the division rounds the lines up: four buckets give 6 / 3 = 2. Four free
        // buckets and one VIP bucket take 80 + 380 + 30 = 490 and 80 + 190 + 30 = 300, so the VIP
        // caption stands at -650 and y ends at -950.
        y -= 80 + kLine * static_cast<float>((t.shown + 2) / 3) + 30;
    }
    // In that example the box becomes 950 + 200 = 1150 tall. The extra 200 holds the button, which
    // stands 40 above the lower edge and is 140 high.
    if (engine::RectTransform* box = panelBox.Get()) box->SetSizeDelta({box->SizeDelta().x, -y + 200});
}

engine::Routine PopupClaimBattlePass::IEShowListItem(PopupClaimBattlePass* self) {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    BattlePassManager* pass = Pass();
    if (!pass) co_return;
    // An earlier claim leaves this button switched off, so it is switched on again for the new
    // list. It is still hidden at this point.
    if (engine::Button* c = self->btnClaim.Get()) c->interactable = true;
    self->freeBuckets = CollectFreeTrack(*pass);
    // Clearing the VIP list makes the first LayOut size the box for the free track alone, and the
    // empty ShowSlots call hides free slots left from an earlier opening.
    self->vipBuckets = {};
    self->ShowSlots(self->freeItemClaim, {}, false);
    self->LayOut();
    // The free buckets one by one, each fading in.
    for (std::size_t i = 0; i < self->freeBuckets.items.size() && i < self->freeItemClaim.size(); ++i) {
        if (BonusItemUI* slot = self->freeItemClaim[i].Get()) {
            FadeIn(slot);
            slot->gameObject()->SetActive(true);
            slot->SetBonusItem(self->freeBuckets.items[i], false, false, false);
        }
        // The pause between slots makes them appear one after another, a tenth of a second apart.
        co_await engine::Seconds(0.1);
    }
    co_await engine::EndOfFrame();
    self->vipBuckets = CollectVipTrack(*pass);
    // The bank rides with the VIP coins when the season has ended.
    if (pass->CanClaimBonusBank() && pass->battlePassSaveModel.status > 0) {
        // The bank's coins join the list as an ordinary gold reward, and carriesBank marks that
        // the list includes them.
        AddToBuckets(self->vipBuckets.items, {pass->BankAmount(), 0, RewardType::Gold});
        self->vipBuckets.carriesBank = true;
    }
    const bool vip = pass->battlePassSaveModel.buyVipPass == 1;
    // Without the VIP pass its rewards are still shown, with a lock on each.
    self->ShowSlots(self->vipItemClaim, self->vipBuckets, !vip);
    self->LayOut();
    for (std::size_t i = 0; i < self->vipBuckets.items.size() && i < self->vipItemClaim.size(); ++i) FadeIn(self->vipItemClaim[i].Get());
    co_await engine::EndOfFrame();
    // VIP rewards count only when the pass has been bought: with no free buckets and two VIP ones,
    // a player without the pass gets Close and not Claim. The buttons appear here, after both
    // lists are complete.
    const bool claimable = !self->freeBuckets.Empty() || (vip && !self->vipBuckets.Empty());
    if (engine::Button* c = self->btnClaim.Get()) c->gameObject()->SetActive(claimable);
    if (engine::Button* c = self->btnClose.Get()) c->gameObject()->SetActive(!claimable);
}

void PopupClaimBattlePass::ClaimAction() {
    // Any claim still running blocks another one, so the same lists cannot be started twice.
    if (isClaimItem || isClaimFreeItems || isClaimVipItems) return;
    ClickFeedback();
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const bool vip = pass->battlePassSaveModel.buyVipPass == 1;
    // The free claim is started first, so isClaimFreeItems is up by the time the VIP routine waits
    // for it to drop.
    if (!freeBuckets.Empty()) StartRoutine(ClaimFreePass(this));
    if (vip && !vipBuckets.Empty()) StartRoutine(ClaimVipPass(this));
    // Close takes over the place of Claim. CheckEndPass refuses to act while the claim flags are
    // up, so an early tap on it does not cut the claim short.
    if (engine::Button* c = btnClaim.Get()) c->gameObject()->SetActive(false);
    if (engine::Button* c = btnClose.Get()) c->gameObject()->SetActive(true);
}

engine::Routine PopupClaimBattlePass::ClaimFreePass(PopupClaimBattlePass* self) {
    // isClaimFreeItems holds back the tail of the VIP routine. isClaimItem blocks the panel's two
    // buttons and keeps IEStart from hiding the panel in the middle of a claim.
    self->isClaimFreeItems = true;
    self->isClaimItem = true;
    if (engine::Button* c = self->btnClaim.Get()) c->interactable = false;
    // Recorded (and owed) in this frame, before anything is credited.
    ClaimTrack(self->freeBuckets, false, "masterpass");
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    const bool vipNext = !self->vipBuckets.Empty() && Pass() && Pass()->battlePassSaveModel.buyVipPass == 1;
    co_await engine::Seconds(vipNext ? 3.0 : 1.0);
    self->isClaimItem = false;
    self->isClaimFreeItems = false;
}

engine::Routine PopupClaimBattlePass::ClaimVipPass(PopupClaimBattlePass* self) {
    self->isClaimVipItems = true;
    self->isClaimItem = true;
    if (engine::Button* c = self->btnClaim.Get()) c->interactable = false;
    // The VIP tiers and the bank are recorded now, so neither the bank row nor the screen can
    // pay them again while the free show plays; the VIP show follows the free one.
    PassBuckets taken = self->vipBuckets;
    std::vector<BonusItems> items;
    {
        BattlePassManager* pass = Pass();
        if (pass) {
            // ClaimTrack grants at once; the show queue keeps the VIP show after the free one.
            ClaimTrack(taken, true, "masterpass");
        }
    }
    // The copy has been handed to ClaimTrack, so the member's items are dropped and a later claim
    // from this panel does not find them again.
    self->vipBuckets.items.clear();
    // Keeps the claim flags up until the free claim has ended, so the panel counts as busy until
    // both are through.
    co_await engine::Until([self] { return !self->isClaimFreeItems; });
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    self->isClaimItem = false;
    self->isClaimVipItems = false;
}

// Shared by the Close button and the back key. It either returns to the reloaded screen or, when
// the next season is due, claims what is left and starts that season.
void PopupClaimBattlePass::CheckEndPass() {
    ClickFeedback();
    if (isClaimItem || isClaimFreeItems || isClaimVipItems || startingSeason) return;
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    // With no new season due there is nothing to start: half a second later the screen is reloaded
    // and the panel hidden. Both are looked up again at that time, since either may be gone.
    if (r.Status() != BattlePassSeasonStatus::NextSeasonDue) {
        const auto self = engine::HandleOf(this);
        engine::Tween::DelayedCall(0.5f, [self] {
            if (PopupBattlePassController* s = PopupBattlePassController::Instance()) s->ReloadData();
            if (PopupClaimBattlePass* p = self.Get()) p->gameObject()->SetActive(false);
        });
        return;
    }
    const bool vip = r.buyVipPass == 1;
    // Adds up how long the claims get before the season changes, at 0.3 seconds a bucket. Four
    // free and two VIP buckets give 1.2 + 0.6 + 1.5 = 3.3 seconds; with nothing to claim the wait
    // is 0.1.
    float x = 0;
    if (!freeBuckets.Empty()) {
        x += 0.3f * static_cast<float>(freeBuckets.items.size());
        StartRoutine(ClaimFreePass(this));
    }
    if (vip && !vipBuckets.Empty()) {
        x += 0.3f * static_cast<float>(vipBuckets.items.size());
        StartRoutine(ClaimVipPass(this));
    }
    // Raised before the routine starts, so another tap or back press during the wait cannot start
    // a second season.
    startingSeason = true;
    StartRoutine(IEStartNewSeason(this, x > 0 ? x + 1.5f : 0.1f));
}

engine::Routine PopupClaimBattlePass::IEStartNewSeason(PopupClaimBattlePass* self, float delay) {
    co_await engine::Seconds(delay);
    // Both claims have recorded their tiers and saved (they do so in their first frame); the
    // new season waits for their routines all the same.
    co_await engine::Until([self] { return !self->isClaimItem && !self->isClaimFreeItems && !self->isClaimVipItems; });
    // The claims must be over before this call, because they refer to the tiers of the season that
    // ends here.
    if (BattlePassManager* pass = Pass()) pass->StartNewSeason();
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    // Lowered once the new season is in the record, so the panel answers to CheckEndPass again
    // when it is next opened.
    self->startingSeason = false;
    if (PopupBattlePassController* s = PopupBattlePassController::Instance()) s->ReloadData();
    self->PlayCloseAnimation();
}

void PopupClaimBattlePass::PlayCloseAnimation() {
    // The panel fades while it bounces out and shrinks away, then hides.
    if (engine::RectTransform* box = panelBox.Get()) {
        engine::Transform& t = box->transform();
        engine::Tween::Kill(t);
        // The bounce takes 0.05 and the shrinking 0.25 seconds, together as long as the 0.3 second
        // fade that ends by hiding the panel.
        engine::Tween::Sequence().Append(engine::Tween::Scale(t, 1.05f, 0.05f)).Append(engine::Tween::Scale(t, 0.5f, 0.25f));
    }
    const auto h = engine::HandleOf(this);
    auto hide = [h] {
        PopupClaimBattlePass* p = h.Get();
        if (!p) return;
        p->gameObject()->SetActive(false);
        // The box is left at half size by the animation, so its scale is restored for the next
        // opening once it is out of sight.
        if (engine::RectTransform* box = p->panelBox.Get()) box->transform().SetLocalScale({1, 1, 1});
    };
    // Hiding waits for the fade to complete; without a canvas group there is no fade to wait for.
    if (auto* group = GetComponent<engine::CanvasGroup>()) engine::UiTween::Fade(group, 0, 0.3f).OnComplete(hide);
    else hide();
}

void PopupClaimBattlePass::Update() {
    // Goes through the same method as the Close button, so the back key obeys the same guards
    // against a running claim.
    if (engine::Input::BackPressed()) CheckEndPass();
}

// ---- claim tutorial ----

void TutClaimBattlePass::OnEnable() { Place(); }

// Runs each time the tutorial is activated, so the source has to be set by then. If either slot is
// missing, the copy is left where it is.
void TutClaimBattlePass::Place() {
    BonusItemUI* source = itemBonusSource.Get();
    BonusItemUI* copy = itemBonusCopy.Get();
    if (!source || !copy) return;
    PlaceOver(copy->GetComponent<engine::RectTransform>(), source->GetComponent<engine::RectTransform>());
    // The copy takes the source's first reward and is drawn as claimable whatever the real state,
    // since it stands for a reward ready to be tapped.
    copy->SetBonusItem(source->bonusItems, true, false, false);
}

void TutClaimBattlePass::Update() {
    // Only a press that begins in this frame counts. A finger or button held down since before the
    // tutorial appeared does not put it away.
    if (engine::Input::GetMouseButtonDown(0) || (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began))
        gameObject()->SetActive(false);
}

// ---- alerts ----

void TextAlert::PushAlert(const std::string& /*alertTerm*/) {
    // Each call makes a notice of its own in the container and removes it after 1.5 seconds, so
    // calls in quick succession can overlap. The timer holds a handle, because the notice may
    // disappear earlier along with the screen.
    engine::GameObject* container = transContainer.Get();
    if (!container || !txtMessAlert) return;
    engine::GameObject* alert = txtMessAlert(container);
    if (!alert) return;
    alert->SetActive(true);
    engine::Tween::DelayedCall(1.5f, [h = engine::HandleOf(alert)] {
        if (engine::GameObject* g = h.Get()) engine::Object::Destroy(g);
    }).SetTarget(alert);
}

// Counts the notices in the container that are still active, recognising them by the name their
// factory gives them.
int TextAlert::Shown() const {
    const engine::GameObject* container = transContainer.Get();
    if (!container) return 0;
    int n = 0;
    for (const engine::GameObject* child : container->Children())
        if (child->name == "TextAlertShown" && child->ActiveSelf()) ++n;
    return n;
}

// ---- the screen ----

void PopupBattlePassController::Awake() { instance = engine::HandleOf(this); }

void PopupBattlePassController::OnDestroy() {
    // Cleared only if it still points here: a newer screen may already have registered itself, and
    // it must not be dropped when the old one is destroyed.
    if (instance.Get() == this) instance = {};
    // Undoes the raised sorting order that OpenPassScreen may have given the host.
    if (VornPlugins::InGamePopupController::HasInstance()) VornPlugins::InGamePopupController::Instance()->ResetOrder();
}

void PopupBattlePassController::Start() {
    instance = engine::HandleOf(this);
    // Hidden until ReloadNotifi, which IEStart calls, has counted the rewards and decided whether
    // the button takes taps.
    if (engine::Button* b = btnClaimAll.Get()) b->gameObject()->SetActive(false);
    StartRoutine(IEStart(this, 0));
}

void PopupBattlePassController::LateUpdate() {
    // A normalized position of 1 is the top of the list. From here on a pull beyond it is set back
    // each frame, but not before IEStart has raised isInit.
    if (!isInit) return;
    if (engine::ScrollView* s = shopScrollRect.Get(); s && s->VerticalNormalizedPosition() > 1.0f)
        s->SetVerticalNormalizedPosition(1.0f);
}

std::string PopupBattlePassController::ForMatTimeCounterSeason(int seconds) { return glasspin::ForMatTimeCounterSeason(seconds); }

int PopupBattlePassController::ExchangePrice() const {
    BattlePassManager* pass = Pass();
    if (!pass) return 0;
    const BattlePassModel* tier = pass->TierInProgress();
    if (!tier) return 0;
    // Never negative: a tier whose points are already there counts as missing none.
    const int missing = std::max(0, tier->requestValue - pass->battlePassSaveModel.numbPoint);
    // Rounds down but charges at least one coin. At a rate of 1.5, seven missing points cost
    // floor(10.5) = 10, and no missing points still cost 1. A result of 0 therefore means that
    // there is no manager or no tier in progress.
    return std::max(1, static_cast<int>(std::floor(pass->Season().ExchangeRate() * static_cast<float>(missing))));
}

void PopupBattlePassController::ReloadNotifi() {
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const int free = pass->CheckNotifiCanClaimFree();
    const int vip = pass->CheckNotifiCanClaimVip();
    if (engine::Text* t = lblNumbFree.Get()) t->text = Two(free);
    SetActive(notifiClaimFree, free > 0);
    if (engine::Text* t = lblNumbVip.Get()) t->text = Two(vip);
    SetActive(notifiClaimVip, vip > 0);
    if (engine::Button* b = btnClaimAll.Get()) {
        b->gameObject()->SetActive(true);
        // Takes taps when something can be claimed on either track, the tutorial is over and no
        // claim-all is running. ClaimAllRoutine therefore has to lower isClaimItem before its
        // reload calls this again.
        b->interactable = free + vip > 0 && pass->battlePassSaveModel.finishedTut && !isClaimItem;
    }
}

void PopupBattlePassController::ReloadData() {
    // Ends the earlier IEStart and its countdown, which would otherwise run beside the new ones.
    // It stops the calling routine too, so the routines of this screen make ReloadData their last
    // step.
    StopAllRoutines();
    StartRoutine(IEStart(this, 0));
}

// Turns a row's place into a scroll position, where 1 is the top and 0 the bottom. SnapRoutine
// passes the content's height, the row's height, the row's anchored y (negative downwards) and the
// view's height, in that order.
float PopupBattlePassController::SnapTarget(float H, float h, float y, float V) {
    const float room = H - V;
    // A list no taller than its view has nowhere to scroll.
    if (!(room > 0.5f) || !std::isfinite(room)) return 1.0f;
    // p is how far the row's middle lies down the scrollable part. For H 3000, h 240, y -1320 and
    // V 1000 the room is 2000, p is (-120 + 1320) / 2000 = 0.6, and the result is 0.4 + 0.025 =
    // 0.425.
    const float p = (-0.5f * h - y) / room;
    // A row above the start of the range gets 1.025, just over the top; SnapRoutine caps the
    // result at 1. At the other end p is limited to 1, so the smallest result is 0.025.
    if (p < 0) return 1.025f;
    return 1.0f - std::min(p, 1.0f) + 0.025f;
}

void PopupBattlePassController::SnapTo(engine::RectTransform* row) { StartRoutine(SnapRoutine(this, engine::HandleOf(row))); }

engine::Routine PopupBattlePassController::SnapRoutine(PopupBattlePassController* self, engine::Handle<engine::RectTransform> row) {
    // The rows have only just been switched on or filled when this starts, so it lets some time
    // pass before measuring. The layout is then brought up to date below, right before the sizes
    // and the row's position are read.
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.15);
    engine::ScrollView* scroll = self->shopScrollRect.Get();
    engine::RectTransform* r = row.Get();
    engine::RectTransform* content = self->contentPanel.Get();
    if (!scroll || !r || !content) co_return;
    engine::Ui::UpdateLayout();
    const float target = SnapTarget(content->Size().y, r->Size().y, r->AnchoredPosition().y, scroll->Viewport()->Size().y);
    // One scroll tween at a time: an older one would keep pulling the same position towards its
    // own target.
    self->scrollTween.Kill();
    const auto s = engine::HandleOf(scroll);
    self->scrollTween = engine::Tween::To([s] { return s ? s->VerticalNormalizedPosition() : 1.0f; },
                                          [s](float v) {
                                              if (engine::ScrollView* sv = s.Get()) sv->SetVerticalNormalizedPosition(v);
                                          },
                                          std::min(target, 1.0f), 1.0f)
                            .SetEase(engine::Ease::InOutQuad)
                            .SetTarget(self);
}

namespace {

// Moves `rect` under `parent` where it stands on the screen now (the rect transform rewrites the
// local position, so the place is carried over by hand).
void MoveUnderKeepingPlace(engine::RectTransform* rect, engine::RectTransform* parent) {
    // Nothing to do if either end is missing or the rect already hangs there; going on would only
    // reset its anchors.
    if (!rect || !parent || &rect->transform().Parent()->gameObject() == parent->gameObject()) return;
    // The rect's own origin in world space, which is the point kept in place.
    const Vector2 world = rect->WorldMatrix().Apply({0, 0});
    const engine::Affine2 m = parent->WorldMatrix();
    // Solves the parent's matrix backwards by hand. With a scale of 2 (a = d = 2, b = c = 0) det
    // is 4, and an offset of (10, 6) becomes (5, 3) in the parent's units. A determinant of 0
    // means the parent is scaled flat and has no inverse, so the rect stays where it was.
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0) return;
    const Vector2 d{world.x - m.tx, world.y - m.ty};
    const Vector2 local{(m.d * d.x - m.c * d.y) / det, (m.a * d.y - m.b * d.x) / det};
    rect->gameObject()->SetParent(parent->gameObject(), false);
    rect->transform().SetAsLastSibling();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Anchors in the middle measure from the parent's centre and not from its origin, so the
    // centre is subtracted.
    rect->SetAnchoredPosition(local - parent->LocalRect().Center());
}

}  // namespace

engine::Routine PopupBattlePassController::IEStart(PopupBattlePassController* self, float delay) {
    BattlePassManager* pass = Pass();
    if (!pass) co_return;
    // Keeps LateUpdate away from the list while it is being filled and positioned.
    self->isInit = false;
    if (PopupClaimBattlePass* panel = self->popupClaimEndSeason.Get(); panel && !panel->isClaimItem) panel->gameObject()->SetActive(false);
    // A reference to the live record and not a copy, so the checks after each wait see the values
    // of that moment.
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    if (engine::RectTransform* m = self->airPlane.Get()) m->gameObject()->SetActive(false);
    PlayPassPlane(self->plane.Get());
    self->ReloadNotifi();
    co_await engine::EndOfFrame();
    SetActive(self->vipActiveObj, r.buyVipPass == 1);
    if (engine::Button* b = self->btnBuyVip.Get()) {
        b->gameObject()->SetActive(r.buyVipPass == 0);
        // A reload during a purchase must not offer the button again before the store has
        // answered.
        b->interactable = !engine::StoreService::Instance().IsPurchasing();
    }
    if (engine::Text* t = self->lblLevel.Get()) t->text = Two(r.passID);
    // No tier in progress is taken as a finished pass: the bar is full, the label reads "Max" and
    // the exchange is not offered.
    const BattlePassModel* tier = pass->TierInProgress();
    const bool finished = tier == nullptr;
    if (tier) {
        if (engine::Image* f = self->imgProgress.Get())
            f->fillAmount = tier->requestValue < 1 ? 1.0f : std::min(1.0f, static_cast<float>(r.numbPoint) / static_cast<float>(tier->requestValue));
        if (engine::Text* t = self->lblProgress.Get()) t->text = std::to_string(r.numbPoint) + "/" + std::to_string(tier->requestValue);
    } else {
        if (engine::Text* t = self->lblProgress.Get()) t->text = "Max";
        if (engine::Image* f = self->imgProgress.Get()) f->fillAmount = 1;
    }
    // The first opening shows the list from its end, then scrolls it up to the first tier.
    const bool firstOpening = !r.finishedTut;
    // Set here at once and again further down, after the rows exist and the content has its full
    // height.
    if (firstOpening)
        if (engine::ScrollView* sv = self->shopScrollRect.Get()) sv->SetVerticalNormalizedPosition(0);
    const bool running = r.Status() == BattlePassSeasonStatus::SeasonRunning;
    SetActive(self->waitingStartObj, r.Status() == BattlePassSeasonStatus::SeasonBreak);
    if (running) self->StartRoutine(SeasonCountdown(self));
    else if (r.Status() == BattlePassSeasonStatus::SeasonBreak) self->StartRoutine(NextSeasonCountdown(self));
    else if (engine::Text* t = self->lblTime.Get()) t->text = "End";
    // The exchange: offered only while the points it pays for can be taken.
    const bool canExchange = running && !finished && pass->BattlePassConfigEnable();
    // Hidden in a break, after the last tier or when the pass is disabled, the same conditions
    // under which ExchangeGoldAction refuses.
    if (engine::Button* g = self->goldExchange.Get()) g->gameObject()->SetActive(canExchange);
    if (engine::Text* t = self->lblGoldExchange.Get()) t->text = std::to_string(self->ExchangePrice());
    co_await engine::EndOfFrame();
    if (BattlePassBankUI* bank = self->bonusBankCell.Get()) bank->ReloadData();
    // One row per tier.
    const auto& tiers = pass->Season().listBattlePassModel;
    // Adds rows until there are as many as tiers and keeps them for later refreshes. A factory
    // that returns null ends the loop, which would otherwise run forever.
    while (self->listBattlePassCell.size() < tiers.size() && self->makeRow) {
        BattlePassCellUI* row = self->makeRow();
        if (!row) break;
        self->listBattlePassCell.push_back(engine::HandleOf(row));
        // A new row is appended behind the bank, so the bank is moved to the end again.
        if (BattlePassBankUI* bank = self->bonusBankCell.Get()) bank->transform().SetAsLastSibling();
    }
    engine::RectTransform* current = nullptr;
    for (std::size_t i = 0; i < self->listBattlePassCell.size(); ++i) {
        BattlePassCellUI* row = self->listBattlePassCell[i].Get();
        if (!row) continue;
        // Rows beyond the tier count are hidden and not destroyed, so a season with fewer tiers
        // can reuse a longer list.
        const bool on = i < tiers.size();
        row->gameObject()->SetActive(on);
        if (!on) continue;
        row->SetBattlePassData(tiers[i], true);
        // Stays null when no tier has the record's passID; the list is then scrolled to the bank
        // instead.
        if (tiers[i].id == r.passID) current = row->GetComponent<engine::RectTransform>();
    }
    if (firstOpening) {
        engine::Ui::UpdateLayout();
        if (engine::ScrollView* sv = self->shopScrollRect.Get()) sv->SetVerticalNormalizedPosition(0);
    } else if (!current) {
        if (BattlePassBankUI* bank = self->bonusBankCell.Get()) self->SnapTo(bank->GetComponent<engine::RectTransform>());
    } else if (r.passID > 1) {
        self->SnapTo(current);
    }
    // One second after a coin exchange, about as long as the row's fill animation takes, and zero
    // for an ordinary reload.
    co_await engine::Seconds(delay);
    // The claim panel, once per season state, when something is left to claim.
    if (r.Status() == BattlePassSeasonStatus::NextSeasonDue) {
        // When the panel has been shown before or nothing is left to claim, the pass is reset and
        // saved, and the screen starts over on the fresh record. The return matters, because the
        // code below belongs to the state that has just been replaced.
        if (engine::PlayerPrefs::GetInt(BattlePassManager::kShowClaimKey) == 1 || pass->CheckNotifiCanClaimItem() == 0) {
            pass->ResetBattlePass(0);
            pass->SaveData();
            co_await engine::Seconds(0.5);
            self->ReloadData();
            co_return;
        }
        // Stored before the panel opens, so the next pass through here takes the reset branch and
        // does not show the panel again.
        engine::PlayerPrefs::SetInt(BattlePassManager::kShowClaimKey, 1);
        if (PopupClaimBattlePass* panel = self->popupClaimEndSeason.Get()) panel->Open();
    } else if (r.Status() == BattlePassSeasonStatus::SeasonBreak) {
        // The break has its own key, so a panel shown during the break does not use up the one
        // shown when the next season is due.
        if (engine::PlayerPrefs::GetInt(BattlePassManager::kShowClaimKey2) != 1 && pass->CheckNotifiCanClaimItem() > 0) {
            engine::PlayerPrefs::SetInt(BattlePassManager::kShowClaimKey2, 1);
            if (PopupClaimBattlePass* panel = self->popupClaimEndSeason.Get()) panel->Open();
        }
    }
    co_await engine::Seconds(0.6);
    self->isInit = true;
    // Under the content the marker draws over every row, not only the rows before its own.
    if (engine::RectTransform* m = self->airPlane.Get()) {
        MoveUnderKeepingPlace(m, self->contentPanel.Get());
        m->gameObject()->SetActive(true);
    }
    if (!pass->battlePassSaveModel.finishedTut) {
        // Recorded and saved before the tutorial plays, so leaving the screen halfway does not
        // bring it back at the next opening.
        pass->battlePassSaveModel.finishedTut = true;
        if (engine::Button* b = self->btnClaimAll.Get()) b->interactable = false;
        pass->SaveData();
        co_await engine::Seconds(0.5);
        // The timed scroll up the whole list, then the claim tutorial on the first tier.
        engine::ScrollView* scroll = self->shopScrollRect.Get();
        if (scroll) {
            // 0.2 seconds a tier with a limit of 4: ten tiers scroll in 2 seconds, and thirty
            // would need 6 and are cut to 4.
            const float seconds = std::min(static_cast<float>(pass->Season().TierCount()) * 0.2f, 4.0f);
            self->scrollTween.Kill();
            self->isTutorialScrolling = true;
            const auto sv = engine::HandleOf(scroll);
            self->scrollTween = engine::Tween::To([sv] { return sv ? sv->VerticalNormalizedPosition() : 1.0f; },
                                                  [sv](float v) {
                                                      if (engine::ScrollView* x = sv.Get()) x->SetVerticalNormalizedPosition(v);
                                                  },
                                                  1.0f, seconds)
                                    .SetEase(self->curve)
                                    .SetTarget(self);
            // Waits for the tween to end in any way, finished or killed, so the tutorial cannot
            // get stuck on it.
            co_await engine::Until([self] { return !self->scrollTween.IsActive(); });
            self->isTutorialScrolling = false;
        }
        co_await engine::Seconds(0.2);
        // Sets the exact top and updates the layout, because the tutorial copies the first slot
        // from where it stands at that moment.
        if (engine::ScrollView* sv = self->shopScrollRect.Get()) sv->SetVerticalNormalizedPosition(1.0f);
        engine::Ui::UpdateLayout();
        if (engine::GameObject* t = self->tutClaimItem.Get()) {
            if (auto* tut = t->GetComponent<TutClaimBattlePass>(); tut && !self->listBattlePassCell.empty()) {
                if (BattlePassCellUI* first = self->listBattlePassCell.front().Get()) {
                    // Has to be set before the tutorial is activated below, since OnEnable places
                    // the copy right then.
                    tut->itemBonusSource = first->freeBonusItem;
                }
            }
            t->SetActive(true);
            t->transform().SetAsLastSibling();
        }
        // The claim-all button was switched off for the scroll; this recount switches it on again
        // if there is something to claim.
        self->ReloadNotifi();
    }
}

engine::Routine PopupBattlePassController::SeasonCountdown(PopupBattlePassController* self) {
    // Returns when the countdown is over. The manager then checks its data before the reload, so
    // that IEStart reads the record after that check.
    co_await CountDownSeason(BattlePassSeasonStatus::SeasonRunning, self->lblTime.Get());
    co_await engine::EndOfFrame();
    co_await engine::Seconds(1.0);
    if (BattlePassManager* pass = Pass()) pass->CheckBattlePassData();
    co_await engine::EndOfFrame();
    self->ReloadData();
}

engine::Routine PopupBattlePassController::NextSeasonCountdown(PopupBattlePassController* self) {
    co_await CountDownSeason(BattlePassSeasonStatus::SeasonBreak, self->lblTimeStart.Get(), self->lblTime.Get());
    co_await engine::EndOfFrame();
    if (BattlePassManager* pass = Pass()) pass->CheckBattlePassData();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(1.0);
    self->ReloadData();
}

void PopupBattlePassController::InfoAction() {
    ClickFeedback();
    OpenBattlePassInfo();
}

void PopupBattlePassController::CloseAction() {
    ClickFeedback();
    if (auto* c = GetComponent<BaseGame::PopupController>()) c->ClosePopup();
    // Cleared at once and not left to OnDestroy, so an OpenPassScreen call right after closing
    // builds a new screen instead of reporting this one as open.
    instance = {};
    // Claims made here change what is still waiting, so the home screen's counter is refreshed.
    if (HomeBattlePassUI* home = HomeBattlePassUI::Instance()) home->ReloadNotifi();
}

void PopupBattlePassController::ExchangeGoldAction() {
    ClickFeedback();
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const BattlePassModel* tier = pass->TierInProgress();
    // Coins are taken only when the points they buy can be credited.
    if (!tier || !pass->BattlePassConfigEnable() || pass->battlePassSaveModel.Status() != BattlePassSeasonStatus::SeasonRunning) return;
    const int price = ExchangePrice();
    // Too few coins, or no data manager, closes the screen and takes nothing.
    if (!DataManager::HasInstance() || DataManager::Ins()->gameData.coinAmount < price) {
        CloseAction();
        return;
    }
    // If the coins cannot be taken, no points are added and no tier is noted.
    if (!DataManager::Ins()->ChangeCoinAmount(-price, "exchange_master_pass", {})) return;
    // The tier's id and its missing points are read before AddPoint, after which the record may
    // already stand on another tier.
    const int tierId = tier->id;
    const int missing = std::max(0, tier->requestValue - pass->battlePassSaveModel.numbPoint);
    std::string ids = engine::PlayerPrefs::GetString(BattlePassManager::kPassBuyIdsKey);
    // The bought tiers are kept as one string joined by underscores: after tier 3, buying tier 5
    // stores "3_5".
    ids = ids.empty() ? std::to_string(tierId) : ids + "_" + std::to_string(tierId);
    engine::PlayerPrefs::SetString(BattlePassManager::kPassBuyIdsKey, ids);
    engine::Log::Info("pass_buy_ids: " + ids);
    // The points (and the coins) are in the records before the row's animation claims the tier.
    pass->AddPoint(missing, true);
    DataManager::Ins()->SaveData();
    for (const auto& h : listBattlePassCell)
        if (BattlePassCellUI* row = h.Get(); row && row->hasModel && row->battlePassModel.id == tierId) row->AnimFullPass();
    // Restarts the refresh as ReloadData does, but with a one second delay. The row's fill is a
    // tween and not one of this screen's routines, so it goes on.
    StopAllRoutines();
    StartRoutine(IEStart(this, 1.0f));
}

void PopupBattlePassController::ClaimAllPrize() {
    // The flag goes up before the routine starts, so a second tap in the same frame is ignored as
    // well.
    if (isClaimItem) return;
    isClaimItem = true;
    if (engine::Button* b = btnClaimAll.Get()) b->interactable = false;
    StartRoutine(ClaimAllRoutine(this));
}

engine::Routine PopupBattlePassController::ClaimAllRoutine(PopupBattlePassController* self) {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    BattlePassManager* pass = Pass();
    if (!pass) co_return;
    PassBuckets free = CollectFreeTrack(*pass);
    co_await engine::EndOfFrame();
    PassBuckets vip = CollectVipTrack(*pass);
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    // The bank comes along only if it is unclaimed, all tiers are complete, it holds at least one
    // coin and the next season is due.
    vip.carriesBank = r.claimBonusBank == 0 && pass->AllTiersCompleted() && pass->BankAmount() >= 1 &&
                      r.Status() == BattlePassSeasonStatus::NextSeasonDue;
    co_await engine::EndOfFrame();
    // Recorded and saved before the show, in one frame.
    ClaimTrack(free, false, "masterpass");
    // The VIP list is collected in any case but claimed only with the pass; otherwise it is simply
    // dropped when the routine ends.
    if (r.buyVipPass == 1) ClaimTrack(vip, true, "masterpass");
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.75);
    // Must come before ReloadData: the reload stops this routine, and ReloadNotifi keeps the
    // button off for as long as the flag is up.
    self->isClaimItem = false;
    self->ReloadData();
}

void PopupBattlePassController::BuyVipAction() {
    ClickFeedback();
    BattlePassManager* pass = Pass();
    if (!pass || pass->battlePassSaveModel.buyVipPass == 1) return;
    engine::Button* button = btnBuyVip.Get();
    const auto self = engine::HandleOf(this);
    // The callback can arrive much later, so it captures a handle to the screen and asks for the
    // manager again instead of keeping pointers.
    const bool asked = engine::StoreService::Instance().Purchase(kVipProduct, [self](engine::PurchaseOutcome outcome) {
        // The purchase belongs to the record, whether or not the screen is still open.
        BattlePassManager* p = Pass();
        // Written only while the record still says unbought, so a repeated success does not save
        // again.
        if (outcome == engine::PurchaseOutcome::Purchased && p && p->battlePassSaveModel.buyVipPass == 0) {
            p->battlePassSaveModel.buyVipPass = 1;
            p->SaveData();
        }
        PopupBattlePassController* s = self.Get();
        // With the screen gone there is nothing here to redraw, but the new VIP rewards may change
        // the home screen's counter.
        if (!s) {
            if (HomeBattlePassUI* home = HomeBattlePassUI::Instance()) home->ReloadNotifi();
            return;
        }
        if (engine::Button* b = s->btnBuyVip.Get()) b->interactable = true;
        if (outcome == engine::PurchaseOutcome::Failed)
            if (TextAlert* a = s->textAlert.Get()) a->PushAlert(kPurchaseFailedText);
        // Done for every outcome: after a success it swaps the button for the VIP title, otherwise
        // it restores the normal state.
        s->ReloadData();
    });
    // Switched off only if the store accepted the request, because it is the outcome callback that
    // switches the button on again.
    if (asked && button) button->interactable = false;
}

// ---- opening ----

engine::GameObject* PassScreenObject() {
    PopupBattlePassController* s = PopupBattlePassController::Instance();
    return s ? s->gameObject() : nullptr;
}

bool OpenPassScreen() {
    // An open screen is refreshed and reported as success, so repeated calls do not stack a second
    // one.
    if (PopupBattlePassController* s = PopupBattlePassController::Instance()) {
        s->ReloadNotifi();
        return true;
    }
    const Vector2 screen = engine::Ui::ScreenSize();
    // A height of zero falls back to 0.5625, the ratio of the 1080 by 1920 layout, which selects
    // the phone variant.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    engine::Log::Info("Screen.width " + std::to_string(screen.x));
    engine::Log::Info("Screen.height " + std::to_string(screen.y));
    engine::Log::Info("aspectRatio " + std::to_string(aspect));
    VornPlugins::BasePopup* popup = nullptr;
    // The limit is two thirds: 1536 by 2048 gives 0.75 and the tablet variant, 1080 by 1920 gives
    // 0.5625 and the phone one. If the tablet popup cannot be made, the phone popup is tried next.
    if (aspect >= 0.6666667f) popup = VornPlugins::InGamePopupController::CreateNewInstance<PopupSystemBattlePassTablet>();
    if (!popup) popup = VornPlugins::InGamePopupController::CreateNewInstance<PopupSystemBattlePass>();
    if (!popup) return false;
    // Opened over a popup of the scene (the win popup), the host goes above the scene's popups
    // until the screen closes.
    if (UIManager::HasInstance() && UIManager::Ins()->HasOpenPopup())
        if (auto* host = VornPlugins::InGamePopupController::Instance()) host->SetSortingOrder(UIManager::kSortingOrder + 10);
    if (auto* c = popup->GetComponent<BaseGame::PopupController>()) c->ShowPopup();
    return true;
}

void RegisterBattlePassPopups() {
    using VornPlugins::HostTemplates;
    using VornPlugins::PopupTemplate;
    // The casts rely on the flag: BuildScreen attaches PopupSystemBattlePass for false and the
    // tablet type for true. Pairing them the other way round would compile and be undefined
    // behaviour.
    HostTemplates::RegisterPopup(PopupTemplate::Of<PopupSystemBattlePass>("PopupSystemBattlePass", [](engine::GameObject* parent) {
        return static_cast<PopupSystemBattlePass*>(BuildScreen(parent, false));
    }));
    HostTemplates::RegisterPopup(PopupTemplate::Of<PopupSystemBattlePassTablet>(
        "PopupSystemBattlePassTablet",
        [](engine::GameObject* parent) { return static_cast<PopupSystemBattlePassTablet*>(BuildScreen(parent, true)); }));
    HostTemplates::RegisterPopup(PopupTemplate::Of<PopupSystemBonusItemInfo>("PopupSystemBonusItemInfo", [](engine::GameObject* parent) {
        return static_cast<PopupSystemBonusItemInfo*>(BuildItemInfo(parent));
    }));
}

}  // namespace glasspin
