/*
 * Builds and drives the home page's pass button, a second and wider entry to the pass, the
 * first-time tutorial over the home screen, and the rules popup. The build functions only create
 * objects, hide them and hand handles to the components; the components then wait until the
 * manager has its remote config before they show anything. State lives in BattlePassManager's save
 * model: the button reads the season status from it, picks a countdown and runs its start-up again
 * when that countdown ends. A tap leads to the locked bubble, the rules popup or the pass screen.
 * Closing the rules for the first time records finishedTut and opens the pass screen, so later
 * taps skip the rules.
 */
#include "game/events/battle_pass/home_battle_pass_ui.hpp"

#include <algorithm>

#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/tween.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/host_templates.hpp"
#include "game/core/in_game_popup_controller.hpp"
#include "game/core/popup_controller.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/vibration_manager.hpp"
#include "game/events/battle_pass/battle_pass_claims.hpp"
#include "game/events/battle_pass/battle_pass_countdown.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_overlay.hpp"
#include "game/events/battle_pass/battle_pass_plane.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

// May be null. The routines below ask for it again after a wait instead of keeping the pointer
// across it, since they can be suspended for a whole season.
BattlePassManager* Pass() { return BattlePassManager::Instance(); }

// An empty handle is ignored, so callers can pass parts that were not built.
void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// The click and the vibration of one tap. Each manager is checked on its own, so one of them
// missing does not silence the other.
void Feedback() {
    if (AudioManager::HasInstance()) AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (VibrationManager::HasInstance()) VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
}

// Counts from zero, so callers add 1 for the level the player sees. Without a data manager it is
// 0, which reads as level 1.
int LevelIndex() { return DataManager::HasInstance() ? DataManager::Ins()->gameData.levelIndex : 0; }

std::string Fraction(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

// Starts from nothing and overshoots: up to 1.05, back to 0.95, then to rest at 1, in 0.3 s
// altogether. The z scale stays 1.
void PopInTo(engine::Transform& t) {
    t.SetLocalScale({0, 0, 1});
    engine::Tween::Sequence()
        .Append(engine::Tween::Scale(t, 1.05f, 0.2f))
        .Append(engine::Tween::Scale(t, 0.95f, 0.05f))
        .Append(engine::Tween::Scale(t, 1.0f, 0.05f));
}

// The button's parts, without the hint and the bubble, which show on their own occasions.
void ShowChildren(engine::Component* button) {
    // The two exceptions are matched by object name, so the names given where they are built must
    // stay the same as these. Everything else comes on, the prize badge included; that is why
    // ShowProgress has to run after this and not before.
    for (engine::GameObject* child : button->gameObject()->Children())
        child->SetActive(child->name != "TutBattlePass" && child->name != "PassDescription");
}

// ---- the home button ----

class PassHomeHook : public BattlePassHook {
public:
    // The hook holds no button of its own: it asks for the live instance on each call and does
    // nothing while there is none.
    void CheckPoint() override {
        if (HomeBattlePassUI* button = HomeBattlePassUI::Instance()) button->CheckPoint();
    }
    void BuildButton(engine::GameObject* page, float y) override;
    void BuildControlButton(engine::GameObject* page) override;
};

// The pass button's look without its parts that change: the disc, the aeroplane and the
// clock strip; `time` gets the clock's label.
engine::Image* MakeButtonCopy(engine::GameObject* parent, Vector2 disc, engine::Text*& time) {
    // This disc can still be hit by taps, unlike the parts placed on it; the caller decides
    // whether it should be.
    engine::Image* copy = UiFactory::CreateImage(parent, "HomeTempBattlePass", Palette::Header, disc);
    copy->shape = engine::ImageShape::Ellipse;
    copy->SetGradient(Palette::Lighter(Palette::ScrewYellow, 0.1f), Palette::Header);
    copy->outlineWidth = 7;
    copy->outlineColor = Color::White();
    engine::Image* icon = UiFactory::CreateSprite(copy->gameObject(), "aeroplane", {120, 120});
    icon->rectTransform()->Place(Anchor::Center, {0, 18}, {120, 120});
    icon->raycastTarget = false;
    engine::Image* timeBack = UiFactory::CreateImage(copy->gameObject(), "TimeBack", Color::Hex(0x231E5C), {170, 46}, 23);
    timeBack->rectTransform()->Place(Anchor::Bottom, {0, 4}, {170, 46});
    timeBack->raycastTarget = false;
    time = UiFactory::CreateTitle(timeBack->gameObject(), "", 32, {164, 44});
    time->raycastTarget = false;
    time->autoFit = true;
    return copy;
}

engine::GameObject* MakeHomeTutorial(engine::GameObject* screen, engine::RectTransform* button) {
    // It takes no taps: the copy lies on the real button, which a tap there reaches, and the
    // first tap anywhere puts the tutorial away.
    engine::Image* dim = UiFactory::CreateImage(screen, "TutBattlePass", Color{0.05f, 0.04f, 0.15f, 0.72f}, {1080, 1920});
    // Stretched over its parent, so the 1080 by 1920 given above is just a starting size.
    dim->rectTransform()->Stretch();
    dim->raycastTarget = false;
    auto* tut = dim->gameObject()->AddComponent<TutBattlePassControl>();
    engine::Text* time = nullptr;
    // Takes the real disc's size, so that the copy covers it exactly when Place lays one over the
    // other.
    engine::Image* copy = MakeButtonCopy(dim->gameObject(), button->SizeDelta(), time);
    copy->raycastTarget = false;
    // The help to the left of the button, with a pointer at it.
    engine::Image* hint = UiFactory::CreatePanel(copy->gameObject(), {560, 230});
    hint->rectTransform()->Place(Anchor::Left, {-660, 0}, {560, 230});
    hint->raycastTarget = false;
    engine::Text* text = UiFactory::CreateText(hint->gameObject(), "The Battle Pass is open! Win levels to climb its tiers and collect rewards.",
                                               38, engine::UiColors::Ink, {500, 190});
    text->wrap = true;
    text->raycastTarget = false;
    engine::Image* pointer = UiFactory::CreateSprite(copy->gameObject(), "play", {80, 80});
    pointer->rectTransform()->Place(Anchor::Left, {-60, 0}, {80, 80});
    pointer->raycastTarget = false;
    // Rocks the pointer 14 units towards the button and back. The loop count of -1 repeats it
    // without end.
    engine::Tween::MoveBy(pointer->transform(), {14, 0, 0}, 0.45f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
    tut->btnHomeBattlePass = engine::HandleOf(button);
    tut->homteTembBattlePass = engine::HandleOf(copy->rectTransform());
    tut->lblTime = engine::HandleOf(time);
    // Built hidden. ShowTutorial turns it on, and OnEnable then places the copy, so the position
    // is worked out when it is shown and not when it is built.
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

void PassHomeHook::BuildButton(engine::GameObject* page, float y) {
    constexpr Vector2 kDisc{170, 170};
    engine::RectTransform* root = UiFactory::CreateRect(page, "HomeBattlePass", {200, 260});
    // The button's own box: the disc and, under it, the bar; its caption place is the bar.
    root->Place(Anchor::BottomRight, {-25, y - 100}, {200, 260});
    // The component sits on the root, while the things that are hidden and shown are the root's
    // children. That keeps the root active, which the start-up routine needs.
    auto* ui = root->gameObject()->AddComponent<HomeBattlePassUI>();
    ui->btnBattlePass = engine::HandleOf(root->gameObject());

    engine::Image* disc = UiFactory::CreateImage(root->gameObject(), "ButtonBattlePass", Palette::Header, kDisc);
    disc->shape = engine::ImageShape::Ellipse;
    disc->SetGradient(Palette::Lighter(Palette::ScrewYellow, 0.1f), Palette::Header);
    disc->outlineWidth = 7;
    disc->outlineColor = Color::White();
    disc->SetShadow(engine::Shadow{{0, 8}, 14, 0, Palette::Shadow});
    disc->rectTransform()->Place(Anchor::Top, {0, 0}, kDisc);
    engine::SkeletonAnimation* plane = MakePassPlane(disc->gameObject(), "PassButtonPlane", {150, 110}, 0.36f);
    plane->GetComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 18}, {150, 110});
    ui->plane = engine::HandleOf(plane);
    // The aeroplane is also where the flying star lands: CheckPoint flies to this rect and bounces
    // it on arrival, and StartUp hides it while the pass is locked.
    ui->desTrans = engine::HandleOf(plane->GetComponent<engine::RectTransform>());
    engine::Image* timeBack = UiFactory::CreateImage(disc->gameObject(), "TimeBack", Color::Hex(0x231E5C), {170, 46}, 23);
    timeBack->rectTransform()->Place(Anchor::Bottom, {0, 4}, {170, 46});
    timeBack->raycastTarget = false;
    engine::Text* time = UiFactory::CreateTitle(timeBack->gameObject(), "", 32, {164, 44});
    time->raycastTarget = false;
    time->autoFit = true;
    // StartUp hides the clock strip by going to this label's parent, so the label must stay a
    // direct child of TimeBack.
    ui->lblTime = engine::HandleOf(time);
    auto* button = disc->gameObject()->AddComponent<engine::Button>();
    // The listener keeps a handle and looks the component up at the tap, so it does nothing if the
    // component has gone.
    button->onClick.AddListener([h = engine::HandleOf(ui)] {
        if (HomeBattlePassUI* b = h.Get()) b->BattlePassAction();
    });

    // What comes back is the moving fill, whose fillAmount ShowProgress sets. Its parent is the
    // track, so the placing and the label below go to the parent.
    engine::Image* bar = UiFactory::CreateProgressBar(root->gameObject(), 0, Palette::Lighter(Palette::ButtonGreen, 0.2f), Palette::ButtonGreen, {190, 44});
    bar->rectTransform()->ParentRect()->Place(Anchor::Bottom, {0, 20}, {190, 44});
    ui->imgProgress = engine::HandleOf(bar);
    engine::Text* progress = UiFactory::CreateTitle(bar->rectTransform()->ParentRect()->gameObject(), "", 30, {190, 44});
    progress->raycastTarget = false;
    ui->lblProgress = engine::HandleOf(progress);

    engine::Image* badge = UiFactory::CreateImage(root->gameObject(), "PassBadge", Palette::ScrewRed, {60, 60});
    badge->shape = engine::ImageShape::Ellipse;
    badge->outlineWidth = 5;
    badge->outlineColor = Color::White();
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::TopRight, {0, 0}, {60, 60});
    engine::Text* count = UiFactory::CreateTitle(badge->gameObject(), "0", 34, {60, 54});
    count->raycastTarget = false;
    ui->notifiObj = engine::HandleOf(badge->gameObject());
    ui->lblNumPrize = engine::HandleOf(count);

    // Drawn over the disc but open to taps: a tap on a locked button must still reach the disc's
    // Button, which then explains what is missing.
    engine::Image* lock = UiFactory::CreateImage(disc->gameObject(), "PassLock", Color{0.08f, 0.06f, 0.2f, 0.55f}, kDisc);
    lock->shape = engine::ImageShape::Ellipse;
    lock->rectTransform()->Stretch();
    lock->raycastTarget = false;
    engine::Image* padlock = UiFactory::CreateSprite(lock->gameObject(), "lock", {80, 80});
    padlock->rectTransform()->Place(Anchor::Center, {0, 30}, {80, 80});
    padlock->raycastTarget = false;
    engine::Text* unlock = UiFactory::CreateTitle(lock->gameObject(), "", 30, {160, 40});
    unlock->rectTransform()->Place(Anchor::Center, {0, -38}, {160, 40});
    unlock->raycastTarget = false;
    ui->lockObj = engine::HandleOf(lock->gameObject());
    ui->lblLevelUnLock = engine::HandleOf(unlock);

    // The point that flies in, from the middle of the page.
    engine::Image* point = UiFactory::CreateSprite(page, "star", {110, 110});
    // Made under the page and not under the button, so that the flight starts at the page's
    // centre. It stays hidden until CheckPoint has points to show.
    point->rectTransform()->Place(Anchor::Center, {0, 0}, {110, 110});
    point->raycastTarget = false;
    point->gameObject()->name = "PassClaimPoint";
    point->gameObject()->SetActive(false);
    ui->claimPointTrans = engine::HandleOf(point->rectTransform());

    // The locked-tap bubble, to the left of the button, over the path.
    engine::Image* bubble = UiFactory::CreatePanel(root->gameObject(), {560, 160});
    bubble->rectTransform()->Place(Anchor::Left, {-580, 40}, {560, 160});
    bubble->raycastTarget = false;
    engine::Text* des = UiFactory::CreateText(bubble->gameObject(), "", 36, engine::UiColors::Ink, {520, 140});
    des->wrap = true;
    des->raycastTarget = false;
    ui->descriptionHolder = engine::HandleOf(bubble->rectTransform());
    ui->descriptionText = engine::HandleOf(des);
    bubble->gameObject()->SetActive(false);

    // The tutorial over the whole home screen while the pass is new.
    engine::GameObject* screen = page;
    // The dim has to cover the whole screen, so it goes under the canvas when there is one above
    // the page, and under the page itself otherwise.
    if (auto* canvas = page->GetComponentInParent<engine::Canvas>()) screen = canvas->gameObject();
    ui->tutBattlePass = engine::HandleOf(MakeHomeTutorial(screen, disc->rectTransform()));

    // This is the name that ShowChildren leaves out. Under another name the empty bubble would
    // appear together with the button.
    bubble->gameObject()->name = "PassDescription";
    // Hidden until the start-up knows the pass is on; the object stays active for its routine.
    for (engine::GameObject* child : root->gameObject()->Children()) child->SetActive(false);
}

}  // namespace

void HomeBattlePassUI::Awake() { instance = engine::HandleOf(this); }

// Clears the shared instance only if it is still this object, so a button that has already taken
// its place stays registered.
void HomeBattlePassUI::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void HomeBattlePassUI::Start() {
    instance = engine::HandleOf(this);
    StartRoutine(StartUp(this));
}

// The bubble's timer is handed to ScheduleUtils and not started as a routine here, so it is
// stopped by hand when the button goes off.
void HomeBattlePassUI::OnDisable() { HideDescription(); }

std::string HomeBattlePassUI::ForMatTimeCounterSeason(int seconds) { return glasspin::ForMatTimeCounterSeason(seconds); }

// Sets the bar, its text and the badge from the save model. With 5 points towards a tier of 20 and
// nothing to claim, the bar is at 0.25 and reads "5/20". With a reward waiting, or no tier left,
// the bar is full and reads "MAX", or "5/5" when called from the start-up.
void HomeBattlePassUI::ShowProgress(bool startUp) {
    BattlePassManager* pass = Pass();
    if (!pass) return;
    const BattlePassSaveModel& r = pass->battlePassSaveModel;
    const int n = pass->CheckNotifiCanClaimItem();
    const BattlePassModel* tier = pass->TierInProgress();
    float fill = 1;
    std::string text;
    if (!tier || n != 0) {
        text = startUp ? Fraction(r.numbPoint, r.numbPoint) : "MAX";
    } else {
        // A tier that asks for nothing counts as full, which also avoids dividing by zero. The
        // upper limit keeps surplus points from filling the bar past its end.
        fill = tier->requestValue > 0 ? std::min(1.0f, static_cast<float>(r.numbPoint) / static_cast<float>(tier->requestValue)) : 1.0f;
        text = Fraction(r.numbPoint, tier->requestValue);
    }
    // Comes last, so it overrides both cases above: while locked the bar is empty whatever the
    // points say.
    if (!isUnlock) fill = 0;
    if (engine::Image* b = imgProgress.Get()) b->fillAmount = fill;
    if (engine::Text* t = lblProgress.Get()) t->text = text;
    if (engine::Text* t = lblNumPrize.Get()) t->text = std::to_string(n);
    SetActive(notifiObj, n > 0 && isUnlock);
}

// Starts one countdown routine to match the season's status. It stops none itself, so an earlier
// countdown must be over or stopped first: ReloadNotifi stops them all, and the counters start
// StartUp as their last step.
void HomeBattlePassUI::StartCountdown(bool withTutorial) {
    BattlePassManager* pass = Pass();
    if (!pass) return;
    switch (pass->battlePassSaveModel.Status()) {
        case BattlePassSeasonStatus::NextSeasonDue:
            if (engine::Text* t = lblTime.Get()) t->text = "End";
            break;
        case BattlePassSeasonStatus::SeasonBreak: StartRoutine(IECounterStart(this)); break;
        case BattlePassSeasonStatus::SeasonRunning:
            StartRoutine(IECounterEnd(this));
            if (withTutorial && isUnlock && !pass->battlePassSaveModel.finishedTut) StartRoutine(ShowTutorial(this));
            break;
    }
}

// Settles whether the button shows and whether it is locked, then fills it. It runs at Start and
// again after a countdown ends, so each step must bear repeating. Showing and unlocking are
// separate tests: the first needs status 1 and the level levelShow, the second is the manager's
// answer, so a button can be visible and locked.
engine::Routine HomeBattlePassUI::StartUp(HomeBattlePassUI* self) {
    co_await engine::EndOfFrame();
    PlayPassPlane(self->plane.Get());
    co_await engine::EndOfFrame();
    while (!Pass() || !Pass()->isGetRemoteConfig) co_await engine::Seconds(0.25);
    // Not null here: the loop above ends only once there is a manager, and nothing is awaited in
    // between.
    BattlePassManager* pass = Pass();
    const bool on = pass->battlePassConfigModel && pass->battlePassConfigModel->status == 1 && LevelIndex() + 1 >= self->levelShow;
    if (!on) {
        for (engine::GameObject* child : self->gameObject()->Children()) child->SetActive(false);
        co_return;
    }
    // The season clock is known before anything of it is shown.
    pass->GetRemainEventTime();
    // Must come before the lines that hide single parts. It turns the badge on with the rest, and
    // ShowProgress below then sets it by the number of rewards.
    ShowChildren(self);
    // Kept for the taps, the bar and the tutorial. Of the code here only this routine sets it, so
    // a newly reached level takes effect when the routine runs again.
    self->isUnlock = pass->BattlePassConfigEnable();
    SetActive(self->lockObj, !self->isUnlock);
    // Locked, the button shows its padlock and level alone: the star and the clock stand under it.
    if (engine::RectTransform* star = self->desTrans.Get()) star->gameObject()->SetActive(self->isUnlock);
    if (engine::Text* time = self->lblTime.Get()) time->transform().Parent()->gameObject().SetActive(self->isUnlock);
    // The config model can be read without a test, since a missing one has already ended the
    // routine through `on`.
    if (engine::Text* t = self->lblLevelUnLock.Get()) t->text = "Lv " + std::to_string(pass->battlePassConfigModel->levelRequest);
    self->ShowProgress(true);
    self->StartCountdown(true);
    // What a killed run left owed is paid now, at home.
    ResumeOwedRewards();
}

engine::Routine HomeBattlePassUI::ShowTutorial(HomeBattlePassUI* self) {
    // Over a home at rest: not over the start sequence's shows, nor over a popup.
    co_await engine::Until([] { return UIManager::HasInstance() && !UIManager::Ins()->IsBlocking() && !UIManager::Ins()->HasOpenPopup(); });
    BattlePassManager* pass = Pass();
    // Checked after the wait and not just before it: in the meantime the player may have read the
    // rules through the other button, or opened the pass.
    if (!pass || pass->battlePassSaveModel.finishedTut || !self->isUnlock) co_return;
    if (PopupBattlePassController::Instance() || PopupBattlePassInfo::Instance()) co_return;
    SetActive(self->tutBattlePass, true);
}

// Runs out the season, then shows "End" for a second while the manager brings its data up to date.
// Only after that is the status read again, and if it is now the break, an unlocked button opens
// the pass screen by itself. Starting StartUp last picks the countdown for the new status.
engine::Routine HomeBattlePassUI::IECounterEnd(HomeBattlePassUI* self) {
    co_await CountDownSeason(BattlePassSeasonStatus::SeasonRunning, self->lblTime.Get());
    co_await engine::EndOfFrame();
    co_await engine::Seconds(1.0);
    if (engine::Text* t = self->lblTime.Get()) t->text = "End";
    if (BattlePassManager* pass = Pass()) pass->CheckBattlePassData();
    co_await engine::Seconds(1.0);
    co_await engine::EndOfFrame();
    BattlePassManager* pass = Pass();
    if (pass && self->isUnlock && pass->battlePassSaveModel.Status() == BattlePassSeasonStatus::SeasonBreak) OpenPassScreen();
    if (self->isUnlock) self->StartRoutine(StartUp(self));
}

// The same for the break between seasons: the clock rests at zero for a second, the manager
// re-checks its data, and a second later StartUp runs anew with whatever status that gave.
engine::Routine HomeBattlePassUI::IECounterStart(HomeBattlePassUI* self) {
    co_await CountDownSeason(BattlePassSeasonStatus::SeasonBreak, self->lblTime.Get());
    co_await engine::EndOfFrame();
    co_await engine::Seconds(1.0);
    if (engine::Text* t = self->lblTime.Get()) t->text = ForMatTimeCounterSeason(0);
    co_await engine::Seconds(1.0);
    if (BattlePassManager* pass = Pass()) pass->CheckBattlePassData();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(1.0);
    self->StartRoutine(StartUp(self));
}

// Redraws the button after points or claims have changed. Stopping all routines first is what
// keeps two countdowns from writing to the same label. The order matters after that: ShowChildren
// switches the badge on, and ShowProgress then decides whether it stays. The lock is not looked at
// again here.
void HomeBattlePassUI::ReloadNotifi() {
    BattlePassManager* pass = Pass();
    if (!pass || !pass->isGetRemoteConfig) return;
    StopAllRoutines();
    flying = false;
    SetActive(btnBattlePass, true);
    ShowChildren(this);
    ShowProgress(false);
    StartCountdown(false);
}

// Turns the points waiting in the save model into counted ones and flies a star to the button.
// While `flying` is set further calls do nothing, so one flight is on screen at a time. Zero or
// fewer waiting points end it here.
void HomeBattlePassUI::CheckPoint() {
    BattlePassManager* pass = Pass();
    if (!pass || flying) return;
    const int w = pass->battlePassSaveModel.waitingPoint;
    if (w <= 0) return;
    flying = true;
    // Applied now and saved: the flight only shows it.
    pass->ApplyWaitingPoints();
    engine::RectTransform* point = claimPointTrans.Get();
    engine::RectTransform* dest = desTrans.Get();
    const auto self = engine::HandleOf(this);
    // Shared by the flight and by the case without one. It holds a handle, because the flight ends
    // about 1.4 s later and the button may have gone by then.
    auto arrive = [self] {
        HomeBattlePassUI* s = self.Get();
        if (!s) return;
        if (engine::RectTransform* d = s->desTrans.Get())
            engine::Tween::Sequence()
                .Append(engine::Tween::Scale(d->transform(), 1.05f, 0.25f))
                .Append(engine::Tween::Scale(d->transform(), 0.95f, 0.1f))
                .Append(engine::Tween::Scale(d->transform(), 1.0f, 0.05f));
        if (engine::RectTransform* p = s->claimPointTrans.Get())
            engine::Tween::Scale(p->transform(), 0.0f, 0.1f).OnComplete([p = engine::HandleOf(p)] {
                if (engine::RectTransform* q = p.Get()) q->gameObject()->SetActive(false);
            });
        // The reward sound belongs to the home page, so it is left out while a popup is open over
        // it.
        if (!(UIManager::HasInstance() && UIManager::Ins()->HasOpenPopup()) && AudioManager::HasInstance())
            AudioManager::Ins()->PlaySound(SoundId::ClaimBooster, 100);
        // Cleared here too, because ReloadNotifi can return before its own reset when the manager
        // or its config is missing, and the next flight would then be blocked.
        s->flying = false;
        s->ReloadNotifi();
    };
    // With no star or no landing place the points are already applied, so the arrival runs at
    // once: the button is refreshed and `flying` is released.
    if (!point || !dest) {
        arrive();
        return;
    }
    engine::Transform& t = point->transform();
    point->gameObject()->SetActive(true);
    t.SetLocalScale({0, 0, 1});
    // Taken once, at the start. The star sets off 1.0 s later (0.15 + 0.5 + 0.1 + 0.05 + 0.2) and
    // does not follow a target that moves in between.
    const engine::Vector3 target = dest->transform().Position();
    engine::Tween::Sequence()
        .AppendInterval(0.15f)
        .Append(engine::Tween::Scale(t, 1.05f, 0.5f))
        .AppendCallback([] {
            if (AudioManager::HasInstance()) AudioManager::Ins()->PlaySound(SoundId::Click, 100);
        })
        .Append(engine::Tween::Scale(t, 0.95f, 0.1f))
        .Append(engine::Tween::Scale(t, 1.0f, 0.05f))
        .AppendInterval(0.2f)
        .Append(engine::Tween::Move(t, target, 0.4f))
        .AppendCallback(arrive)
        .SetTarget(this);
}

void HomeBattlePassUI::HideDescription() {
    ScheduleUtils::StopTask(descriptionCoroutine);
    if (engine::RectTransform* d = descriptionHolder.Get()) d->gameObject()->SetActive(false);
}

// One tap has three outcomes: a locked pass shows the bubble, an unread one opens the rules, and
// otherwise the pass screen opens. Before the config has arrived the tap clicks and does nothing
// more.
void HomeBattlePassUI::BattlePassAction() {
    Feedback();
    BattlePassManager* pass = Pass();
    if (!pass || !pass->isGetRemoteConfig) return;
    if (!isUnlock) {
        // Ends the timer of an earlier tap. Without it, taps at 0 s and 1.5 s would let the first
        // timer shrink the bubble at 2 s; this way it stays until 3.5 s.
        ScheduleUtils::StopTask(descriptionCoroutine);
        // Levels still to go. With a required level of 20 and index 14, which is level 15, that is
        // 20 - 14 - 1 = 5.
        const int more = (pass->battlePassConfigModel ? pass->battlePassConfigModel->levelRequest : 0) - LevelIndex() - 1;
        std::string text = kLockedText;
        // Relies on kLockedText containing "{0}": replace throws when find comes back with
        // nothing.
        text.replace(text.find("{0}"), 3, std::to_string(more));
        if (engine::Text* t = descriptionText.Get()) t->text = text;
        if (engine::RectTransform* d = descriptionHolder.Get()) {
            d->gameObject()->SetActive(true);
            d->transform().SetLocalScale({0, 0, 1});
            engine::Tween::Scale(d->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        }
        descriptionCoroutine = ScheduleUtils::DelayTask(2.0f, [h = engine::HandleOf(this)] {
            HomeBattlePassUI* s = h.Get();
            if (!s) return;
            if (engine::RectTransform* d = s->descriptionHolder.Get())
                engine::Tween::Scale(d->transform(), 0.0f, 0.5f).OnComplete([d = engine::HandleOf(d)] {
                    if (engine::RectTransform* r = d.Get()) r->gameObject()->SetActive(false);
                });
        });
        return;
    }
    SetActive(tutBattlePass, false);
    if (!pass->battlePassSaveModel.finishedTut) {
        // The pass screen follows from there: closing the rules sets finishedTut and opens it.
        OpenBattlePassInfo();
        return;
    }
    OpenPassScreen();
}

// ---- the home tutorial ----

std::string TutBattlePassControl::ForMatTimeCounterSeason(int seconds) { return glasspin::ForMatTimeCounterSeason(seconds); }

void TutBattlePassControl::OnEnable() { Place(); }

void TutBattlePassControl::Place() {
    // Last among its siblings, so that the dim is drawn over the rest of the home screen.
    gameObject()->transform().SetAsLastSibling();
    engine::RectTransform* button = btnHomeBattlePass.Get();
    engine::RectTransform* copy = homteTembBattlePass.Get();
    PlaceOver(copy, button);
    if (BattlePassManager* pass = Pass())
        if (engine::Text* t = lblTime.Get()) t->text = ForMatTimeCounterSeason(pass->GetRemainEventTime());
}

void TutBattlePassControl::Update() {
    // The touch count is tested before touch 0 is read, as there may be none. Only the start of a
    // touch counts, so a finger already down when the tutorial appears does not end it.
    if (engine::Input::GetMouseButtonDown(0) || (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began))
        gameObject()->SetActive(false);
}

// ---- the further pass button ----

namespace {

// Shows how many levels are missing, then shrinks the bubble away after 2 s. The timer handle
// comes by reference: the caller's own copy is what the next tap and OnDisable stop. Without a
// holder just the text is set and no timer starts.
void ShowLockedBubble(engine::RectTransform* holder, engine::Text* text, engine::RoutineHandle& delay) {
    BattlePassManager* pass = Pass();
    ScheduleUtils::StopTask(delay);
    const int more = (pass && pass->battlePassConfigModel ? pass->battlePassConfigModel->levelRequest : 0) - LevelIndex() - 1;
    std::string line = HomeBattlePassUI::kLockedText;
    line.replace(line.find("{0}"), 3, std::to_string(more));
    if (text) text->text = line;
    if (!holder) return;
    holder->gameObject()->SetActive(true);
    holder->transform().SetLocalScale({0, 0, 1});
    engine::Tween::Scale(holder->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    delay = ScheduleUtils::DelayTask(2.0f, [h = engine::HandleOf(holder)] {
        if (engine::RectTransform* d = h.Get())
            engine::Tween::Scale(d->transform(), 0.0f, 0.5f).OnComplete([h] {
                if (engine::RectTransform* r = h.Get()) r->gameObject()->SetActive(false);
            });
    });
}

}  // namespace

void HomeBattlePassUIControl::Start() {
    // Hides the pill, a child, and not the object with this component, which has to stay active
    // for the routine started next.
    SetActive(btnBattlePass, false);
    StartRoutine(StartUp(this));
}

void HomeBattlePassUIControl::OnDisable() {
    ScheduleUtils::StopTask(descriptionCoroutine);
    if (engine::RectTransform* d = descriptionHolder.Get()) d->gameObject()->SetActive(false);
}

engine::Routine HomeBattlePassUIControl::StartUp(HomeBattlePassUIControl* self) {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    while (!Pass() || !Pass()->isGetRemoteConfig) co_await engine::Seconds(0.25);
    BattlePassManager* pass = Pass();
    const bool on = pass->battlePassConfigModel && pass->battlePassConfigModel->status == 1 && LevelIndex() + 1 >= self->levelShow;
    SetActive(self->btnBattlePass, on);
    // The padlock needs both: a button that is not shown has no lock switched on beneath it.
    SetActive(self->lockObj, on && !pass->BattlePassConfigEnable());
    // Set last, so whoever reads it can tell a button hidden by the config from one still waiting
    // for it.
    self->decided = true;
}

void HomeBattlePassUIControl::BattlePassAction() {
    BattlePassManager* pass = Pass();
    if (!pass || !pass->isGetRemoteConfig) return;
    // Asks the manager at each tap instead of keeping the answer from the start-up, so a pass
    // unlocked since then opens.
    if (!pass->BattlePassConfigEnable()) {
        Feedback();
        ShowLockedBubble(descriptionHolder.Get(), descriptionText.Get(), descriptionCoroutine);
        return;
    }
    // The home button's own tap: the rules the first time, the pass screen afterwards.
    if (HomeBattlePassUI* home = HomeBattlePassUI::Instance()) {
        // The home button plays the click and the vibration itself. That is why Feedback is called
        // in the other branches and not once at the top, where this path would sound twice.
        home->BattlePassAction();
        return;
    }
    Feedback();
    if (!pass->battlePassSaveModel.finishedTut) OpenBattlePassInfo();
    else OpenPassScreen();
}

void PassHomeHook::BuildControlButton(engine::GameObject* page) {
    constexpr Vector2 kSize{600, 96};
    engine::RectTransform* root = UiFactory::CreateRect(page, "HomeBattlePassControl", kSize);
    root->Place(Anchor::Top, {0, -1388}, kSize);
    auto* control = root->gameObject()->AddComponent<HomeBattlePassUIControl>();
    // A corner radius of half the height, 48 of 96, makes the ends round.
    engine::Image* pill = UiFactory::CreateImage(root->gameObject(), "ButtonBattlePassControl", Palette::Header, kSize, kSize.y / 2);
    pill->SetGradient(Palette::Lighter(Palette::ScrewYellow, 0.1f), Palette::Header);
    pill->SetShadow(engine::Shadow{{0, 8}, 14, 0, Palette::Shadow});
    pill->rectTransform()->Stretch();
    engine::Image* icon = UiFactory::CreateSprite(pill->gameObject(), "aeroplane", {90, 90});
    icon->rectTransform()->Place(Anchor::Left, {30, 0}, {90, 90});
    icon->raycastTarget = false;
    engine::Text* label = UiFactory::CreateTitle(pill->gameObject(), "Battle Pass", 52, {400, 80});
    label->rectTransform()->Place(Anchor::Left, {140, 0}, {400, 80});
    label->raycastTarget = false;
    engine::Image* lock = UiFactory::CreateImage(pill->gameObject(), "PassControlLock", Color{0.08f, 0.06f, 0.2f, 0.55f}, kSize, kSize.y / 2);
    lock->rectTransform()->Stretch();
    lock->raycastTarget = false;
    engine::Image* padlock = UiFactory::CreateSprite(lock->gameObject(), "lock", {70, 70});
    padlock->rectTransform()->Place(Anchor::Right, {-30, 0}, {70, 70});
    padlock->raycastTarget = false;
    control->lockObj = engine::HandleOf(lock->gameObject());
    pill->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([h = engine::HandleOf(control)] {
        if (HomeBattlePassUIControl* c = h.Get()) c->BattlePassAction();
    });
    // The locked-tap bubble, over the list.
    engine::Image* bubble = UiFactory::CreatePanel(root->gameObject(), {620, 160});
    bubble->rectTransform()->Place(Anchor::Top, {0, 180}, {620, 160});
    bubble->raycastTarget = false;
    bubble->gameObject()->name = "PassControlDescription";
    engine::Text* des = UiFactory::CreateText(bubble->gameObject(), "", 36, engine::UiColors::Ink, {580, 140});
    des->wrap = true;
    des->raycastTarget = false;
    control->descriptionHolder = engine::HandleOf(bubble->rectTransform());
    control->descriptionText = engine::HandleOf(des);
    bubble->gameObject()->SetActive(false);
    // The pill and not the root, unlike the home button: the bubble hangs on the root beside it,
    // so hiding the pill leaves the component and the bubble's place alone.
    control->btnBattlePass = engine::HandleOf(pill->gameObject());
}

// ---- the rules popup ----

namespace {

// Makes the whole popup and returns it switched off; OpenBattlePassInfo shows it. The component's
// handle lists are filled here in display order, and Reveal goes through them in that order.
VornPlugins::BasePopup* BuildInfo(engine::GameObject* parent) {
    engine::Image* dim = UiFactory::CreateImage(parent, "PopupSystemBattlePassInfo", Color{0.05f, 0.04f, 0.15f, 0.7f}, {1080, 1920});
    dim->rectTransform()->Stretch();
    auto* popup = dim->gameObject()->AddComponent<PopupSystemBattlePassInfo>();
    dim->gameObject()->AddComponent<BaseGame::PopupController>(BaseGame::PoopupType::PopupCenter, true);
    auto* info = dim->gameObject()->AddComponent<PopupBattlePassInfo>();
    auto* background = dim->gameObject()->AddComponent<engine::Button>();
    background->pressedScale = 1;
    background->onClick.AddListener([h = engine::HandleOf(info)] {
        if (PopupBattlePassInfo* i = h.Get()) i->CloseAction();
    });
    info->btnCloseBg = engine::HandleOf(dim->gameObject());
    engine::Image* panel = UiFactory::CreatePanel(dim->gameObject(), {920, 1320});
    // Taps on the panel stay on it: a handler that does nothing, not a button of its own.
    auto* keep = panel->gameObject()->AddComponent<engine::Button>();
    keep->pressedScale = 1;
    // The button below is made non-interactable, which would tint the panel with the disabled
    // colour; giving both states one colour keeps its look.
    keep->colors.disabled = keep->colors.normal;
    keep->interactable = false;
    info->centerTrans = engine::HandleOf(panel->rectTransform());
    UiFactory::CreateHeader(panel->gameObject(), "Battle Pass");
    engine::Text* how = UiFactory::CreateText(panel->gameObject(), "How the pass works", 44, engine::UiColors::MutedInk, {800, 60});
    how->rectTransform()->Place(Anchor::Top, {0, -168}, {800, 60});
    how->raycastTarget = false;
    const struct {
        const char* sprite;
        const char* text;
    } items[] = {{"star", "Win levels to earn pass points."},
                 {"gift", "Points fill the tiers: each tier has a free reward."},
                 {"chest_4", "Unlock VIP for the second reward track and the coin bank."},
                 {"coin", "After the last tier every win adds coins to the bank, paid when the season ends."}};
    // Rows 200 high at steps of 225 leave 25 between them: -240, -465, -690 and -915. The 50-high
    // arrow, placed 188 further down than its row, is centred 213 below the row's top, in the
    // middle of the gap from 200 to 225.
    float y = -240;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        engine::Image* row = UiFactory::CreateImage(panel->gameObject(), "InfoItem" + std::to_string(i), engine::UiColors::Row, {820, 200}, 28);
        row->rectTransform()->Place(Anchor::Top, {0, y}, {820, 200});
        row->raycastTarget = false;
        // The group is what Reveal fades. An item without one would still appear and pop, just not
        // fade in.
        row->gameObject()->AddComponent<engine::CanvasGroup>();
        engine::Image* icon = UiFactory::CreateSprite(row->gameObject(), items[i].sprite, {130, 130});
        icon->rectTransform()->Place(Anchor::Left, {30, 0}, {130, 130});
        icon->raycastTarget = false;
        engine::Text* text = UiFactory::CreateText(row->gameObject(), items[i].text, 38, engine::UiColors::Ink, {600, 170});
        text->rectTransform()->Place(Anchor::Left, {190, 0}, {600, 170});
        text->align = engine::TextAlign::Left;
        text->wrap = true;
        text->raycastTarget = false;
        info->canvasItemInfo.push_back(engine::HandleOf(row->gameObject()));
        // No arrow after the last row, so four rows have three arrows and Reveal has to check the
        // arrow index separately.
        if (i + 1 < std::size(items)) {
            engine::Image* arrow = UiFactory::CreateSprite(panel->gameObject(), "play", {50, 50});
            arrow->rectTransform()->Place(Anchor::Top, {0, y - 188}, {50, 50});
            arrow->transform().SetLocalEulerAngles({0, 0, -90});
            arrow->raycastTarget = false;
            arrow->gameObject()->AddComponent<engine::CanvasGroup>();
            info->imgArrowCanvas.push_back(engine::HandleOf(arrow->gameObject()));
        }
        y -= 225;
    }
    engine::Button* ok = UiFactory::CreateButton(panel->gameObject(), "Got it", engine::ButtonLook::Green, {420, 140});
    ok->rectTransform()->Place(Anchor::Bottom, {0, 40}, {420, 140});
    ok->gameObject()->name = "ButtonPassInfoClose";
    ok->onClick.AddListener([h = engine::HandleOf(info)] {
        if (PopupBattlePassInfo* i = h.Get()) i->CloseAction();
    });
    info->btnClose = engine::HandleOf(ok->gameObject());
    dim->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

// Width over height to a scale. The negated test also sends NaN to 0.6. Limits are strict apart
// from the first: 0.5 gives 1, while exactly 0.5625 already gives 0.7, and 0.75 gives 0.6.
float PopupBattlePassInfo::ScaleForAspect(float x) {
    if (!(x > 0)) return 0.6f;
    if (x <= 0.5f) return 1.0f;
    if (x < 0.5625f) return 0.9f;
    if (x < 0.6666667f) return 0.7f;
    return 0.6f;
}

void PopupBattlePassInfo::Awake() { instance = engine::HandleOf(this); }

void PopupBattlePassInfo::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void PopupBattlePassInfo::Start() { StartRoutine(Reveal(this)); }

// Brings the rules in one by one. Until the end there is no way to close: the button is hidden and
// the background takes no taps, so the rules cannot be dismissed unread. With four rows and three
// arrows that takes about 3.7 s: 0.5 + 4 × 0.4 + 3 × 0.4 + 0.4.
engine::Routine PopupBattlePassInfo::Reveal(PopupBattlePassInfo* self) {
    for (auto& h : self->canvasItemInfo) SetActive(h, false);
    for (auto& h : self->imgArrowCanvas) SetActive(h, false);
    SetActive(self->btnClose, false);
    if (engine::GameObject* bg = self->btnCloseBg.Get())
        if (auto* b = bg->GetComponent<engine::Button>()) b->interactable = false;
    co_await engine::EndOfFrame();
    const Vector2 screen = engine::Ui::ScreenSize();
    // A screen height of zero gives 0, which ends up as the full scale below.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0;
    // The panel is laid out for the reference canvas, which the canvas already fits to the
    // screen; the ratio only trims it on wide screens.
    const float scale = aspect <= 0.5625f ? 1.0f : ScaleForAspect(aspect);
    if (engine::RectTransform* c = self->centerTrans.Get()) c->transform().SetLocalScale({scale, scale, 1});
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.5);
    for (std::size_t i = 0; i < self->canvasItemInfo.size(); ++i) {
        if (engine::GameObject* item = self->canvasItemInfo[i].Get()) {
            item->SetActive(true);
            if (auto* g = item->GetComponent<engine::CanvasGroup>()) {
                // Set to nothing right after activation and before the fade, so the row does not
                // flash at full strength.
                g->alpha = 0;
                engine::UiTween::Fade(g, 1, 0.25f);
            }
            PopInTo(item->transform());
        }
        co_await engine::Seconds(0.4);
        if (i < self->imgArrowCanvas.size()) {
            if (engine::GameObject* arrow = self->imgArrowCanvas[i].Get()) {
                arrow->SetActive(true);
                if (auto* g = arrow->GetComponent<engine::CanvasGroup>()) {
                    g->alpha = 0;
                    engine::UiTween::Fade(g, 1, 0.3f);
                }
            }
            co_await engine::Seconds(0.4);
        }
    }
    co_await engine::Seconds(0.4);
    if (engine::GameObject* close = self->btnClose.Get()) {
        close->SetActive(true);
        PopInTo(close->transform());
    }
    if (engine::GameObject* bg = self->btnCloseBg.Get())
        if (auto* b = bg->GetComponent<engine::Button>()) b->interactable = true;
}

// Both the button and the background lead here, and a second tap can come while the popup is
// closing. The flag lets the first one through alone, so the pass screen is not opened twice.
void PopupBattlePassInfo::CloseAction() {
    if (closing) return;
    closing = true;
    if (auto* c = GetComponent<BaseGame::PopupController>()) c->ClosePopup();
    // Released now and not in OnDestroy, so the popup no longer counts as open for
    // OpenBattlePassInfo and the tutorial while the object still exists.
    instance = {};
    BattlePassManager* pass = Pass();
    if (pass && !pass->battlePassSaveModel.finishedTut) {
        // Recorded and saved before the pass screen opens. On later visits to the rules the flag
        // is already set, and closing them just closes them.
        pass->battlePassSaveModel.finishedTut = true;
        pass->SaveData();
        OpenPassScreen();
    }
}

bool OpenBattlePassInfo() {
    // One rules popup at a time: a second tap while it shows opens nothing.
    if (PopupBattlePassInfo::Instance()) return true;
    // Only a popup that could not be made gives false; one already on screen counts as success.
    auto* popup = VornPlugins::InGamePopupController::CreateNewInstance<PopupSystemBattlePassInfo>();
    if (!popup) return false;
    if (auto* c = popup->GetComponent<BaseGame::PopupController>()) c->ShowPopup();
    return true;
}

void RegisterBattlePassHome() {
    // Installs the hook through which the home page builds both buttons and reports points. It has
    // to be in place before the page is built, or the page gets no pass button from here.
    HomeHooks::Get().battlePass = std::make_shared<PassHomeHook>();
    RegisterBattlePassPopups();
    // The cast holds because BuildInfo returns the very PopupSystemBattlePassInfo it added. A
    // builder that returns another popup type must not be put in its place.
    VornPlugins::HostTemplates::RegisterPopup(VornPlugins::PopupTemplate::Of<PopupSystemBattlePassInfo>(
        "PopupSystemBattlePassInfo",
        [](engine::GameObject* parent) { return static_cast<PopupSystemBattlePassInfo*>(BuildInfo(parent)); }));
}

}  // namespace glasspin
