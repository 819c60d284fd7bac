/*
 * Builds the game screen's widgets in code and then runs them for one level. BuildGameScreen makes
 * the canvas, adds the form to it, and fills the form's handles as the bars, hints, notices and
 * popups are created, most of them hidden. Start then reads the level index and the config to set
 * the label, the replay button and the hard look, so it depends on those handles being filled.
 * While the level runs, the board calls in through the GameScreen methods, which mostly check a
 * handle and pass the request to the widget behind it. The removed-ads flag is polled in Update
 * and moves the bottom bar when it changes.
 */
#include "game/screw/form_game.hpp"

#include <algorithm>
#include <array>

#include "engine/anim/particle_emitter.hpp"
#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/clock_animation.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/ui_particles.hpp"
#include "game/screw/ads_hole_button.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/booster_bar.hpp"
#include "game/screw/button_booster_base.hpp"
#include "game/screw/button_pause.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/level_attempt.hpp"
#include "game/screw/out_of_move_warning.hpp"
#include "game/screw/popup_hard_level.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_lose_life.hpp"
#include "game/screw/popup_more_life.hpp"
#include "game/screw/popup_pause.hpp"
#include "game/screw/popup_unlock_feature.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/screen_icons.hpp"
#include "game/screw/text_alert_game.hpp"
#include "game/screw/timer.hpp"
#include "game/screw/tutorial_hint.hpp"

namespace glasspin {
namespace {

// Hands out the live record by reference, so a flag that changes during the level is seen on the
// next read; Update relies on this.
GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }

using TransformExtensions::SetActive;

// A null image is skipped, so callers can pass a handle's Get() straight in.
void Paint(engine::Image* image, const ImageLook& look) {
    if (image) image->SetGradient(look.top, look.bottom);
}

}  // namespace

// Takes the 0-based index and shows it 1-based: index 0 gives "Level", a line break and "1".
std::string FormGame::LevelLabel(int levelIndex) { return "Level\n" + std::to_string(levelIndex + 1); }

// From here until OnDestroy the board's GameScreen calls reach this form. Nothing else happens at
// this point, because the widget handles are still empty when the component is added.
void FormGame::Awake() { GameScreen::Register(this); }

void FormGame::OnDestroy() { GameScreen::Unregister(this); }

// Applies what depends on the level. The widgets are built in their ordinary look, so a level that
// isn't hard needs no repainting and there is no branch to undo the hard look.
void FormGame::Start() {
    UpdatePositionWithBanner();
    const GameConfig& config = gameConfig();
    const int levelIndex = gameData().levelIndex;
    if (engine::Text* label = leveltxt.Get()) label->text = LevelLabel(levelIndex);
    SetActive(oneShotWarning, config.IsOneShotlevel(levelIndex));
    // Index 9 (level 10) keeps the button hidden, index 10 (level 11) shows it.
    SetActive(replayBtn, levelIndex >= kReplayFromLevelIndex);
    if (config.IsHardLevel(levelIndex)) {
        SetActive(hardPatternObject, true);
        Paint(barBackground.Get(), hardBarSprite);
        Paint(levelBackground.Get(), hardLevelSprite);
        Paint(levelBackground2.Get(), hardLevelSprite2);
    }
}

// Compares the flag with the value last laid out, so the layout runs once per change and not on
// every frame.
void FormGame::Update() {
    if (gameData().isRemoveAdsPurchased != shownRemoveAds) UpdatePositionWithBanner();
}

// Lays out the bottom of the screen for one of two states. With ads, a banner 168 units high puts
// the booster bar at 168 + 24 = 192; without them the bar drops to 50, the banner's background
// shrinks to zero height and its cover is hidden. The bar's x and the background's width are kept
// as they are.
void FormGame::UpdatePositionWithBanner() {
    const bool removed = gameData().isRemoveAdsPurchased;
    // Recorded before the handles are looked at, so Update's comparison settles even when one of
    // them is empty.
    shownRemoveAds = removed;
    const float bannerHeight = AdsManager::Ins()->bannerHeight;
    if (engine::RectTransform* bar = bottomBarTransform.Get())
        bar->SetAnchoredPosition({bar->AnchoredPosition().x, removed ? kBottomBarNoBanner : bannerHeight + kBannerClearance});
    if (engine::RectTransform* banner = bannerBackgroundTransform.Get())
        banner->SetSizeDelta({banner->SizeDelta().x, removed ? 0.0f : bannerHeight});
    SetActive(bannerCover, !removed);
}

// Shows at most one hint card. The first level has its own and returns before the feature check,
// so a feature configured for index 0 would not show its card here.
void FormGame::CheckShowTutorial() {
    const int levelIndex = gameData().levelIndex;
    if (levelIndex == 0) {
        SetActive(level1Tutorial, true);
        return;
    }
    // Starts outside the valid range, so an index that was never filled in fails the range check
    // below and is not used on the vector.
    int feature = -1;
    if (!gameConfig().IsFeatureUnlockLevel(levelIndex, feature)) return;
    if (feature >= 0 && feature < static_cast<int>(featureTutorials.size()))
        SetActive(featureTutorials[static_cast<std::size_t>(feature)], true);
}

// Has three outcomes: ignored while a reload or a departure is under way, the lose-a-life popup
// after a move, or an immediate reload on an untouched board.
void FormGame::OnClickReplay() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (reloading || LevelAttempt::Ins()->IsLeaving()) return;
    // Once a screw has moved a replay costs a life, so the lose-a-life popup asks first; an
    // untouched level starts again at once, for free.
    if (BoardLink::Current().IsMoved()) {
        // The reloading flag stays false on this path, so the replay button still answers if the
        // player closes the popup and stays in the level.
        UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::Replay);
        return;
    }
    // Set before the reload starts and not cleared in this class, so a second tap during the
    // reload stops at the check above.
    reloading = true;
    LevelAttempt::Ins()->ReloadLevel();
}

// ---- GameScreen ----

void FormGame::Open_PopupWin(int duration) {
    // A popup already on screen is left alone, so a repeated win call neither opens it again nor
    // replaces the duration it was given.
    PopupWin* popup = popupWin.Get();
    if (!popup || popup->gameObject()->ActiveSelf()) return;
    popup->Open(duration);
}

void FormGame::Open_PopupLose(LoseType loseType) {
    // A won level stays won: a late loss (a countdown, a warning, a check in flight) opens nothing.
    if (PopupWin* win = popupWin.Get(); win && win->WasOpened()) return;
    if (PopupLose* popup = popupLose.Get()) popup->Open(loseType);
}

void FormGame::ShowOutOfMoveWarning() {
    // The banner is built inactive at its hidden x position; activating it is all that is done
    // here, and the OutOfMoveWarning component on the same object takes over.
    if (OutOfMoveWarning* banner = outOfMoveWarning.Get()) banner->gameObject()->SetActive(true);
}

void FormGame::ShowAlert(std::string_view text) {
    TextAlertGame* box = alert.Get();
    if (!box) return;
    // The text is handed over before the box is switched off and on, so the box comes back with
    // the new message already given to it.
    box->ShowAlert(std::string(text));
    // Shown again from the start, also over an alert still on screen.
    box->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
}

// Brings both booster buttons in line with the board. The extra-hole button can only go off here,
// while the double-toolbox button follows the board both ways. IsEnable is tested first so that
// Enable and Disable run on a real change. The button pointers need no null check as long as they
// point at the form's own flags or at the bar's buttons.
void FormGame::SetupBooster() {
    BoardLink& board = BoardLink::Current();
    // Once more than one extra hole is open, or none is left to open, the button is done for the level.
    if ((board.ExtraHolesOpened() > 1 || !board.CanUnlockAdsHole()) && buttonExtraHole->IsEnable())
        buttonExtraHole->Disable();
    // With one extra hole open the other button stays on; with two, the test above turns it off.
    // This value is independent of that and decides the double-toolbox button alone.
    const bool pairable = board.IsDualBoxAvailable();
    if (!pairable && buttonDualBox->IsEnable()) {
        buttonDualBox->Disable();
        return;
    }
    if (pairable && !buttonDualBox->IsEnable()) buttonDualBox->Enable();
}

// Sets the state without asking the board, so the next SetupBooster call may change it again if
// IsDualBoxAvailable says otherwise.
void FormGame::SetDualBoxButtonEnabled(bool enabled) {
    if (enabled) buttonDualBox->Enable();
    else buttonDualBox->Disable();
}

void FormGame::ShowAdsHoleOffer() {
    if (AdsHoleButton* offer = adsHoleOffer.Get()) offer->ShowOffer();
}

void FormGame::ReviveTimer() {
    if (Timer* countdown = timer.Get()) countdown->Revive();
}

// ---- the screen's build ----

namespace {

namespace Anchor = engine::Anchor;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

constexpr Color kBarTop = Color::Hex(0x5A4FC4);
constexpr Color kBarBottom = Color::Hex(0x3F358F);
constexpr Color kHardTop = Color::Hex(0xE0524F);
constexpr Color kHardBottom = Color::Hex(0x9E2B3A);
constexpr Color kIce = Color::Hex(0x9FE6F0);
// Bands of the screen that the shipped board leaves free, in canvas units from the top (the
// layout test checks that they stay free): the top bar ends where the conveyor begins (250);
// hint cards sit between the spare-hole tray (down to 606) and the plates (from 714); the
// ad-hole offer between the conveyor's bottom (398) and the tray's top (474).
constexpr float kTopBarHeight = 250;
// With the card height of 96 the hint band runs from 612 to 708, which leaves 6 units to the tray
// above (606) and 6 to the plates below (714). Changing either number means checking both gaps.
constexpr float kHintTop = 612;
constexpr Vector2 kHintSize{1000, 96};
// The corners of a panel, so a notice over a hint card hides it whole.
constexpr float kPanelRadius = 24;
// The offer covers 405 to 405 + 62 = 467, so 7 units stay free on both sides, towards the conveyor
// (398) and the tray (474).
constexpr float kAdHoleTop = 405;
constexpr Vector2 kAdHoleSize{200, 62};

// Pairs a sprite name with its hint. The name is the lookup key and must match the configured
// feature sprite exactly.
struct FeatureHint {
    const char* sprite;
    const char* text;
};
// The array size must equal the number of entries: a shorter list would leave null sprite names at
// the end, and HintFor would compare a string with them.
constexpr std::array<FeatureHint, 6> kFeatureHints{{
    {"feature_rope", "Screws tied by a rope leave together"},
    {"feature_chain", "A chained screw waits until the screws it is chained to have left"},
    {"feature_ice", "Every move breaks a piece of the ice"},
    {"feature_key_lock", "Pull the key's screw to open its lock"},
    {"feature_door", "Doors open and close with every move"},
    {"feature_bomb", "Free a bomb's screw before its count runs out"},
}};

// Searches by exact name. An unknown or empty name gets the general line below, so a newly
// configured feature still has a card. The returned text is a string literal and stays valid for
// good.
const char* HintFor(const std::string& sprite) {
    for (const FeatureHint& hint : kFeatureHints)
        if (sprite == hint.sprite) return hint.text;
    return "Something new on this level: have a look!";
}

// A hint card in the band between the spare-hole tray and the plates, so it hides neither; it
// never takes a tap.
engine::GameObject* Tutorial(engine::GameObject* parent, const std::string& name, const std::string& icon,
                             const std::string& text) {
    // Builds the card hidden and returns its object; CheckShowTutorial later activates the one
    // that fits the level. An empty icon name is allowed and gives a card with text alone.
    engine::Image* card = UiFactory::CreatePanel(parent, {kHintSize.x, kHintSize.y});
    card->gameObject()->name = name;
    card->raycastTarget = false;
    card->rectTransform()->Place(Anchor::Top, {0, -kHintTop}, kHintSize);
    constexpr float kIcon = 76, kIconLeft = 18, kTextGap = 14;
    if (!icon.empty()) {
        engine::Image* picture = UiFactory::CreateSprite(card->gameObject(), icon, {kIcon, kIcon});
        picture->raycastTarget = false;
        picture->rectTransform()->Place(Anchor::Left, {kIconLeft, 0}, {kIcon, kIcon});
    }
    // With an icon the text starts at 18 + 76 + 14 = 108 and is 1000 - 108 - 24 = 868 wide;
    // without one it starts at 30 and is 946 wide. The Stretch call below uses the same margins,
    // so the two must change together.
    const float textLeft = icon.empty() ? 30.0f : kIconLeft + kIcon + kTextGap;
    engine::Text* line = UiFactory::CreateText(card->gameObject(), text, 34, engine::UiColors::Ink,
                                               {kHintSize.x - textLeft - 24, kHintSize.y - 8});
    line->wrap = true;
    line->rectTransform()->Stretch({textLeft, 4}, {-24, -4});
    card->gameObject()->AddComponent<TutorialHint>();
    card->gameObject()->SetActive(false);
    return card->gameObject();
}

// The same box sizes the text when it is created and when it is placed, so the two cannot drift
// apart.
engine::Text* Title(engine::GameObject* parent, const std::string& text, float size, Vector2 box, Vector2 anchor,
                    Vector2 at) {
    engine::Text* t = UiFactory::CreateTitle(parent, text, size, box);
    t->rectTransform()->Place(anchor, at, box);
    return t;
}

// Creates the countdown and hands its parts to the Timer component through handles. The box, clock
// and frost hang under the bar, while the snow and the energy ball go under the screen because
// they reach beyond the bar. The effects start hidden or fully transparent.
Timer* BuildTimer(engine::GameObject* bar, engine::GameObject* screen) {
    constexpr float kWidth = 320;
    engine::Image* box = UiFactory::CreateImage(bar, "Timer", Color{0, 0, 0, 0.28f}, {kWidth, 110}, 55);
    box->rectTransform()->Place(Anchor::Right, {-30, -12}, {kWidth, 110});
    // Pivoting on the right edge makes the -30 the distance between the box's right edge and the
    // bar's.
    box->rectTransform()->SetPivot({1, 0.5f});
    auto* timer = box->gameObject()->AddComponent<Timer>();
    timer->myTransform = engine::HandleOf(box->rectTransform());

    // The clock face with its two hands.
    engine::Image* face = UiFactory::CreateImage(box->gameObject(), "Clock", Color::White(), {96, 96});
    face->shape = engine::ImageShape::Ellipse;
    face->outlineWidth = 7;
    face->outlineColor = engine::Palette::Header;
    face->rectTransform()->Place(Anchor::Left, {10, 0}, {96, 96});
    auto* clock = face->gameObject()->AddComponent<ClockAnimation>();
    // Makes one clock hand. The pivot sits a tenth of the way up, so the hand turns about a point
    // near its lower end, placed at the centre of the face: a hand of 38 has 3.8 units behind the
    // axis.
    auto hand = [&](const char* name, Vector2 size) {
        engine::Image* h = UiFactory::CreateImage(face->gameObject(), name, engine::Palette::Ink, size, size.x * 0.5f);
        h->rectTransform()->Place(Anchor::Center, {0, 0}, size);
        h->rectTransform()->SetPivot({0.5f, 0.1f});
        return &h->transform();
    };
    clock->hourHand = hand("HourHand", {9, 28});
    clock->minuteHand = hand("MinuteHand", {7, 38});
    timer->clock = engine::HandleOf(clock);
    // The digits keep clear of the clock face: they start past its right edge.
    engine::Text* label = Title(box->gameObject(), Timer::Label(180), 56, {kWidth - 122, 90}, Anchor::Right, {-12, 0});
    // Seen from the box's left edge, the digits start at 320 - 12 - 198 = 110, and the clock face
    // ends at 10 + 96 = 106. A larger face or label has to keep that gap.
    label->rectTransform()->SetPivot({1, 0.5f});
    timer->countdownTmp = engine::HandleOf(label);

    // Frost over the countdown while it is frozen.
    engine::Image* frost = UiFactory::CreateImage(box->gameObject(), "Frost", engine::Palette::WithAlpha(kIce, 0.55f),
                                                  {kWidth, 110}, 55);
    frost->rectTransform()->Stretch();
    frost->raycastTarget = false;
    auto* frostGroup = frost->gameObject()->AddComponent<engine::CanvasGroup>();
    // The frost object stays active but transparent, so showing it is a matter of raising the
    // group's alpha. Not blocking raycasts keeps it from taking taps in either state.
    frostGroup->alpha = 0;
    frostGroup->blocksRaycasts = false;
    timer->freezeGroup2 = engine::HandleOf(frostGroup);
    engine::Image* burst = UiFactory::CreateImage(box->gameObject(), "Explode", engine::Palette::WithAlpha(kIce, 0.5f),
                                                  {200, 200});
    burst->shape = engine::ImageShape::Ellipse;
    burst->raycastTarget = false;
    // The offset centres the burst on the clock face: -42 + 100 = 58, the same as 10 + 48 for the
    // face.
    burst->rectTransform()->Place(Anchor::Left, {-42, 0}, {200, 200});
    burst->gameObject()->SetActive(false);
    timer->explodeObject = engine::HandleOf(burst->gameObject());

    engine::Image* fill = UiFactory::CreateProgressBar(box->gameObject(), 1.0f, Color::Hex(0xCFF6FB), kIce, {260, 30});
    // The factory returns the fill, whose parent is the whole bar. The timer needs both: the
    // parent to show or hide the bar, the fill to draw how much is left.
    engine::GameObject* progress = fill->gameObject()->Parent();
    progress->name = "FreezeProgress";
    progress->GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, -26}, {260, 30});
    progress->SetActive(false);
    timer->freezeProgressObject = engine::HandleOf(progress);
    timer->freezeFillImage = engine::HandleOf(fill);

    // Snow over the whole screen, and a frosty veil.
    engine::RectTransform* snow = UiFactory::CreateRect(screen, "Snow");
    snow->Stretch();
    engine::Image* veil = UiFactory::CreateImage(snow->gameObject(), "Veil", engine::Palette::WithAlpha(kIce, 0.18f));
    veil->rectTransform()->Stretch();
    veil->raycastTarget = false;
    auto* veilGroup = veil->gameObject()->AddComponent<engine::CanvasGroup>();
    veilGroup->alpha = 0;
    veilGroup->blocksRaycasts = false;
    timer->freezeGroup = engine::HandleOf(veilGroup);
    engine::ParticleEmitter* flakes = CreateParticleLayer(snow->gameObject(), "Flakes");
    flakes->settings.count = 60;
    flakes->settings.rate = 6;
    flakes->settings.drawable = "star";
    flakes->settings.sizeMin = 18;
    flakes->settings.sizeMax = 34;
    flakes->settings.lifetimeMin = 4;
    flakes->settings.lifetimeMax = 6;
    // Half of the 1080 units used for the bar's width, so flakes spawn across the width of the
    // screen and not from a single point.
    flakes->settings.spawnRadius = 540;
    flakes->settings.spreadMin = 10;
    flakes->settings.spreadMax = 60;
    flakes->settings.gravity = 60;
    flakes->settings.glow = Color{1, 1, 1, 0.2f};
    // The emitter starts when the snow root is activated, so no separate play call is needed.
    flakes->playOnEnable = true;
    const auto flakesHandle = engine::HandleOf(flakes->GetComponent<engine::RectTransform>());
    // The origin is worked out when the emitter asks for it, so it follows the rect's current
    // place and size. The handle covers a rect that is already gone, which gives the zero point.
    flakes->SetOrigin([flakesHandle] {
        engine::RectTransform* r = flakesHandle.Get();
        return r ? Vector2{r->CanvasRect().Center().x, r->CanvasRect().y + 40} : Vector2{};
    });
    snow->gameObject()->SetActive(false);
    timer->snowEffect = engine::HandleOf(snow->gameObject());

    // The energy ball that flies from the freeze button to the countdown.
    engine::Image* ball = UiFactory::CreateImage(screen, "EnergyBall", kIce, {90, 90});
    ball->shape = engine::ImageShape::Ellipse;
    ball->SetGradient(Color::White(), kIce);
    ball->raycastTarget = false;
    ball->gameObject()->SetActive(false);
    timer->ballObject = engine::HandleOf(ball->gameObject());
    timer->freezeEnergyBallTransform = engine::HandleOf(ball->rectTransform());
    return timer;
}

}  // namespace

// Order matters in a few places: the form exists before the widgets that are stored in it, the
// booster bar before the entry sequence that lists its buttons, and the hint cards before the
// notices that must cover them.
FormGame* BuildGameScreen() {
    RegisterScreenIcons();
    // These popups are registered as templates, unlike the win and lose popups, which are built at
    // once further down and kept by handle.
    PopupHardLevel::RegisterTemplate();
    PopupUnlockFeature::RegisterTemplate();
    PopupPause::RegisterTemplate();
    PopupLoseLife::RegisterTemplate();
    PopupMoreLife::RegisterTemplate();

    engine::Canvas* canvas = UiFactory::CreateCanvas("GameCanvas", 10);
    engine::GameObject* screen = canvas->gameObject();
    // Added before its widgets exist. Awake touches none of the handles, but Start does, so they
    // all have to be filled before Start runs.
    auto* form = screen->AddComponent<FormGame>();
    // The hard looks are only stored here; Start paints them when the config marks the level as
    // hard.
    form->hardBarSprite = {kHardTop, kHardBottom};
    form->hardLevelSprite = {engine::Palette::Lighter(kHardTop, 0.1f), kHardTop};
    form->hardLevelSprite2 = {engine::Palette::Darker(kHardTop, 0.1f), engine::Palette::Darker(kHardBottom, 0.2f)};

    // ---- top bar ----
    engine::Image* bar = UiFactory::CreateImage(screen, "TopBar", kBarTop, {1080, 250});
    bar->SetGradient(kBarTop, kBarBottom);
    bar->SetShadow(engine::Shadow{});
    // Anchored to both top corners, the bar takes its width from the screen. The size delta's x of
    // 0 below then means full width, and the 1080 given at creation is just a starting value.
    bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
    bar->rectTransform()->SetPivot(Anchor::Top);
    bar->rectTransform()->SetSizeDelta({0, kTopBarHeight});
    bar->rectTransform()->SetAnchoredPosition({0, 0});
    form->barBackground = engine::HandleOf(bar);

    engine::Image* ribbon = UiFactory::CreateImage(bar->gameObject(), "LevelRibbon", kBarBottom, {330, 170}, 30);
    ribbon->SetGradient(engine::Palette::Darker(kBarTop, 0.1f), engine::Palette::Darker(kBarBottom, 0.25f));
    ribbon->rectTransform()->Place(Anchor::Center, {0, -12}, {330, 170});
    // The outer ribbon is levelBackground2 and the plate lying on it is levelBackground. On a hard
    // level the darker gradient goes to the ribbon, so swapping the two handles would swap the
    // looks.
    form->levelBackground2 = engine::HandleOf(ribbon);
    engine::Image* plate = UiFactory::CreateImage(ribbon->gameObject(), "LevelPlate", kBarTop, {290, 140}, 26);
    plate->SetGradient(engine::Palette::Lighter(kBarTop, 0.15f), kBarTop);
    plate->rectTransform()->Place(Anchor::Center, {0, 0}, {290, 140});
    form->levelBackground = engine::HandleOf(plate);
    engine::Text* level = Title(plate->gameObject(), FormGame::LevelLabel(0), 50, {270, 130}, Anchor::Center, {0, 0});
    form->leveltxt = engine::HandleOf(level);

    // The hard-level tag hangs from the ribbon, inside the bar: the conveyor below stays in sight.
    engine::Image* hard = UiFactory::CreateImage(bar->gameObject(), "HardPattern", kHardBottom, {300, 44}, 22);
    hard->rectTransform()->Place(Anchor::Bottom, {0, 2}, {300, 44});
    hard->rectTransform()->SetPivot(Anchor::Bottom);
    hard->SetGradient(engine::Palette::Lighter(kHardTop, 0.1f), kHardBottom);
    hard->outlineWidth = 3;
    hard->outlineColor = engine::Palette::Lighter(kHardTop, 0.45f);
    Title(hard->gameObject(), "HARD LEVEL", 30, {280, 40}, Anchor::Center, {0, 0});
    hard->gameObject()->SetActive(false);
    form->hardPatternObject = engine::HandleOf(hard->gameObject());

    engine::Button* pause = UiFactory::CreateIconButton(bar->gameObject(), kPauseIcon, {120, 120});
    pause->gameObject()->name = "ButtonPause";
    pause->rectTransform()->Place(Anchor::Left, {60, -12}, {120, 120});
    auto* pauseButton = pause->gameObject()->AddComponent<ButtonPause>();
    // The listener keeps a handle and not the pointer, so a click that arrives after the component
    // is gone does nothing. The replay and ad-hole buttons below work the same way.
    pause->onClick.AddListener([h = engine::HandleOf(pauseButton)] {
        if (ButtonPause* b = h.Get()) b->OnClick();
    });
    engine::Button* replay = UiFactory::CreateIconButton(bar->gameObject(), kReplayIcon, {120, 120});
    replay->gameObject()->name = "ButtonReplay";
    // The pause button covers 60 to 180 from the left, so starting at 200 leaves a gap of 20
    // between the two.
    replay->rectTransform()->Place(Anchor::Left, {200, -12}, {120, 120});
    const auto formHandle = engine::HandleOf(form);
    replay->onClick.AddListener([formHandle] {
        if (FormGame* f = formHandle.Get()) f->OnClickReplay();
    });
    // Hidden until Start decides by the level index.
    replay->gameObject()->SetActive(false);
    form->replayBtn = engine::HandleOf(replay->gameObject());

    engine::Image* oneShot = UiFactory::CreateImage(screen, "OneShotWarning", engine::Palette::Header, {620, 70}, 35);
    oneShot->rectTransform()->Place(Anchor::Top, {0, -330}, {620, 70});
    Title(oneShot->gameObject(), "One shot: win at the first try!", 34, {580, 60}, Anchor::Center, {0, 0});
    oneShot->gameObject()->SetActive(false);
    form->oneShotWarning = engine::HandleOf(oneShot->gameObject());

    form->timer = engine::HandleOf(BuildTimer(bar->gameObject(), screen));

    // ---- bottom: the booster bar over the banner's room ----
    engine::Image* bannerBack = UiFactory::CreateImage(screen, "BannerBackground", Color::Hex(0x1E1F4F), {1080, 168});
    // Stretched across the bottom edge like the top bar across the top. UpdatePositionWithBanner
    // later changes only the height; the 168 is a starting value until then.
    bannerBack->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bannerBack->rectTransform()->SetPivot(Anchor::Bottom);
    bannerBack->rectTransform()->SetSizeDelta({0, 168});
    bannerBack->rectTransform()->SetAnchoredPosition({0, 0});
    form->bannerBackgroundTransform = engine::HandleOf(bannerBack->rectTransform());
    engine::Image* cover = UiFactory::CreateImage(bannerBack->gameObject(), "BannerCover", Color::Hex(0x2B2D6E));
    // Ends 4 units below the top edge, which leaves a thin strip of the darker background visible
    // as a border.
    cover->rectTransform()->Stretch({0, 0}, {0, -4});
    form->bannerCover = engine::HandleOf(cover->gameObject());

    // Low enough that no button reaches the plates' area above it.
    engine::Image* bottom =
        UiFactory::CreateImage(screen, "BoosterBar", Color{1, 1, 1, 0.12f}, {1040, kBoosterBarHeight}, 36);
    // A provisional height above the edge: Start moves the bar to the banner's real height plus
    // the clearance, or to 50 with the ads removed.
    bottom->rectTransform()->Place(Anchor::Bottom, {0, 168}, {1040, kBoosterBarHeight});
    bottom->rectTransform()->SetPivot(Anchor::Bottom);
    // The bar's own panel takes no taps, so a press between two buttons is not caught by it.
    bottom->raycastTarget = false;
    form->bottomBarTransform = engine::HandleOf(bottom->rectTransform());
    // The result is kept because the entry sequence at the end needs the list of buttons.
    const BoosterBar boosters = BuildBoosterBar(form, screen, bottom->rectTransform());

    engine::Button* adHole = UiFactory::CreateButton(screen, "AdsHoleButton", engine::ButtonLook::Green, kAdHoleSize);
    adHole->gameObject()->name = "AdsHoleButton";
    // In the free band between the conveyor and the spare-hole tray, clear of both and of the
    // plates: a press there must not also tap a screw.
    // Parked off the right edge until the offer slides it in.
    adHole->rectTransform()->Place(Anchor::TopRight, {300, -kAdHoleTop}, kAdHoleSize);
    engine::Image* adMark = UiFactory::CreateSprite(adHole->gameObject(), "play", {40, 40});
    adMark->rectTransform()->Place(Anchor::Left, {30, 3}, {40, 40});
    if (auto* label = adHole->GetComponentInChildren<engine::Text>()) {
        label->text = "+1";
        label->fontSize = 40;
        // Starts the label at 80, past the play mark that ends at 30 + 40 = 70.
        label->rectTransform()->Stretch({80, 4}, {-24, 0});
    }
    auto* adHoleButton = adHole->gameObject()->AddComponent<AdsHoleButton>();
    adHole->onClick.AddListener([h = engine::HandleOf(adHoleButton)] {
        if (AdsHoleButton* b = h.Get()) b->OnClick();
    });
    form->adsHoleOffer = engine::HandleOf(adHoleButton);

    // ---- tutorials ----
    form->level1Tutorial = engine::HandleOf(
        Tutorial(screen, "Level1Tutorial", kScrewIcon, "Tap a screw to send it into the box of its colour"));
    const GameConfig& config = GameManager::Ins()->Config();
    // One card per configured unlock level, in the same order, because CheckShowTutorial uses the
    // feature number as an index into this vector. Skipping an entry would shift the later cards
    // to the wrong features.
    for (std::size_t i = 0; i < config.featureUnlockLevels.size(); ++i) {
        // The sprite list may be shorter than the level list; a feature without a sprite still
        // gets its card, with no icon and the general text.
        const std::string sprite = i < config.featureSprites.size() ? config.featureSprites[i] : std::string();
        form->featureTutorials.push_back(engine::HandleOf(
            Tutorial(screen, "FeatureTutorial" + std::to_string(i), sprite, HintFor(sprite))));
    }

    // ---- notices: in the hint band, over the hint cards, hiding them whole while shown ----
    engine::Image* warning =
        UiFactory::CreateImage(screen, "OutOfMoveWarning", engine::Palette::ScrewRed, kHintSize, kPanelRadius);
    warning->SetGradient(engine::Palette::Lighter(engine::Palette::ScrewRed, 0.15f), engine::Palette::ScrewRed);
    warning->SetShadow(engine::Shadow{});
    // Starts at its hidden x but already at the height and size of the hint cards, so moving it
    // sideways to the middle covers them exactly.
    warning->rectTransform()->Place(Anchor::Top, {OutOfMoveWarning::kHiddenX, -kHintTop}, kHintSize);
    Title(warning->gameObject(), "No moves left!", 52, {kHintSize.x - 60, kHintSize.y - 10}, Anchor::Center, {0, 0});
    form->outOfMoveWarning = engine::HandleOf(warning->gameObject()->AddComponent<OutOfMoveWarning>());
    warning->gameObject()->SetActive(false);

    engine::Image* alertBox =
        UiFactory::CreateImage(screen, "Alert", Color::Hex(0x1C1744), kHintSize, kPanelRadius);
    alertBox->rectTransform()->Place(Anchor::Top, {0, -kHintTop}, kHintSize);
    alertBox->raycastTarget = false;
    engine::Text* alertText =
        UiFactory::CreateText(alertBox->gameObject(), "", 36, Color::White(), {kHintSize.x - 60, kHintSize.y - 6});
    alertText->rectTransform()->Stretch({30, 3}, {-30, -3});
    auto* alert = alertBox->gameObject()->AddComponent<TextAlertGame>();
    alert->textAlert = engine::HandleOf(alertText);
    alertBox->gameObject()->SetActive(false);
    form->alert = engine::HandleOf(alert);

    // ---- result popups, on the popup service's layer ----
    UIManager* ui = UIManager::Ins();
    ui->SetFormObject(screen);
    // The two result popups live under the popup service's parent and not under this screen, so
    // the form reaches them through handles that it checks before use.
    form->popupWin = engine::HandleOf(PopupWin::Build(ui->PopupParent()));
    form->popupLose = engine::HandleOf(PopupLose::Build(ui->PopupParent()));

    // The entry sequence gets its own object and is set up last, when the form, the popups and the
    // booster buttons it is given all exist.
    engine::GameObject* entry = engine::GameObject::Create("GameBootstrapper");
    auto* bootstrapper = entry->AddComponent<GameBootstrapper>();
    bootstrapper->formGame = formHandle;
    for (ButtonBoosterBase* button : boosters.Buttons())
        bootstrapper->buttonBoosters.push_back(engine::HandleOf(button->gameObject()));
    // The bootstrapper holds the buttons as plain game objects, so this callback finds the booster
    // component again. A null object, or one without that component, is passed over.
    bootstrapper->checkIntroduce = [](engine::GameObject* go) {
        if (ButtonBoosterBase* button = go ? go->GetComponent<ButtonBoosterBase>() : nullptr) button->CheckIntroduce();
    };
    return form;
}

}  // namespace glasspin
