/*
 * Plays waiting pass points into the bar on screen, then moves them into the pass record. Show
 * builds the canvas and fills the component's handles, and Start launches the routine that runs
 * the rest in sequence: slide in, flights, record update, tier check and save, slide out. The
 * flights change labels and the bar but not the record, so the numbers on screen run ahead of it
 * until the update. Tween callbacks reach the widget through handles because parts of it may be
 * destroyed while they wait. The panel's drag component shares its isMoving flag with the button
 * action, which ignores a press while it is set.
 */
#include "game/events/battle_pass/battle_pass_end_game_ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/vibration_manager.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

// Over the scene's popups (the win popup), under the pass screen and the reward shows.
constexpr int kSortingOrder = UIManager::kSortingOrder + 5;

// Either manager may be absent; the widget then runs on without sound or vibration.
void Sound(SoundId id) {
    if (AudioManager::HasInstance()) AudioManager::Ins()->PlaySound(id, 100);
    if (VibrationManager::HasInstance()) VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
}

// Pads to two digits: 7 gives "07", 12 stays "12".
std::string Two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The arguments are the durations of the three steps. The first step starts from whatever scale
// the transform has and the last ends at 1, so the same pulse also pops up an object that was set
// to scale 0.
void Pulse(engine::Transform& t, float a, float b, float c) {
    engine::Tween::Sequence()
        .Append(engine::Tween::Scale(t, 1.05f, a))
        .Append(engine::Tween::Scale(t, 0.95f, b))
        .Append(engine::Tween::Scale(t, 1.0f, c));
}

}  // namespace

// ---- dragging ----

void ItemClickToMoveUI::OnBeginDrag(engine::PointerEventData& /*e*/) {
    isDragging = true;
    isMoving = false;
    // A reset still pending from the previous drag would otherwise clear isMoving in the middle of
    // this one.
    StopRoutine(reset);
}

void ItemClickToMoveUI::OnDrag(engine::PointerEventData& e) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect || !isDragging) return;
    // Screen pixels (y down) into the panel's parent units (y up).
    engine::Vector2 from{}, to{};
    engine::RectTransform* parent = rect->ParentRect();
    // Moving by the difference of two converted points keeps the spot under the finger, whatever
    // the canvas scale. If either conversion fails the panel stays put, yet the gesture still
    // counts as a move.
    if (parent && parent->ScreenPointToLocal(e.position - e.delta, from) && parent->ScreenPointToLocal(e.position, to))
        rect->SetAnchoredPosition(rect->AnchoredPosition() + (to - from));
    isMoving = true;
}

void ItemClickToMoveUI::OnEndDrag(engine::PointerEventData& /*e*/) {
    isDragging = false;
    reset = StartRoutine(ResetMoving(this));
}

// Holds isMoving for two frame ends plus 0.1 s, so a press reported just after the release still
// finds it set.
engine::Routine ItemClickToMoveUI::ResetMoving(ItemClickToMoveUI* self) {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.1);
    self->isMoving = false;
}

// ---- the widget ----

std::vector<BattlePassEndGameUI::Flight> BattlePassEndGameUI::Flights(int waiting) {
    std::vector<Flight> out;
    if (waiting <= 0) return out;
    // One icon per point up to ten, then the points are shared out. For 25 points the step is 2.5
    // and the counts run 2, 5, 8, 10, 12 and on to 25, with remainders 23, 20, 17, 15, 13 down to
    // 0. For 3 points they are simply 1, 2, 3.
    const int k = std::min(waiting, 10);
    const double step = static_cast<double>(waiting) / k;
    for (int i = 0; i < k; ++i) {
        // Halves go to the even neighbour.
        const int r = static_cast<int>(std::nearbyint(step * (i + 1)));
        out.push_back({std::min(r, waiting), std::max(waiting - r, 0)});
    }
    return out;
}

BattlePassEndGameUI* BattlePassEndGameUI::Show() {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass || !pass->BattlePassConfigEnable()) return nullptr;
    // While a widget is still playing, the caller gets that one back, so two routines do not apply
    // the same waiting points. A finished one is replaced by a new widget.
    if (BattlePassEndGameUI* running = Instance(); running && !running->IsDone()) return running;
    engine::Canvas* canvas = UiFactory::CreateCanvas("BattlePassEndGame", kSortingOrder);
    engine::GameObject* root = canvas->gameObject();
    auto* ui = root->AddComponent<BattlePassEndGameUI>();

    // The dimmed strip behind the panel, which takes no taps: the win popup stays usable.
    engine::Image* bg = UiFactory::CreateImage(root, "PassEndBackground", Color{0.05f, 0.04f, 0.15f, 0.35f}, {1080, 320});
    bg->rectTransform()->Place(Anchor::Top, {0, 0}, {1080, 300});
    bg->raycastTarget = false;
    // The group also carries the alpha that the closing fade brings to 0; without it the strip
    // would not be hidden at the end.
    bg->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    ui->bgObj = engine::HandleOf(bg->gameObject());

    engine::Image* panel = UiFactory::CreatePanel(root, {760, 170});
    panel->gameObject()->name = "BattlePassInfo";
    // The panel starts 300 units above its top anchor and slides down to 110 below it; the routine
    // returns it to the same start at the end.
    panel->rectTransform()->Place(Anchor::Top, ui->pointStart, {760, 170});
    panel->gameObject()->AddComponent<ItemClickToMoveUI>();
    ui->battlePassInfo = engine::HandleOf(panel->rectTransform());
    engine::GameObject* p = panel->gameObject();

    engine::Image* dot = UiFactory::CreateImage(p, "TierDot", Palette::Header, {120, 120});
    dot->shape = engine::ImageShape::Ellipse;
    dot->rectTransform()->Place(Anchor::Left, {20, 0}, {120, 120});
    // This and the other decorations are not raycast targets, which leaves the panel itself to
    // receive taps and drags.
    dot->raycastTarget = false;
    engine::Text* level = UiFactory::CreateTitle(dot->gameObject(), "00", 54, {120, 80});
    level->raycastTarget = false;
    ui->lblLevel = engine::HandleOf(level);
    engine::Image* bar = UiFactory::CreateProgressBar(p, 0, Palette::Lighter(Palette::ButtonGreen, 0.2f), Palette::ButtonGreen, {380, 44});
    // The returned image is the fill that ShowTier drives through fillAmount, so its parent, the
    // bar as a whole, is what gets placed.
    bar->rectTransform()->ParentRect()->Place(Anchor::Left, {160, -22}, {380, 44});
    ui->imgProgress = engine::HandleOf(bar);
    engine::Text* progress = UiFactory::CreateText(p, "", 40, engine::UiColors::Ink, {300, 56});
    progress->rectTransform()->Place(Anchor::Left, {160, 34}, {300, 56});
    progress->align = engine::TextAlign::Left;
    progress->raycastTarget = false;
    ui->lblProgress = engine::HandleOf(progress);
    engine::Image* onPass = UiFactory::CreateSprite(p, "star", {70, 70});
    onPass->rectTransform()->Place(Anchor::Left, {505, -22}, {70, 70});
    onPass->raycastTarget = false;
    ui->woodsOnPass = engine::HandleOf(onPass->rectTransform());

    // The pile of waiting points at the panel's right end, and the template of a flying one.
    engine::Image* pile = UiFactory::CreateImage(p, "WoodsClaim", Color::Hex(0x231E5C), {150, 130}, 30);
    pile->rectTransform()->Place(Anchor::Right, {-15, 0}, {150, 130});
    pile->raycastTarget = false;
    // Needed by the fade-in that runs once the panel has arrived.
    pile->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* pileIcon = UiFactory::CreateSprite(pile->gameObject(), "star", {62, 62});
    pileIcon->rectTransform()->Place(Anchor::Center, {0, 24}, {62, 62});
    pileIcon->raycastTarget = false;
    engine::Text* count = UiFactory::CreateTitle(pile->gameObject(), "0", 42, {140, 50});
    count->rectTransform()->Place(Anchor::Center, {0, -38}, {140, 50});
    count->raycastTarget = false;
    ui->lblNumbWoods = engine::HandleOf(count);
    ui->woodsClaim = engine::HandleOf(pile->gameObject());
    // Flying icons copy this one's size, anchors, pivot and position and become its siblings, so
    // each starts exactly where it lies, over the pile.
    engine::Image* move = UiFactory::CreateSprite(p, "star", {64, 64});
    move->rectTransform()->Place(Anchor::Right, {-58, 18}, {64, 64});
    move->raycastTarget = false;
    move->gameObject()->name = "WoodsMove";
    ui->woodsMove = engine::HandleOf(move->rectTransform());

    engine::Image* up = UiFactory::CreateImage(p, "NotifiLvUp", Palette::ScrewRed, {150, 56}, 28);
    up->rectTransform()->Place(Anchor::Top, {-40, 26}, {150, 56});
    up->raycastTarget = false;
    UiFactory::CreateTitle(up->gameObject(), "Tier up!", 32, {150, 50})->raycastTarget = false;
    ui->notifiLvUp = engine::HandleOf(up->gameObject());
    up->gameObject()->SetActive(false);

    auto* button = p->AddComponent<engine::Button>();
    button->pressedScale = 0.98f;
    // Not pressable while it animates, without looking greyed out.
    button->colors.disabled = button->colors.normal;
    button->onClick.AddListener([h = engine::HandleOf(ui)] {
        if (BattlePassEndGameUI* w = h.Get()) w->BattlePassAction();
    });
    ui->btnBattlePass = engine::HandleOf(button);
    return ui;
}

void BattlePassEndGameUI::Awake() { instance = engine::HandleOf(this); }

void BattlePassEndGameUI::OnDestroy() {
    // A newer widget may have taken the slot already, so an older one being destroyed must not
    // empty it.
    if (instance.Get() == this) instance = {};
}

// The routine reads the handles that Show sets after adding the component, so it must not begin
// before Show has filled them.
void BattlePassEndGameUI::Start() { StartRoutine(IEShowBattlePass(this)); }

// Draws a point count against the tier in progress without touching the record. With no tier left
// the text is "Max" and the bar full. The bar is capped but the text is not: 13 points on a tier
// of 10 read "13/10" over a full bar. A request value of 0 or less also fills the bar, which
// avoids the division.
void BattlePassEndGameUI::ShowTier(int points) {
    BattlePassManager* pass = BattlePassManager::Instance();
    const BattlePassModel* tier = pass ? pass->TierInProgress() : nullptr;
    if (engine::Text* t = lblProgress.Get())
        t->text = tier ? std::to_string(points) + "/" + std::to_string(tier->requestValue) : "Max";
    if (engine::Image* b = imgProgress.Get())
        b->fillAmount = !tier || tier->requestValue <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(points) / static_cast<float>(tier->requestValue));
}

engine::Routine BattlePassEndGameUI::IEShowBattlePass(BattlePassEndGameUI* self) {
    engine::RectTransform* panel = self->battlePassInfo.Get();
    if (panel) panel->SetAnchoredPosition(self->pointStart);
    if (engine::GameObject* w = self->woodsClaim.Get()) w->SetActive(false);
    // The template stays inactive for the whole run; the copies are what the player sees.
    if (engine::RectTransform* m = self->woodsMove.Get()) m->gameObject()->SetActive(false);
    // Presses stay blocked until the points are applied and saved.
    if (engine::Button* b = self->btnBattlePass.Get()) b->interactable = false;
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.25);

    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass) co_return;
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    // Both values are fixed here: the flights count up from start, and w is the number of points
    // this run shows and may apply.
    const int w = r.waitingPoint;
    const int start = r.numbPoint;
    if (engine::Text* t = self->lblNumbWoods.Get()) t->text = std::to_string(w);
    if (engine::Text* t = self->lblLevel.Get()) t->text = Two(r.passID);
    self->ShowTier(start);
    if (panel)
        engine::UiTween::AnchorPos(panel, self->pointEnd, 0.3f).OnComplete([h = engine::HandleOf(self)] {
            BattlePassEndGameUI* s = h.Get();
            engine::GameObject* pile = s ? s->woodsClaim.Get() : nullptr;
            if (!pile) return;
            pile->SetActive(true);
            if (auto* g = pile->GetComponent<engine::CanvasGroup>()) {
                g->alpha = 0;
                engine::UiTween::Fade(g, 1, 0.3f);
            }
            // The pile starts at scale 0 so that the pulse grows it into view; this happens once
            // the slide has ended.
            pile->transform().SetLocalScale({0, 0, 1});
            Pulse(pile->transform(), 0.2f, 0.05f, 0.05f);
        });
    // Covers the 0.3 s slide and the 0.3 s pop of the pile, and leaves 0.4 s to read the count
    // before the first icon leaves.
    co_await engine::Seconds(1.0);

    // The flights: the points are not applied yet, they are only counted on screen.
    const std::vector<Flight> flights = Flights(w);
    // With no waiting points the list is empty and the routine goes straight on to the update.
    for (std::size_t i = 0; i < flights.size(); ++i) {
        engine::RectTransform* tmpl = self->woodsMove.Get();
        engine::RectTransform* dest = self->woodsOnPass.Get();
        // Losing the icons ends the show of flights, not the routine: the points are still applied
        // below.
        if (!tmpl || !dest) break;
        // The sprites are used in turn, so sprWoods must hold at least one entry or the modulo
        // divides by zero.
        engine::Image* copy = UiFactory::CreateSprite(&tmpl->transform().Parent()->gameObject(),
                                                      self->sprWoods[i % self->sprWoods.size()], tmpl->SizeDelta());
        copy->raycastTarget = false;
        copy->gameObject()->name = "WoodsFlying";
        copy->rectTransform()->SetAnchors(tmpl->AnchorMin(), tmpl->AnchorMax());
        copy->rectTransform()->SetPivot(tmpl->Pivot());
        copy->rectTransform()->SetAnchoredPosition(tmpl->AnchoredPosition());
        Sound(SoundId::CoinAppear);
        engine::Transform& t = copy->transform();
        const Flight f = flights[i];
        const bool last = i + 1 == flights.size();
        // Counted up at launch and down on landing, so the wait after the loop can tell whether
        // icons are still in the air.
        ++self->flying;
        const engine::Vector3 target = dest->transform().Position();
        const auto selfHandle = engine::HandleOf(self);
        // One flight lasts 0.525 s: the pile's count drops after 0.275 s and the icon lands 0.25 s
        // later. Launches are about 0.15 s apart, so several icons overlap.
        engine::Tween::Sequence()
            .Append(engine::Tween::Scale(t, 1.05f, 0.1f))
            .Append(engine::Tween::Scale(t, 0.95f, 0.05f))
            .Append(engine::Tween::Scale(t, 1.0f, 0.05f))
            .Append(engine::Tween::MoveBy(t, {1, 1, 1}, 0.075f))
            .AppendCallback([selfHandle, f] {
                if (BattlePassEndGameUI* s = selfHandle.Get())
                    if (engine::Text* n = s->lblNumbWoods.Get()) n->text = std::to_string(f.remainder);
            })
            .AppendInterval(0.1f)
            .Append(engine::Tween::Move(t, target, 0.15f))
            .AppendCallback([selfHandle, f, start, last, c = engine::HandleOf(copy->gameObject())] {
                BattlePassEndGameUI* s = selfHandle.Get();
                if (engine::GameObject* g = c.Get()) g->SetActive(false);
                if (!s) return;
                s->ShowTier(start + f.count);
                if (engine::RectTransform* d = s->woodsOnPass.Get()) {
                    // A pulse lasts 0.175 s, longer than the gap between landings, so the previous
                    // one is stopped before the next begins; otherwise two would pull at the same
                    // scale.
                    engine::Tween::Kill(d->transform());
                    Pulse(d->transform(), 0.05f, 0.075f, 0.05f);
                }
                Sound(SoundId::Click);
                ++s->arrived;
                --s->flying;
                (void)last;
            })
            .SetTarget(copy->gameObject());
        // Landing merely hides the copy; this call destroys it, well after its sequence has ended.
        engine::Tween::DelayedCall(3.0f, [c = engine::HandleOf(copy->gameObject())] {
            if (engine::GameObject* g = c.Get()) engine::Object::Destroy(g);
        }).SetTarget(self->gameObject());
        co_await engine::Seconds(0.15);
    }
    // The wait is capped at 20 frames, so an icon that does not land cannot keep the points from
    // being applied.
    for (int frame = 0; frame < 20 && self->flying > 0; ++frame) co_await engine::EndOfFrame();
    co_await engine::Seconds(0.15);

    // The points go into the record now; bank levels were counted when they were won. Only what
    // was shown is applied: a point won meanwhile stays waiting.
    const int before = r.passID;
    // With 3 points shown and a fourth won meanwhile, 3 are applied and 1 stays waiting. If the
    // waiting count has shrunk to 1, only 1 is applied, so it cannot go below 0.
    const int applied = std::min(w, r.waitingPoint);
    r.totalPoint += applied;
    r.numbPoint += applied;
    r.seasonPoint += applied;
    r.waitingPoint -= applied;
    self->ShowTier(r.numbPoint);
    if (engine::Text* t = self->lblNumbWoods.Get()) t->text = "0";
    co_await engine::Seconds(0.15);
    if (engine::GameObject* pile = self->woodsClaim.Get())
        engine::Tween::Sequence()
            .Append(engine::Tween::Scale(pile->transform(), 1.05f, 0.2f))
            .Append(engine::Tween::Scale(pile->transform(), 0.0f, 0.05f))
            .AppendCallback([h = engine::HandleOf(pile)] {
                if (engine::GameObject* g = h.Get()) g->SetActive(false);
            });
    co_await engine::EndOfFrame();
    // The check has to come after the update, since it works on the new points, and before the
    // save, so that the points and any tier change are stored together. The passID comparison
    // below relies on it having run.
    pass->CheckBattlePassPoint();
    pass->SaveData();
    co_await engine::Seconds(0.15);
    if (r.passID > before) {
        self->leveledUp = true;
        if (engine::GameObject* up = self->notifiLvUp.Get()) up->SetActive(true);
        Sound(SoundId::Click);
        co_await engine::Seconds(0.15);
        // Bar and tier number are redrawn from the record, replacing the overfull count the
        // flights may have left.
        self->ShowTier(r.numbPoint);
        if (engine::Text* t = self->lblLevel.Get()) t->text = Two(r.passID);
        co_await engine::Seconds(0.25);
        OpenPassScreen();
    }
    // The button works from here until the panel is hidden, so the pass can also be opened when no
    // tier was completed.
    if (engine::Button* b = self->btnBattlePass.Get()) b->interactable = true;
    co_await engine::Seconds(0.45);
    if (engine::GameObject* bg = self->bgObj.Get())
        if (auto* g = bg->GetComponent<engine::CanvasGroup>())
            engine::UiTween::Fade(g, 0, 0.3f).OnComplete([h = engine::HandleOf(bg)] {
                if (engine::GameObject* o = h.Get()) o->SetActive(false);
            });
    // The handle is read again because the panel may have been destroyed during the waits above.
    if (panel = self->battlePassInfo.Get(); panel)
        engine::UiTween::AnchorPos(panel, self->pointStart, 0.4f).OnComplete([h = engine::HandleOf(panel)] {
            if (engine::RectTransform* p = h.Get()) p->gameObject()->SetActive(false);
        });
    co_await engine::Seconds(0.45);
    // Set 0.05 s after the slide-out is due to end; from now on Show builds a new widget instead
    // of returning this one.
    self->done = true;
}

// A press that ends a drag is dropped. A real one also clears the tier-up mark before opening the
// screen.
void BattlePassEndGameUI::BattlePassAction() {
    engine::RectTransform* panel = battlePassInfo.Get();
    if (auto* drag = panel ? panel->GetComponent<ItemClickToMoveUI>() : nullptr; drag && drag->isMoving) return;
    if (engine::GameObject* up = notifiLvUp.Get()) up->SetActive(false);
    OpenPassScreen();
}

}  // namespace glasspin
