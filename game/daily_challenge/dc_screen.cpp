/*
 * Holds the daily challenge's screen, booster buttons, timer and popups, and builds their widgets
 * in code. Taps run through Bind to the components' click handlers, which call DCLevelManager, the
 * board or the ad service. In the other direction, buttons and timer subscribe to the manager's
 * events through a DCListeners list, which they clear when destroyed. Widgets are kept as handles
 * and looked up at each use, so one that has been destroyed is skipped. BuildDCScreen needs the
 * level manager to exist, and the popups are created from the templates that RegisterDCPopups
 * supplies.
 */
#include "game/daily_challenge/dc_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/raised_disc.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/time_span_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::UiFactory;
using engine::Vector2;

constexpr Color kBarTop = Color::Hex(0x5A4FC4);
constexpr Color kBarBottom = Color::Hex(0x3F358F);
// Heights in the canvas's own units. BuildDCScreen stretches both bars across the width, so these
// are the sizes that stay fixed.
constexpr float kTopBar = 250;
constexpr float kBoosterBar = 230;

GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
void Click() { AudioManager::Ins()->PlaySound(SoundId::Click, 100); }

// The scene's board, also before anything has asked the singleton for it.
Board* SceneBoard() {
    if (Board::HasInstance()) return Board::Ins();
    return engine::Engine::Current().FindObjectOfType<Board>();
}

// A plain function, so the popups can either call it directly or pass it to ShowInterstitial as
// the callback.
void GoHome() { SceneLoader::Ins()->LoadScene(SceneId::Home, SceneLoader::Mode::After); }

// ---- icons ----

struct Square {
    // The icons are laid out in fractions of the square's side, measured from its centre, so they
    // scale with the rect. With s = 100, At(0.1, -0.03) lies 10 units along x and 3 units towards
    // negative y from c.
    Vector2 c;
    float s;
    Vector2 At(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
};
// Takes the shorter side, so a rect that isn't square keeps the icon round and centred: 120 by 80
// gives a side of 80.
Square Fit(const Rect& r) { return {r.Center(), std::min(r.width, r.height)}; }

// The rim comes from two overlapping discs. The face has radius 0.42 against the edge's 0.46 and
// is shifted by -0.03 in y, which leaves a rim of 0.01 on that side and 0.07 on the opposite one,
// so the disc looks raised.
void RoundFace(Renderer& r, const Square& q, Color face, Color edge) {
    r.DrawCircleShadow(q.c, 0.46f * q.s, engine::Shadow{});
    r.FillCircle(q.c, 0.46f * q.s, edge);
    const Rect box = Rect::FromCenter(q.c, {q.s, q.s});
    r.FillCircle(q.At(0, -0.03f), 0.42f * q.s, engine::Fill::Vertical(box, Palette::Lighter(face, 0.15f), face));
}

void PauseIcon(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    RoundFace(r, q, Palette::Multiply(Palette::ButtonBlue, tint), Palette::Multiply(Palette::ButtonBlueEdge, tint));
    // The bars share the face's -0.03 shift, so they stay centred on it. Their centres are 0.2
    // apart and each is 0.11 wide, leaving a gap of 0.09.
    for (float x : {-0.1f, 0.1f})
        r.FillRoundedRect(Rect::FromCenter(q.At(x, -0.03f), {0.11f * q.s, 0.36f * q.s}), 0.04f * q.s, Color::White());
}

// A bolt head with a lightning stroke: moves that make themselves.
void AutoMoveIcon(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color gold = Palette::Multiply(Palette::ScrewYellow, tint);
    r.FillCircle(q.c, 0.36f * q.s, Palette::Darker(gold, 0.25f));
    r.FillCircle(q.At(0, -0.02f), 0.32f * q.s, gold);
    // The points run around the outline in order. Reordering them would make the edges cross and
    // spoil the shape.
    const std::array<Vector2, 6> bolt{q.At(0.06f, -0.26f), q.At(-0.14f, 0.04f), q.At(-0.01f, 0.04f),
                                      q.At(-0.06f, 0.26f), q.At(0.14f, -0.06f), q.At(0.01f, -0.06f)};
    r.FillPolygon(bolt, Color::White());
}

// Two bent arrows chasing each other: bolts trading places.
void SwapIcon(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color a = Palette::Multiply(Palette::ScrewCyan, tint);
    const Color b = Palette::Multiply(Palette::ScrewPink, tint);
    // Each arc spans 140 degrees, from 200 to 340 and from 20 to 160. That leaves two gaps of 40
    // degrees for the arrow heads.
    r.StrokeArc(q.c, 0.28f * q.s, 0.1f * q.s, 200, 340, a, true);
    r.StrokeArc(q.c, 0.28f * q.s, 0.1f * q.s, 20, 160, b, true);
    // Here p is the arc's end, t the tangent there and n the outward direction; dir picks which
    // way along the circle the head points. The tip lies 0.16 along t, about 30 degrees at radius
    // 0.28, so it stays inside the 40 degree gap. The base is 0.26 wide, against a stroke of 0.1.
    auto head = [&](float deg, Color c, float dir) {
        const float rad = deg * 3.14159265f / 180.0f;
        const Vector2 p{q.c.x + std::cos(rad) * 0.28f * q.s, q.c.y + std::sin(rad) * 0.28f * q.s};
        const Vector2 t{-std::sin(rad) * dir, std::cos(rad) * dir};
        const Vector2 n{std::cos(rad), std::sin(rad)};
        const std::array<Vector2, 3> tri{Vector2{p.x + t.x * 0.16f * q.s, p.y + t.y * 0.16f * q.s},
                                         Vector2{p.x + n.x * 0.13f * q.s, p.y + n.y * 0.13f * q.s},
                                         Vector2{p.x - n.x * 0.13f * q.s, p.y - n.y * 0.13f * q.s}};
        r.FillPolygon(tri, c);
    };
    head(340, a, 1);
    head(160, b, 1);
}

// A clock face with its hands.
void ClockIcon(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    r.FillCircle(q.c, 0.46f * q.s, Palette::Multiply(Palette::Header, tint));
    r.FillCircle(q.c, 0.36f * q.s, Palette::Multiply(Color::White(), tint));
    const Color ink = Palette::Multiply(Palette::Ink, tint);
    r.DrawLine(q.c, q.At(0, -0.24f), 0.07f * q.s, ink);
    r.DrawLine(q.c, q.At(0.17f, 0.06f), 0.07f * q.s, ink);
    // Drawn last to cover the joint where the two hands meet.
    r.FillCircle(q.c, 0.06f * q.s, ink);
}

void RegisterIcons() {
    // A static local's initialiser runs once per process, so building the screen again doesn't
    // register the icons again.
    static const bool done = [] {
        engine::Drawables::Register("dc_pause", PauseIcon);
        engine::Drawables::Register("dc_auto_move", AutoMoveIcon);
        engine::Drawables::Register("dc_swap", SwapIcon);
        engine::Drawables::Register("dc_clock", ClockIcon);
        return true;
    }();
    (void)done;
}

// The small green "ad" badge on a booster or a button.
engine::GameObject* AdBadge(engine::GameObject* parent, Vector2 at) {
    engine::Image* badge = UiFactory::CreateImage(parent, "AdIcon", Palette::ButtonGreen, {92, 60}, 30);
    badge->outlineWidth = 4;
    badge->outlineColor = Color::White();
    // Neither the badge nor its symbol takes raycasts, so a tap on them goes to the button beneath
    // instead of being swallowed.
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::Center, at, {92, 60});
    engine::Image* play = UiFactory::CreateSprite(badge->gameObject(), "play", {40, 40});
    play->raycastTarget = false;
    return badge->gameObject();
}

// Creates the button without a handler; the caller has to bind it.
engine::Button* CloseButtonOn(engine::Image* panel) {
    engine::Button* close = UiFactory::CreateIconButton(panel->gameObject(), "close", {110, 110});
    close->rectTransform()->Place(Anchor::TopRight, {-20, -15}, {110, 110});
    close->gameObject()->name = "ButtonClose";
    return close;
}

// The offset y is measured from the panel's top edge, so more negative values sit lower. Wrapping
// and auto-fit keep longer text inside the 700 by height box.
engine::Text* Body(engine::GameObject* parent, const std::string& text, float y, float height = 160) {
    engine::Text* t = UiFactory::CreateText(parent, text, 46, engine::UiColors::Ink, {700, height});
    t->wrap = true;
    t->autoFit = true;
    t->rectTransform()->Place(Anchor::Top, {0, y}, {700, height});
    return t;
}

}  // namespace

// ---- listeners ----

void DCListeners::Clear() {
    // Each entry in ids is a function that takes one subscription off the manager. When the
    // manager is already gone, its subscriptions went with it, so the list is just dropped.
    // Emptying it makes a second call harmless.
    if (DCLevelManager::HasInstance()) {
        DCLevelManager* m = DCLevelManager::Ins();
        for (const auto& remove : ids) remove(m);
    }
    ids.clear();
}

// The shared part of a booster tap is the sound. The derived buttons call it after their own
// guards, so an ignored tap stays silent.
void ButtonBoosterBaseDC::OnClick() { Click(); }

// ---- automatic move ----

void ButtonAutoMove::Awake() {
    // These callbacks are stored in the manager, so they capture a handle rather than this. If one
    // is called after the button has gone, the lookup gives null and nothing happens.
    listeners.Add(&DCLevelManager::OnPause, [h = engine::HandleOf(this)] {
        if (ButtonAutoMove* b = h.Get()) b->Disable();
    });
    listeners.Add(&DCLevelManager::OnContinue, [h = engine::HandleOf(this)] {
        if (ButtonAutoMove* b = h.Get()) b->Enable();
    });
    // Winning and losing both end the boost outright, whereas a pause goes through Disable and
    // Enable and doesn't reset countdown.
    listeners.Add(&DCLevelManager::OnWin, [h = engine::HandleOf(this)] {
        if (ButtonAutoMove* b = h.Get()) b->StopCountdown();
    });
    listeners.Add(&DCLevelManager::OnLose, [h = engine::HandleOf(this)] {
        if (ButtonAutoMove* b = h.Get()) b->StopCountdown();
    });
    AnalyticsManager::Ins()->ads_reward_offer(kAutoMovePlacement, kAutoMoveButton);
}

void ButtonAutoMove::OnDestroy() { listeners.Clear(); }

void ButtonAutoMove::OnClick() {
    // Ignores taps while a boost is running or an ad is pending, so one boost can't be stacked on
    // another and a second ad isn't requested.
    if (countdown > 0 || asking) return;
    ButtonBoosterBaseDC::OnClick();
    // Set before the ad is requested, because either callback may clear it. Setting it afterwards
    // could leave the button locked if a callback ran straight away.
    asking = true;
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        kAutoMovePlacement, kAutoMoveButton,
        [self] {
            ButtonAutoMove* b = self.Get();
            if (!b) return;
            // Cleared before the check for an ended stage. Otherwise that early return would leave
            // the button refusing taps, which matters when a revive resumes the stage.
            b->asking = false;
            // The stage may have ended while the ad played: nothing to speed up any more.
            if (DCLevelManager::HasInstance() && (DCLevelManager::Ins()->IsWon() || DCLevelManager::Ins()->IsLost()))
                return;
            // The countdown is set before UpdateIcon, which derives what to show from its value.
            b->countdown = static_cast<float>(gameConfig().dcAutoMoveDuration);
            b->UpdateIcon();
            if (Board* board = SceneBoard()) board->ActivateAutoMove();
        },
        [self] {
            // No reward: the button just accepts taps again, and the countdown stays as it was.
            if (ButtonAutoMove* b = self.Get()) b->asking = false;
        });
}

void ButtonAutoMove::UpdateCountdown() {
    // A negative countdown means no boost is active. While running is false the remaining time is
    // kept, so a pause costs the player nothing.
    if (!running || countdown < 0) return;
    countdown -= engine::Time::deltaTime();
    // This branch runs once per boost, on the frame that crosses below zero, because the guard
    // above stops later frames. Returning here also keeps a negative number out of the label.
    if (countdown < 0) {
        if (Board* board = SceneBoard()) board->DeactivateAutoMove();
        UpdateIcon();
        return;
    }
    // Rounds down to whole seconds. With a duration of 20 and 13.7 seconds left, the label reads
    // 13 and the fill is 13.7 / 20 = 0.685.
    if (engine::Text* t = countText.Get()) t->text = std::to_string(static_cast<int>(std::floor(countdown)));
    // The lower bound of 1 prevents a division by zero when the configured duration is 0.
    if (engine::Image* f = fillImage.Get())
        f->fillAmount = countdown / static_cast<float>(std::max(gameConfig().dcAutoMoveDuration, 1));
}

// The ad badge and the count swap places according to the sign of countdown: the badge below zero,
// the count above it, and neither at exactly zero.
void ButtonAutoMove::UpdateIcon() {
    if (engine::GameObject* o = adIcon.Get()) o->SetActive(countdown < 0);
    if (engine::GameObject* o = countObject.Get()) o->SetActive(countdown > 0);
}

void ButtonAutoMove::StopCountdown() {
    // Uses -1 and not 0, since UpdateCountdown still treats 0 as active and UpdateIcon shows the
    // badge only below zero.
    countdown = -1;
    // Called even when no boost was running, so the board's automatic moves are switched off at
    // the end of a stage whatever the button's state.
    if (Board* board = SceneBoard()) board->DeactivateAutoMove();
    UpdateIcon();
}

// ---- random swap ----

void ButtonRandomSwap::Start() {
    // The out-of-moves events are handled here as well as the end of the stage, because a swap is
    // what can bring moves back.
    listeners.Add(&DCLevelManager::OnWin, [h = engine::HandleOf(this)] {
        if (ButtonRandomSwap* b = h.Get()) b->LevelManager_OnWin();
    });
    listeners.Add(&DCLevelManager::OnLose, [h = engine::HandleOf(this)] {
        if (ButtonRandomSwap* b = h.Get()) b->LevelManager_OnLose();
    });
    listeners.Add(&DCLevelManager::OnNoMoreMovesAvailable, [h = engine::HandleOf(this)] {
        if (ButtonRandomSwap* b = h.Get()) b->LevelManager_OnNoMoreMovesAvailable();
    });
    listeners.Add(&DCLevelManager::OnHaveMovesAvailable, [h = engine::HandleOf(this)] {
        if (ButtonRandomSwap* b = h.Get()) b->LevelManager_OnHaveMovesAvailable();
    });
    AnalyticsManager::Ins()->ads_reward_offer(kRandomSwapPlacement, kRandomSwapButton);
}

void ButtonRandomSwap::OnDestroy() { listeners.Clear(); }

void ButtonRandomSwap::ShowHand(bool on) {
    if (engine::GameObject* h = hand.Get()) h->SetActive(on);
}

void ButtonRandomSwap::OnSwapGranted() {
    // Cleared first, so that none of the early returns below leaves the button locked.
    asking = false;
    Board* board = SceneBoard();
    if (!board || !DCLevelManager::HasInstance()) return;
    // The stage can end while the ad plays. A swap granted after that is dropped, so a finished
    // board isn't changed.
    if (DCLevelManager::Ins()->IsWon() || DCLevelManager::Ins()->IsLost()) return;
    // Only a swap that happened takes the notice down: a failed one leaves the player out of
    // moves, and the count must go on telling them so.
    if (board->TryRandomSwap()) DCLevelManager::Ins()->Swapping();
}

void ButtonRandomSwap::OnClick() {
    if (asking) return;
    ButtonBoosterBaseDC::OnClick();
    // Asks the board before offering the ad, so the player isn't made to watch one for a swap that
    // can't be done. OnSwapGranted still checks the result, as the board may have changed in the
    // meantime.
    if (Board* board = SceneBoard(); board && board->CanRandomSwap()) {
        asking = true;
        const auto self = engine::HandleOf(this);
        AdsManager::Ins()->ShowRewardedAd(
            kRandomSwapPlacement, kRandomSwapButton,
            [self] {
                if (ButtonRandomSwap* b = self.Get()) b->OnSwapGranted();
            },
            [self] {
                if (ButtonRandomSwap* b = self.Get()) b->asking = false;
            });
        return;
    }
    engine::RectTransform* label = noSwapAvailable.Get();
    if (!label) return;
    // A repeated tap restarts the message. Without the kill, the earlier tween would keep moving
    // the label, and its completion would hide the new message too soon.
    engine::Tween::Kill(label);
    label->gameObject()->SetActive(true);
    label->SetAnchoredPosition({0, 50});
    // The label rises from 50 to 150 in 0.75 seconds and is then hidden. The tween can outlast the
    // scene, hence the handle.
    engine::UiTween::AnchorPosY(label, 150, 0.75f).OnComplete([h = engine::HandleOf(label->gameObject())] {
        if (engine::GameObject* g = h.Get()) g->SetActive(false);
    });
}

// ---- pause, timer, form ----

void ButtonPauseDC::OnClick() {
    if (!DCLevelManager::HasInstance()) return;
    DCLevelManager* m = DCLevelManager::Ins();
    // Pausing is refused once the stage has ended or while the player is out of moves. No sound is
    // played for a refused tap.
    if (m->IsNoMoreMovesAvailable() || m->IsLost() || m->IsWon()) return;
    // Keeps the pause popup from being stacked on another one, and a quick second tap from pausing
    // twice.
    if (UIManager::Ins()->HasOpenPopup()) return;
    Click();
    // The stage is paused before the popup opens. PopupPauseDC::OnClickClose is the counterpart
    // that resumes it, so the two calls must stay paired.
    m->PauseStage();
    UIManager::Ins()->OpenPopup(PopupId::PauseDC);
}

void DCTimer::Awake() {
    // The timer keeps no time of its own; it prints the seconds the manager sends.
    listeners.Add(&DCLevelManager::OnUpdateCountdown, [h = engine::HandleOf(this)](int s) {
        if (DCTimer* t = h.Get()) t->LevelManager_OnUpdateCountdown(s);
    });
}

void DCTimer::OnDestroy() { listeners.Clear(); }

void DCTimer::LevelManager_OnUpdateCountdown(int seconds) {
    // The text changes when an update arrives, so the placeholder from BuildDCScreen stays visible
    // until the first one.
    if (engine::Text* t = timeTmp.Get())
        t->text = TimeSpanExtensions::ToString(engine::TimeSpan::FromSeconds(seconds), StringFormat::Colon, TimeFormat::MS);
}

// The line break puts the number under the word. Start and the placeholder in BuildDCScreen share
// this function, so both have the same layout.
std::string FormDC::DayLabel(int day) { return "Day\n" + std::to_string(day); }

void FormDC::Start() {
    // Replaces the placeholder day with the selected one, which has to be set in DataManager
    // before the form starts.
    if (engine::Text* t = dayText.Get()) t->text = DayLabel(DataManager::Ins()->dailyChallengeDay);
    UpdatePositionWithBanner();
}

void FormDC::UpdatePositionWithBanner() {
    // Players who bought ad removal get a height of 0, which puts the booster bar back on the
    // screen's bottom edge.
    const float h = gameData().isRemoveAdsPurchased ? 0.0f : AdsManager::Ins()->BannerHeight();
    // The bar is lifted by the banner's height and the background grows to fill the room below.
    // With a banner of 150, the background covers 0 to 150 and the 230 high bar covers 150 to 380.
    // This relies on both having their pivot at the bottom.
    if (engine::RectTransform* bar = bottomBarTransform.Get()) bar->SetAnchoredPosition({bar->AnchoredPosition().x, h});
    if (engine::RectTransform* bg = bannerBackgroundTransform.Get()) bg->SetSize({bg->Size().x, h});
}

// ---- popups ----

PopupDCTut* PopupDCTut::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupDCTut>(parent, "PopupDCTut");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {880, 980});
    UiFactory::CreateHeader(panel->gameObject(), "How to play");
    // Three nuts and a bolt: lift a bolt, put it on an empty nut of its colour.
    engine::RectTransform* demo = UiFactory::CreateRect(panel->gameObject(), "Demo", {700, 220});
    demo->Place(Anchor::Top, {0, -190}, {700, 220});
    const Color colors[] = {Palette::ScrewRed, Palette::ScrewBlue, Palette::ScrewRed};
    for (int i = 0; i < 3; ++i) {
        engine::Image* nut = CreateRaisedDisc(demo->gameObject(), "Nut", colors[i], 150);
        nut->raycastTarget = false;
        // The index gives x positions of -220, 0 and 220, so the nuts are evenly spaced around the
        // demo's centre.
        nut->rectTransform()->Place(Anchor::Center, {-220.0f + 220.0f * static_cast<float>(i), -20}, {150, 150});
        // The hole is a child of the nut and is a darker shade of the nut's own colour, so it
        // follows any change to the colors array.
        engine::Image* hole = UiFactory::CreateImage(nut->gameObject(), "Hole", Palette::Darker(colors[i], 0.45f), {54, 54});
        hole->shape = engine::ImageShape::Ellipse;
        hole->raycastTarget = false;
    }
    // The left nut's bolt, lifted, on its way to the empty red nut on the right.
    engine::Image* bolt = CreateRaisedDisc(demo->gameObject(), "Bolt", Palette::ScrewRed, 84);
    bolt->raycastTarget = false;
    // Same x as the left nut and 110 above its centre, so the bolt appears to hover over the hole
    // it came from.
    bolt->rectTransform()->Place(Anchor::Center, {-220, 90}, {84, 84});
    Body(panel->gameObject(), "Tap a bolt to lift it, then tap an empty nut of its colour to screw it in.", -440);
    Body(panel->gameObject(), "Solve every plate before the time runs out.", -610, 120);
    engine::Button* ok = UiFactory::CreateButton(panel->gameObject(), "Tap to continue", engine::ButtonLook::Green, {560, 150});
    ok->rectTransform()->Place(Anchor::Bottom, {0, 60}, {560, 150});
    ok->gameObject()->name = "ButtonTapToContinue";
    Bind(ok, popup, [](PopupDCTut* p) { p->OnClickTapToContinue(); });
    // Popups are built hidden. This one, like the three below, isn't shown by its builder.
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupDCTut::OnClickTapToContinue() {
    // Drops taps that arrive when the popup isn't open, so Close isn't called twice.
    if (!IsOpen()) return;
    Click();
    Close();
}

PopupLoseDC* PopupLoseDC::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupLoseDC>(parent, "PopupLoseDC");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {880, 1010});
    engine::Text* moveTitle = UiFactory::CreateHeader(panel->gameObject(), "Out of moves");
    engine::Text* timeTitle = UiFactory::CreateHeader(panel->gameObject(), "Out of time");
    // Two versions of the popup are laid over each other, one per cause, and Open shows one of
    // them. For the header it is the title's parent that is stored, so that the whole header is
    // toggled and not just its text.
    popup->moveObjects.push_back(engine::HandleOf(moveTitle->gameObject()->Parent()));
    popup->timeObjects.push_back(engine::HandleOf(timeTitle->gameObject()->Parent()));
    engine::Image* face = CreateRaisedDisc(panel->gameObject(), "Picture", Palette::ScrewRed, 200);
    face->raycastTarget = false;
    face->rectTransform()->Place(Anchor::Top, {0, -180}, {200, 200});
    engine::Image* moveIcon = UiFactory::CreateSprite(face->gameObject(), "dc_swap", {130, 130});
    moveIcon->raycastTarget = false;
    engine::Image* timeIcon = UiFactory::CreateSprite(face->gameObject(), "dc_clock", {130, 130});
    timeIcon->raycastTarget = false;
    popup->moveObjects.push_back(engine::HandleOf(moveIcon->gameObject()));
    popup->timeObjects.push_back(engine::HandleOf(timeIcon->gameObject()));
    // The move and time texts share the same offsets, -410 here and -520 below. Any new line
    // specific to one cause has to go into the matching list, or it will show for both.
    engine::Text* moveText = Body(panel->gameObject(), "No bolt can move any more.", -410, 110);
    engine::Text* timeText = Body(panel->gameObject(), "The clock ran out.", -410, 110);
    popup->moveObjects.push_back(engine::HandleOf(moveText->gameObject()));
    popup->timeObjects.push_back(engine::HandleOf(timeText->gameObject()));
    engine::Text* moveHelp = Body(panel->gameObject(), "Revive to unlock the rainbow nut.", -520, 90);
    engine::Text* timeHelp = Body(panel->gameObject(), "", -520, 90);
    // The number of seconds comes from the config, so the promise in the text matches the
    // configured revive duration.
    timeHelp->text = "Revive for " + std::to_string(gameConfig().dcReviveDuration) + " more seconds.";
    popup->moveObjects.push_back(engine::HandleOf(moveHelp->gameObject()));
    popup->timeObjects.push_back(engine::HandleOf(timeHelp->gameObject()));

    // Both revive buttons sit in this group, so hiding it removes the two offers together, while
    // Give up stays outside and remains available.
    engine::RectTransform* group = UiFactory::CreateRect(panel->gameObject(), "ReviveGroup", {800, 170});
    group->Place(Anchor::Bottom, {0, 240}, {800, 170});
    popup->reviveGroup = engine::HandleOf(group->gameObject());
    engine::Button* coin = UiFactory::CreateButton(group->gameObject(), "", engine::ButtonLook::Green, {380, 150});
    coin->rectTransform()->Place(Anchor::Left, {0, 0}, {380, 150});
    coin->gameObject()->name = "ButtonReviveCoin";
    // The button comes with a text child, which the coin icon and the price replace. It is
    // destroyed at once, before the price text is added, so a later search for the button's text
    // can't find the old one.
    if (auto* old = coin->GetComponentInChildren<engine::Text>()) engine::Object::DestroyImmediate(old->gameObject());
    engine::Image* coinIcon = UiFactory::CreateSprite(coin->gameObject(), "coin", {76, 76});
    coinIcon->raycastTarget = false;
    coinIcon->rectTransform()->Place(Anchor::Left, {50, 4}, {76, 76});
    // The price here is a placeholder. Open writes the configured one before the player can use
    // the button.
    engine::Text* price = UiFactory::CreateTitle(coin->gameObject(), "100", 60, {220, 100});
    price->rectTransform()->Place(Anchor::Right, {-36, 4}, {220, 100});
    popup->revivePriceTmp = engine::HandleOf(price);
    Bind(coin, popup, [](PopupLoseDC* p) { p->OnClickReviveCoin(); });
    engine::Button* ad = UiFactory::CreateButton(group->gameObject(), "Revive", engine::ButtonLook::Green, {380, 150});
    ad->rectTransform()->Place(Anchor::Right, {0, 0}, {380, 150});
    ad->gameObject()->name = "ButtonReviveAd";
    if (auto* label = ad->GetComponentInChildren<engine::Text>())
        label->rectTransform()->Place(Anchor::Center, {36, 4}, {280, 100});
    AdBadge(ad->gameObject(), {-130, 4});
    popup->reviveAd = engine::HandleOf(ad->gameObject());
    Bind(ad, popup, [](PopupLoseDC* p) { p->OnClickReviveAd(); });

    engine::Button* giveUp = UiFactory::CreateButton(panel->gameObject(), "Give up", engine::ButtonLook::Blue, {440, 140});
    giveUp->rectTransform()->Place(Anchor::Bottom, {0, 60}, {440, 140});
    giveUp->gameObject()->name = "ButtonGiveUp";
    Bind(giveUp, popup, [](PopupLoseDC* p) { p->OnClickGiveUp(); });
    popup->gameObject()->SetActive(false);
    return popup;
}

// Objects that no longer exist are skipped.
void PopupLoseDC::SetActive(const std::vector<engine::Handle<engine::GameObject>>& objects, bool isActive) {
    for (const auto& o : objects)
        if (engine::GameObject* g = o.Get()) g->SetActive(isActive);
}

void PopupLoseDC::Open(const std::any& args) {
    PopupBase::Open(args);
    AudioManager::Ins()->PlaySound(SoundId::Lose, 100);
    // The pointer form of any_cast returns null for an empty or differently typed argument instead
    // of throwing. Such a call is treated as CauseOfFailure::None and logged below.
    const CauseOfFailure* c = std::any_cast<CauseOfFailure>(&args);
    cause = c ? *c : CauseOfFailure::None;
    if (cause == CauseOfFailure::Time) {
        SetActive(timeObjects, true);
        SetActive(moveObjects, false);
    } else if (cause == CauseOfFailure::Move) {
        SetActive(moveObjects, true);
        SetActive(timeObjects, false);
    } else {
        engine::Log::Error("Invalid cause");
    }
    // Read again on every opening, so the label shows the same config value that OnClickReviveCoin
    // charges.
    if (engine::Text* t = revivePriceTmp.Get()) t->text = std::to_string(gameConfig().dcReviveCoinPrice);
    const DCLevelManager* m = DCLevelManager::Ins();
    // A revive is sold only when it leaves the player something to play.
    const bool helps = m->CanReviveHelp();
    // The offers shrink as revives are used: with none used both buttons can show, after one the
    // coin button remains, and after two the group is hidden. If a revive wouldn't help, the group
    // is hidden whatever the count.
    if (engine::GameObject* g = reviveGroup.Get()) g->SetActive(m->ReviveCount() < 2 && helps);
    if (engine::GameObject* g = reviveAd.Get()) g->SetActive(m->ReviveCount() == 0);
}

void PopupLoseDC::OnClickReviveCoin() {
    if (!IsOpen() || leaving) return;
    Click();
    const int price = gameConfig().dcReviveCoinPrice;
    // Too few coins ends the tap here, after the click sound and with nothing charged.
    if (gameData().coinAmount < price) return;
    // Repeats the conditions Open used to show the group, so the limits hold even if the button is
    // reached some other way. It must come before the charge.
    if (!DCLevelManager::Ins()->CanReviveHelp() || DCLevelManager::Ins()->ReviveCount() >= 2) return;
    // Coins are taken last, after every other reason to refuse, and the revive goes ahead only if
    // the charge succeeded. Swapping the order could give a free revive or take coins for nothing.
    if (!DataManager::Ins()->ChangeCoinAmount(-price, kLosePlacement, "revive_daily_challenge")) return;
    DCLevelManager::Ins()->Revive();
    Close();
}

void PopupLoseDC::OnClickReviveAd() {
    if (!IsOpen() || leaving) return;
    Click();
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(kLosePlacement, kReviveAdButton, [self] {
        PopupLoseDC* p = self.Get();
        // One revive per loss: a second grant, or one after the popup has gone, does nothing.
        if (!p || !p->IsOpen() || p->leaving || !DCLevelManager::HasInstance()) return;
        // Reviving through the coin button while the ad is pending ends the loss, so the late
        // reward is then ignored.
        if (!DCLevelManager::Ins()->IsLost()) return;
        DCLevelManager::Ins()->Revive();
        // The failure callback is null because nothing was changed when the ad was requested. The
        // popup stays open and the player can choose again.
        p->Close();
    }, nullptr);
}

void PopupLoseDC::OnClickGiveUp() {
    if (!IsOpen() || leaving) return;
    // Set before the ad or the scene load begins, and not cleared here. It blocks further taps on
    // this popup, so the player can't revive or leave a second time while the home is on its way.
    leaving = true;
    Click();
    // With an interstitial due, the scene change is left to the ad service's callback. Calling
    // GoHome here as well would load the home twice.
    if (DCLevelManager::Ins()->IsLoseInterstitial()) AdsManager::Ins()->ShowInterstitial(kLosePlacement, GoHome);
    else GoHome();
}

PopupPauseDC* PopupPauseDC::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupPauseDC>(parent, "PopupPauseDC");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {820, 640});
    UiFactory::CreateHeader(panel->gameObject(), "Paused");
    // The close button and Resume share one handler, so leaving the popup by either one resumes
    // the stage.
    Bind(CloseButtonOn(panel), popup, [](PopupPauseDC* p) { p->OnClickClose(); });
    Body(panel->gameObject(), "Leave now and this day stays open to play again.", -190, 150);
    engine::Button* resume = UiFactory::CreateButton(panel->gameObject(), "Resume", engine::ButtonLook::Green, {340, 140});
    resume->rectTransform()->Place(Anchor::BottomRight, {-50, 60}, {340, 140});
    resume->gameObject()->name = "ButtonResume";
    Bind(resume, popup, [](PopupPauseDC* p) { p->OnClickClose(); });
    engine::Button* home = UiFactory::CreateButton(panel->gameObject(), "Home", engine::ButtonLook::Blue, {340, 140});
    home->rectTransform()->Place(Anchor::BottomLeft, {50, 60}, {340, 140});
    home->gameObject()->name = "ButtonHome";
    Bind(home, popup, [](PopupPauseDC* p) { p->OnClickHome(); });
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupPauseDC::OnClickClose() {
    if (!IsOpen() || leaving) return;
    Click();
    // Resumes the stage that ButtonPauseDC paused. Closing without this call would leave it
    // stopped, with the board's input still shut.
    DCLevelManager::Ins()->ContinueStage();
    Close();
}

void PopupPauseDC::OnClickHome() {
    if (!IsOpen() || leaving) return;
    // The stage is deliberately not continued on this path: it stays paused until the home
    // replaces the scene, and the flag stops Resume from restarting it meanwhile.
    leaving = true;
    Click();
    if (DCLevelManager::Ins()->IsBackHomeInterstitial()) AdsManager::Ins()->ShowInterstitial(kPausePlacement, GoHome);
    else GoHome();
}

PopupWinDC* PopupWinDC::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupWinDC>(parent, "PopupWinDC");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {860, 900});
    UiFactory::CreateHeader(panel->gameObject(), "Well done!");
    engine::Image* star = CreateRaisedDisc(panel->gameObject(), "Picture", Palette::ScrewYellow, 240);
    star->raycastTarget = false;
    star->rectTransform()->Place(Anchor::Top, {0, -190}, {240, 240});
    engine::Image* icon = UiFactory::CreateSprite(star->gameObject(), "star", {160, 160});
    // The icon is purely decorative, like the disc it sits on, so neither takes taps.
    icon->raycastTarget = false;
    Body(panel->gameObject(), "This day's challenge is solved. Every day won fills the month's reward track.", -470, 160);
    engine::Button* next = UiFactory::CreateButton(panel->gameObject(), "Continue", engine::ButtonLook::Green, {440, 150});
    next->rectTransform()->Place(Anchor::Bottom, {0, 60}, {440, 150});
    next->gameObject()->name = "ButtonContinue";
    Bind(next, popup, [](PopupWinDC* p) { p->OnClickContinue(); });
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupWinDC::Open(const std::any& args) {
    PopupBase::Open(args);
    // Played from Open and not from Build, so the sound belongs to the popup appearing and not to
    // its creation.
    AudioManager::Ins()->PlaySound(SoundId::Win, 100);
}

void PopupWinDC::OnClickContinue() {
    if (!IsOpen() || leaving) return;
    // Guards against a second tap during the interstitial, which would otherwise request another
    // ad or another load.
    leaving = true;
    Click();
    if (DCLevelManager::Ins()->IsWinInterstitial()) AdsManager::Ins()->ShowInterstitial(kWinPlacement, GoHome);
    else GoHome();
}

void RegisterDCPopups() {
    // What is registered is a builder, not a finished popup. Its parent is supplied by whoever
    // calls it, and each template name has to come from the same PopupId that is used for opening,
    // such as PauseDC in ButtonPauseDC.
    PopupTemplates::Register(PopupTemplateName(PopupId::DCTut),
                             [](engine::GameObject* p) -> PopupBase* { return PopupDCTut::Build(p); });
    PopupTemplates::Register(PopupTemplateName(PopupId::LoseDC),
                             [](engine::GameObject* p) -> PopupBase* { return PopupLoseDC::Build(p); });
    PopupTemplates::Register(PopupTemplateName(PopupId::PauseDC),
                             [](engine::GameObject* p) -> PopupBase* { return PopupPauseDC::Build(p); });
    PopupTemplates::Register(PopupTemplateName(PopupId::WinDC),
                             [](engine::GameObject* p) -> PopupBase* { return PopupWinDC::Build(p); });
}

// ---- the screen ----

FormDC* BuildDCScreen() {
    // Has to come first, because the sprites created below refer to the drawables by name, for
    // example dc_pause and dc_clock.
    RegisterIcons();
    engine::Canvas* canvas = UiFactory::CreateCanvas("DCCanvas", 10);
    engine::GameObject* screen = canvas->gameObject();
    auto* form = screen->AddComponent<FormDC>();

    engine::Image* bar = UiFactory::CreateImage(screen, "TopBar", kBarTop, {1080, kTopBar});
    bar->SetGradient(kBarTop, kBarBottom);
    bar->SetShadow(engine::Shadow{});
    // Anchored to both top corners, the bar follows the canvas's width. The size delta's x of 0
    // then means exactly as wide as the parent, while its y is the real height.
    bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
    bar->rectTransform()->SetPivot(Anchor::Top);
    bar->rectTransform()->SetSizeDelta({0, kTopBar});
    bar->rectTransform()->SetAnchoredPosition({0, 0});

    engine::Image* ribbon = UiFactory::CreateImage(bar->gameObject(), "DayRibbon", kBarBottom, {300, 180}, 30);
    ribbon->rectTransform()->Place(Anchor::Center, {0, -20}, {300, 180});
    engine::Image* plate = UiFactory::CreateImage(ribbon->gameObject(), "DayPlate", kBarTop, {260, 150}, 26);
    plate->SetGradient(Palette::Lighter(kBarTop, 0.1f), kBarTop);
    plate->rectTransform()->Place(Anchor::Center, {0, 0}, {260, 150});
    // Day 1 is a placeholder until FormDC::Start writes the selected day.
    engine::Text* dayText = UiFactory::CreateTitle(plate->gameObject(), FormDC::DayLabel(1), 48, {240, 140});
    dayText->gameObject()->name = "DayText";
    form->dayText = engine::HandleOf(dayText);

    engine::Button* pause = UiFactory::CreateIconButton(bar->gameObject(), "dc_pause", {120, 120});
    pause->rectTransform()->Place(Anchor::Left, {100, -20}, {120, 120});
    pause->gameObject()->name = "ButtonPauseDC";
    // The tap's logic lives in its own component on the button's object, and Bind connects the
    // two.
    auto* pauseButton = pause->gameObject()->AddComponent<ButtonPauseDC>();
    Bind(pause, pauseButton, [](ButtonPauseDC* b) { b->OnClick(); });

    engine::Image* timerBox = UiFactory::CreateImage(bar->gameObject(), "Timer", Color{0, 0, 0, 0.28f}, {300, 110}, 55);
    timerBox->rectTransform()->Place(Anchor::Right, {-40, -20}, {300, 110});
    engine::Image* clock = UiFactory::CreateSprite(timerBox->gameObject(), "dc_clock", {76, 76});
    clock->rectTransform()->Place(Anchor::Left, {18, 0}, {76, 76});
    engine::Text* time = UiFactory::CreateTitle(timerBox->gameObject(), "05:00", 56, {180, 90});
    time->rectTransform()->Place(Anchor::Right, {-14, 0}, {180, 90});
    time->gameObject()->name = "TimeText";
    auto* timer = timerBox->gameObject()->AddComponent<DCTimer>();
    timer->timeTmp = engine::HandleOf(time);

    // The out-of-moves notice, under the bar.
    engine::Image* notice = UiFactory::CreateImage(screen, "OutOfMoves", Palette::ScrewRed, {760, 170}, 50);
    notice->SetShadow(engine::Shadow{});
    // The notice lies over the play area, so it lets taps through to what is beneath it.
    notice->raycastTarget = false;
    notice->rectTransform()->Place(Anchor::Top, {0, -300}, {760, 170});
    engine::Text* noticeText = UiFactory::CreateTitle(notice->gameObject(), "", 50, {720, 150});
    noticeText->gameObject()->name = "OutOfMovesText";
    noticeText->wrap = true;
    notice->gameObject()->SetActive(false);
    // The manager gets handles to the notice and its text, since it decides when the player is out
    // of moves. The notice starts hidden and without text.
    DCLevelManager* manager = DCLevelManager::Ins();
    manager->outOfMoves = engine::HandleOf(notice->gameObject());
    manager->outOfMovesText = engine::HandleOf(noticeText);

    // The banner's room and the booster bar on it.
    engine::Image* bannerBack = UiFactory::CreateImage(screen, "BannerBackground", Color::Hex(0x1E1F4F), {1080, 0});
    bannerBack->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bannerBack->rectTransform()->SetPivot(Anchor::Bottom);
    // Starts with no height. FormDC::UpdatePositionWithBanner later gives it the banner's height.
    bannerBack->rectTransform()->SetSizeDelta({0, 0});
    bannerBack->rectTransform()->SetAnchoredPosition({0, 0});
    form->bannerBackgroundTransform = engine::HandleOf(bannerBack->rectTransform());
    engine::RectTransform* bottom = UiFactory::CreateRect(screen, "BottomBar", {1080, kBoosterBar});
    bottom->SetAnchors({0, 0}, {1, 0});
    // With the pivot at the bottom, the anchored y is the height of the bar's lower edge, which is
    // what UpdatePositionWithBanner sets.
    bottom->SetPivot(Anchor::Bottom);
    bottom->SetSizeDelta({0, kBoosterBar});
    bottom->SetAnchoredPosition({0, 0});
    form->bottomBarTransform = engine::HandleOf(bottom);
    engine::Image* well = UiFactory::CreateImage(bottom->gameObject(), "BoosterWell", Color{1, 1, 1, 0.12f}, {1020, 210}, 40);
    well->rectTransform()->Place(Anchor::Center, {0, 0}, {1020, 210});
    well->raycastTarget = false;

    // Automatic moves, left.
    engine::Image* autoDisc = CreateRaisedDisc(bottom->gameObject(), "ButtonAutoMove", Palette::ButtonBlue, 170);
    autoDisc->rectTransform()->Place(Anchor::Center, {-200, 10}, {170, 170});
    engine::Image* autoIcon = UiFactory::CreateSprite(autoDisc->gameObject(), "dc_auto_move", {120, 120});
    autoIcon->raycastTarget = false;
    auto* autoMove = autoDisc->gameObject()->AddComponent<ButtonAutoMove>();
    // The badge's handle is kept because UpdateIcon hides it while the boost runs.
    autoMove->adIcon = engine::HandleOf(AdBadge(autoDisc->gameObject(), {56, -62}));
    engine::Image* count = UiFactory::CreateImage(autoDisc->gameObject(), "Count", Color{0.1f, 0.08f, 0.3f, 0.55f}, {170, 170});
    count->shape = engine::ImageShape::Ellipse;
    // The count covers the whole disc while it is shown. Ignoring raycasts lets taps still reach
    // the button, where OnClick turns them down.
    count->raycastTarget = false;
    engine::Image* fill = UiFactory::CreateImage(count->gameObject(), "Fill", Palette::WithAlpha(Palette::ScrewYellow, 0.75f), {170, 170});
    fill->shape = engine::ImageShape::Ellipse;
    fill->type = engine::ImageType::Filled;
    // The ring is drawn as a sector whose share of the full circle is fillAmount, so it empties as
    // UpdateCountdown lowers the value from 1.
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->fillAmount = 1;
    fill->raycastTarget = false;
    engine::Text* countText = UiFactory::CreateTitle(count->gameObject(), "20", 70, {150, 100});
    autoMove->countObject = engine::HandleOf(count->gameObject());
    autoMove->countText = engine::HandleOf(countText);
    autoMove->fillImage = engine::HandleOf(fill);
    engine::Text* autoCaption = UiFactory::CreateTitle(autoDisc->gameObject(), "Auto", 40, {220, 56});
    autoCaption->rectTransform()->Place(Anchor::Bottom, {0, -56}, {220, 56});
    // Hidden to match the idle state, since UpdateIcon isn't called until a boost starts or stops.
    count->gameObject()->SetActive(false);
    Bind(autoDisc->gameObject()->AddComponent<engine::Button>(), autoMove, [](ButtonAutoMove* b) { b->OnClick(); });

    // Random swap, right.
    engine::Image* swapDisc = CreateRaisedDisc(bottom->gameObject(), "ButtonRandomSwap", Palette::ButtonBlue, 170);
    swapDisc->rectTransform()->Place(Anchor::Center, {200, 10}, {170, 170});
    engine::Image* swapIcon = UiFactory::CreateSprite(swapDisc->gameObject(), "dc_swap", {120, 120});
    swapIcon->raycastTarget = false;
    auto* swap = swapDisc->gameObject()->AddComponent<ButtonRandomSwap>();
    // No handle is kept for this badge: swaps have no countdown to show, so it stays visible.
    AdBadge(swapDisc->gameObject(), {56, -62});
    engine::Text* swapCaption = UiFactory::CreateTitle(swapDisc->gameObject(), "Swap", 40, {220, 56});
    swapCaption->rectTransform()->Place(Anchor::Bottom, {0, -56}, {220, 56});
    engine::Image* pointer = UiFactory::CreateSprite(swapDisc->gameObject(), "play", {100, 100});
    pointer->raycastTarget = false;
    pointer->rectTransform()->Place(Anchor::Top, {0, 90}, {100, 100});
    // The hand is the play sprite given a quarter turn and placed above the disc. It stays hidden
    // until ShowHand turns it on.
    pointer->transform().SetLocalEulerAngles({0, 0, -90});
    pointer->gameObject()->name = "Hand";
    pointer->gameObject()->SetActive(false);
    swap->hand = engine::HandleOf(pointer->gameObject());
    engine::Text* noSwap = UiFactory::CreateTitle(swapDisc->gameObject(), "No swap available", 40, {420, 60});
    noSwap->raycastTarget = false;
    noSwap->rectTransform()->Place(Anchor::Center, {-60, 50}, {420, 60});
    noSwap->gameObject()->name = "NoSwapAvailable";
    noSwap->gameObject()->SetActive(false);
    // The rect transform is stored, not the text, because OnClick moves the label with a position
    // tween.
    swap->noSwapAvailable = engine::HandleOf(noSwap->rectTransform());
    // The disc is a plain image, so it needs a Button component of its own before a tap can be
    // bound to it.
    Bind(swapDisc->gameObject()->AddComponent<engine::Button>(), swap, [](ButtonRandomSwap* b) { b->OnClick(); });
    return form;
}

}  // namespace glasspin
