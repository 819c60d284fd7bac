/*
 * Builds the home scene in code when the engine loads it, and wires its parts together.
 * BuildHomeScene makes the popup service and the canvas, lays five pages side by side on a strip,
 * fills the middle three through their own builders, then adds the top bar, the tab bar, the
 * reward shows and the live events. Drags reach a relay that passes them to both the page swipe
 * and the path scroll, while tab presses go straight to the swipe. The shared state is the live
 * GameData: the boosters and profile pages read it again whenever they are enabled, whereas the
 * Play label takes its level at build time.
 */
#include "game/home/home_scene.hpp"

#include <array>
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/raised_disc.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_display.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/home_hooks.hpp"
#include "game/home/home_popups.hpp"
#include "game/home/level_progress.hpp"
#include "game/home/mountain_climb.hpp"
#include "game/home/reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

constexpr float kPage = 1080;
constexpr float kPathWidth = 600;
constexpr float kTabHeight = 180;
constexpr float kTabLift = 24;
// 180 - 24 = 156: a tab starts 24 above the bar's bottom edge and ends level with the bar's top.
constexpr float kTabHit = kTabHeight - kTabLift;
// Tab centres are 360 apart, so a width of 346 leaves a gap of 14 between neighbouring hit areas.
constexpr float kTabWidth = 346;
constexpr Vector2 kCounterSize{330, 96};

// Returns a reference into the DataManager singleton, so readers see the present values and
// nothing is cached here. The manager must exist before the scene is built, because the home page
// reads the level while it is being put together.
GameData& gameData() { return DataManager::Ins()->gameData; }

// Redraws a page's record values whenever the page comes into view.
class RefreshOnEnable : public engine::Component {
public:
    std::function<void()> refresh;

protected:
    // The page builders assign refresh after AddComponent has returned, so an early enable can
    // find it empty, and calling an empty std::function throws. The HasInstance test keeps
    // gameData() from being reached when there is no DataManager.
    void OnEnable() override {
        if (refresh && DataManager::HasInstance()) refresh();
    }
};

// A round button with a drawing and a caption under it, for the side entries.
engine::Button* RoundButton(engine::GameObject* parent, const char* name, const char* sprite, const char* caption,
                            Color color, Vector2 at, Vector2 anchor) {
    // The disc carries the Button, and the icon on it is kept out of raycasts so that it does not
    // take the press. No click handler is attached here: the caller adds its own to the returned
    // button.
    engine::Image* disc = CreateRaisedDisc(parent, name, color, 170);
    disc->rectTransform()->Place(anchor, at, {170, 170});
    engine::Image* icon = UiFactory::CreateSprite(disc->gameObject(), sprite, {104, 104});
    icon->raycastTarget = false;
    // An empty caption, as the settings gear passes, makes no text object. The pointer is read
    // without a null test, so pass an empty string rather than null.
    if (*caption) {
        engine::Text* text = UiFactory::CreateTitle(disc->gameObject(), caption, 40, {200, 56});
        text->rectTransform()->Place(Anchor::Bottom, {0, -62}, {200, 56});
    }
    return disc->gameObject()->AddComponent<engine::Button>();
}

// ---- pages ----

void BuildBoostersPage(engine::GameObject* page) {
    engine::Text* title = UiFactory::CreateTitle(page, "Boosters", 96, {800, 130});
    title->rectTransform()->Place(Anchor::Top, {0, -330}, {800, 130});
    // Under the list, room for the pass's button.
    engine::Image* panel = UiFactory::CreatePanel(page, {900, 880});
    panel->rectTransform()->Place(Anchor::Top, {0, -480}, {900, 880});
    // The hook is used without a test, here and in the functions below, so HomeHooks must be
    // filled before this scene is built.
    HomeHooks::Get().battlePass->BuildControlButton(page);
    // Ties a sprite and a caption to the GameData field that holds the amount. A pointer to member
    // names the field and not its value, so the refresh below can read the current number long
    // after this table has gone out of scope.
    const struct {
        const char* sprite;
        const char* name;
        int GameData::*amount;
    } rows[] = {{"booster_extra_hole", "Extra hole", &GameData::extraHoleAmount},
                {"booster_hammer", "Hammer", &GameData::breakGlassAmount},
                {"booster_double_toolbox", "Double box", &GameData::dualBoxAmount},
                {"booster_magnet", "Magnet", &GameData::magnetAmount},
                {"booster_freeze_time", "Freeze time", &GameData::freezeTimeAmount}};
    // Rows are placed at -40, -208, -376, -544 and -712: steps of 168 with rows 150 high leave 18
    // between them. A sixth row would land at -880, the panel's whole height, so another booster
    // needs a taller panel or a smaller step.
    float y = -40;
    std::vector<std::pair<engine::Handle<engine::Text>, int GameData::*>> counts;
    for (const auto& r : rows) {
        engine::Image* row = UiFactory::CreateImage(panel->gameObject(), std::string("Row") + r.name, engine::UiColors::Row,
                                                    {820, 160}, 30);
        row->rectTransform()->Place(Anchor::Top, {0, y}, {820, 150});
        engine::Image* icon = UiFactory::CreateSprite(row->gameObject(), r.sprite, {110, 110});
        icon->rectTransform()->Place(Anchor::Left, {30, 0}, {110, 110});
        engine::Text* name = UiFactory::CreateText(row->gameObject(), r.name, 54, engine::UiColors::Ink, {420, 90});
        name->rectTransform()->Place(Anchor::Left, {180, 0}, {420, 90});
        name->align = engine::TextAlign::Left;
        name->autoFit = true;
        engine::Text* count = UiFactory::CreateTitle(row->gameObject(), "", 60, {170, 90});
        count->rectTransform()->Place(Anchor::Right, {-30, 0}, {170, 90});
        count->align = engine::TextAlign::Right;
        counts.emplace_back(engine::HandleOf(count), r.amount);
        y -= 168;
    }
    // The list is captured by copy because the local vector ends with this function while the
    // refresh runs later. Handles stand in for raw pointers, so a text that has been destroyed is
    // skipped and not written to.
    page->AddComponent<RefreshOnEnable>()->refresh = [counts] {
        for (const auto& [text, field] : counts)
            if (text) text->text = "x" + std::to_string(gameData().*field);
    };
}

// Lays out the avatar, the name and two value rows with placeholder content. The real values
// arrive through the refresh at the end, which runs when the page is enabled, so a change of name,
// avatar, level or coins shows the next time the page comes into view.
void BuildProfilePage(engine::GameObject* page) {
    engine::Text* title = UiFactory::CreateTitle(page, "Profile", 96, {800, 130});
    title->rectTransform()->Place(Anchor::Top, {0, -330}, {800, 130});
    engine::Image* panel = UiFactory::CreatePanel(page, {900, 820});
    panel->rectTransform()->Place(Anchor::Top, {0, -480}, {900, 820});
    engine::Image* disc = UiFactory::CreateImage(panel->gameObject(), "Avatar", Palette::ScrewYellow, {260, 260});
    disc->shape = engine::ImageShape::Ellipse;
    disc->outlineWidth = 8;
    disc->outlineColor = Color::White();
    disc->rectTransform()->Place(Anchor::Top, {0, -50}, {260, 260});
    engine::Image* icon = UiFactory::CreateSprite(disc->gameObject(), "star", {160, 160});
    icon->raycastTarget = false;
    engine::Text* name = UiFactory::CreateText(panel->gameObject(), "", 70, engine::UiColors::Ink, {760, 100});
    name->rectTransform()->Place(Anchor::Top, {0, -330}, {760, 100});
    name->autoFit = true;
    name->gameObject()->name = "ProfileName";
    // The order matters: the refresh writes the level to values[0] and the coins to values[1]. A
    // new key must be matched by a new line there, or its row stays blank.
    const char* keys[] = {"Level", "Coins"};
    std::vector<engine::Handle<engine::Text>> values;
    float y = -470;
    for (const char* key : keys) {
        engine::Image* row = UiFactory::CreateImage(panel->gameObject(), std::string("Stat") + key, engine::UiColors::Row, {760, 130}, 28);
        row->rectTransform()->Place(Anchor::Top, {0, y}, {760, 130});
        engine::Text* k = UiFactory::CreateText(row->gameObject(), key, 52, engine::UiColors::MutedInk, {320, 80});
        k->rectTransform()->Place(Anchor::Left, {50, 0}, {320, 80});
        k->align = engine::TextAlign::Left;
        engine::Text* v = UiFactory::CreateText(row->gameObject(), "", 56, engine::UiColors::Ink, {320, 80});
        v->rectTransform()->Place(Anchor::Right, {-50, 0}, {320, 80});
        v->align = engine::TextAlign::Right;
        v->autoFit = true;
        values.push_back(engine::HandleOf(v));
        y -= 160;
    }
    // Init-captures turn the local raw pointers into handles of the same names, so the body below
    // works on handles that can be tested, not on pointers that may outlive their objects.
    page->AddComponent<RefreshOnEnable>()->refresh = [disc = engine::HandleOf(disc), icon = engine::HandleOf(icon),
                                                      name = engine::HandleOf(name), values] {
        const GameData& d = gameData();
        const AvatarSprite& a = AvatarSprite_SO::Default().At(d.avatarIndex);
        if (disc) disc->SetGradient(Palette::Lighter(a.color, 0.3f), a.color);
        if (icon) icon->sprite = a.sprite;
        if (name) name->text = d.userName;
        // The saved index counts from 0, so index 10 is shown as 11, in step with
        // HomeScene::LevelText.
        if (values[0]) values[0]->text = std::to_string(d.levelIndex + 1);
        if (values[1]) values[1]->text = std::to_string(d.coinAmount);
    };
}

// Carries what BuildHomePage made to the wiring in BuildHomeScene: the path goes to the
// bootstrapper, the scroll to the drag relay and the climb button to MountainClimbController. The
// raw pointers are meant for use during the build; what has to last is wrapped in a handle.
struct HomePage {
    LevelProgress* path = nullptr;
    CustomScroll* scroll = nullptr;
    engine::Button* climb = nullptr;
};

HomePage BuildHomePage(engine::GameObject* page) {
    HomePage out;
    // The path's window, between the counters and the Play button.
    // Narrower than the page, so the side entries stand beside it, not on it.
    engine::RectTransform* view = UiFactory::CreateRect(page, "LevelPath", {kPathWidth, 1000});
    // The position is set again after the pivot has moved to the bottom edge, so that 640 is the
    // height of the window's lower edge above the page's bottom.
    view->Place(Anchor::Bottom, {0, 640}, {kPathWidth, 1000});
    view->SetPivot({0.5f, 0.0f});
    view->SetAnchoredPosition({0, 640});
    // The path's content is taller than this window and slides inside it; the mask cuts off the
    // milestones that stand outside.
    view->gameObject()->AddComponent<engine::RectMask>();
    // Anchors and pivot sit at the bottom, so the content grows upward when
    // LevelProgress::Initialize sets its height. That method also writes a width delta of 0, which
    // means the full width of the window only because the anchors are stretched sideways further
    // down.
    engine::RectTransform* content = UiFactory::CreateRect(view->gameObject(), "Content", {kPathWidth, 100});
    content->SetAnchors({0.5f, 0}, {0.5f, 0});
    content->SetPivot({0.5f, 0});
    content->SetSizeDelta({kPathWidth, 100});
    auto* path = page->AddComponent<LevelProgress>();
    path->content = engine::HandleOf(content);
    // Stretch the content to the view's width: the milestones stand on its centre line.
    content->SetAnchors({0, 0}, {1, 0});
    out.path = path;
    auto* scroll = page->AddComponent<CustomScroll>();
    scroll->content = engine::HandleOf(content);
    scroll->scrollRect = engine::HandleOf(view);
    scroll->isDown = false;
    out.scroll = scroll;

    // Play, with the level to play.
    const int levelIndex = gameData().levelIndex;
    engine::Button* play = UiFactory::CreateButton(page, "", engine::ButtonLook::Green, {640, 190});
    play->rectTransform()->Place(Anchor::Bottom, {0, 440}, {640, 190});
    // HomeScene::OnClickPlay finds the button by this exact name, so the two strings must change
    // together.
    play->gameObject()->name = "ButtonPlay";
    // The button's own caption, if the factory made one, goes before the new label is added,
    // leaving the texts made below as the button's only ones.
    if (auto* old = play->GetComponentInChildren<engine::Text>()) engine::Object::DestroyImmediate(old->gameObject());
    auto* buttonPlay = play->gameObject()->AddComponent<ButtonPlay>();
    engine::Text* label = UiFactory::CreateTitle(play->gameObject(), HomeScene::LevelText(levelIndex), 92, {560, 120});
    label->rectTransform()->Place(Anchor::Center, {0, 10}, {560, 120});
    label->gameObject()->name = "LevelText";
    engine::Text* hard = UiFactory::CreateTitle(play->gameObject(), "Hard level", 44, {400, 60});
    hard->rectTransform()->Place(Anchor::Center, {0, -48}, {400, 60});
    engine::Image* oneShot = UiFactory::CreateSprite(play->gameObject(), "star", {120, 120});
    oneShot->rectTransform()->Place(Anchor::Center, {0, 8}, {120, 120});
    oneShot->raycastTarget = false;
    buttonPlay->playTransform = engine::HandleOf(label);
    buttonPlay->hardIconObject = engine::HandleOf(hard->gameObject());
    buttonPlay->oneShotIconObject = engine::HandleOf(oneShot->gameObject());
    buttonPlay->buttonImage = engine::HandleOf(play->GetComponent<engine::Image>());
    // Called after the handles above are set, so that the label, the hard text, the star and the
    // button image are already in place when the mode for this level is applied.
    buttonPlay->UpdateMode(levelIndex);
    Bind(play, buttonPlay, [](ButtonPlay* b) { b->OnClick(); });

    // The side entries: the climb-labelled button, and the daily modes once they are in the game.
    engine::Button* climb = RoundButton(page, "ButtonTreasureClimb", "chest_3", "Climb", Palette::ScrewOrange,
                                        {-40, 1300}, Anchor::BottomRight);
    climb->onClick.AddListener([] {
        AudioManager::Ins()->PlaySound(SoundId::Click, 100);
        UIManager::Ins()->OpenPopup(PopupId::Profile);
    });
    out.climb = climb;
    HomeHooks& hooks = HomeHooks::Get();
    // The pass stands under the climb entry, clear of the path and of the left-hand column.
    hooks.battlePass->BuildButton(page, 1050);
    // The left column fills from the top and moves down 250 for an entry that is shown. With all
    // three available they stand at 1300, 1050 and 800; without the daily challenge the bonus
    // takes 1300, so no gap is left.
    float y = 1300;
    if (hooks.dailyChallenge->IsAvailable()) {
        engine::Button* b = RoundButton(page, "ButtonDailyChallenge", "chest_5", "Daily", Palette::ScrewBlue, {40, y},
                                        Anchor::BottomLeft);
        auto* dc = b->gameObject()->AddComponent<ButtonDailyChallenge>();
        engine::Image* dot = UiFactory::CreateImage(b->gameObject(), "Notification", Palette::ScrewRed, {44, 44});
        dot->shape = engine::ImageShape::Ellipse;
        dot->outlineWidth = 5;
        dot->outlineColor = Color::White();
        // Neither the dot nor the hand takes raycasts, so they do not get in the way of presses on
        // the button they decorate.
        dot->raycastTarget = false;
        dot->rectTransform()->Place(Anchor::TopRight, {0, 0}, {44, 44});
        engine::Image* hand = UiFactory::CreateSprite(b->gameObject(), "play", {90, 90});
        hand->rectTransform()->Place(Anchor::Right, {80, 0}, {90, 90});
        hand->transform().SetLocalEulerAngles({0, 0, 180});
        hand->raycastTarget = false;
        hand->gameObject()->name = "TutorialHand";
        dc->notification = engine::HandleOf(dot->gameObject());
        dc->tutorialHand = engine::HandleOf(hand->gameObject());
        Bind(b, dc, [](ButtonDailyChallenge* d) { d->OnClick(); });
        // Comes last, once the notification and the tutorial hand have been handed over.
        dc->Initialize();
        y -= 250;
    }
    const struct {
        const char* name;
        const char* sprite;
        const char* caption;
        Color color;
        // Borrowed from the owner in HomeHooks. The click listener below keeps this pointer, so
        // the hook must live at least as long as the button.
        HomeEntryHook* hook;
    } entries[] = {{"ButtonDailyBonus", "gift", "Bonus", Palette::ScrewPink, hooks.dailyBonus.get()},
                   {"ButtonSpin", "star", "Spin", Palette::ScrewPurple, hooks.spin.get()}};
    for (const auto& e : entries) {
        if (!e.hook->IsAvailable()) {
            // A hook gets one Attach per build whether or not it is available: null here, its
            // button further down. An entry that is off takes no slot, since the loop goes on
            // before y is lowered.
            e.hook->Attach(nullptr);
            continue;
        }
        engine::Button* b = RoundButton(page, e.name, e.sprite, e.caption, e.color, {40, y}, Anchor::BottomLeft);
        // Copies the hook pointer out of the table. Capturing e would leave a reference into a
        // local array that is gone by the time of a click.
        b->onClick.AddListener([hook = e.hook] {
            AudioManager::Ins()->PlaySound(SoundId::Click, 100);
            hook->Open();
        });
        e.hook->Attach(b->gameObject());
        y -= 250;
    }
    return out;
}

// ---- tab bar ----

std::vector<PanelButton*> BuildTabBar(engine::GameObject* bar, PanelSwipe* swipe) {
    // The position in this table is the panel number given to ChangePanel, and also the order of
    // the returned buttons: 0 is Boosters, 1 Home, 2 Profile. BuildHomeScene relies on it when it
    // takes tabs[0] as the target for flying boosters.
    const struct {
        const char* sprite;
        const char* caption;
    } tabs[] = {{"booster_hammer", "Boosters"}, {"play", "Home"}, {"star", "Profile"}};
    std::vector<PanelButton*> out;
    std::vector<engine::RectTransform*> rects;
    for (int i = 0; i < 3; ++i) {
        // Each tab a little narrower than its third and standing above the bar's bottom edge: a
        // finger on one tab does not press its neighbour or the ad banner below.
        engine::RectTransform* tab = UiFactory::CreateRect(bar, std::string("Tab") + tabs[i].caption, {kTabWidth, kTabHit});
        // Gives x = -360, 0 and 360 from the bar's centre, thirds of the 1080 design width.
        tab->Place(Anchor::Bottom, {-360.0f + 360.0f * static_cast<float>(i), kTabLift}, {kTabWidth, kTabHit});
        tab->SetPivot({0.5f, 0});
        tab->SetAnchoredPosition({-360.0f + 360.0f * static_cast<float>(i), kTabLift});
        // Fully transparent and stretched over the tab, it gives presses a surface across the
        // whole hit area, since the icon and the highlight are taken out of raycasting.
        engine::Image* hit = UiFactory::CreateImage(tab->gameObject(), "Hit", Color{0, 0, 0, 0}, {kTabWidth, kTabHit});
        hit->rectTransform()->Stretch();
        engine::Image* back = UiFactory::CreateImage(tab->gameObject(), "Selected", Palette::Header, {kTabWidth - 8, kTabHit}, 36);
        back->SetGradient(Palette::Lighter(Palette::Header, 0.2f), Palette::Header);
        back->rectTransform()->Place(Anchor::Bottom, {0, 0}, {kTabWidth - 8, kTabHit});
        // With the pivot on the bottom edge, a change of the highlight's height moves its top edge
        // alone, and its foot stays on the tab.
        back->rectTransform()->SetPivot({0.5f, 0});
        back->rectTransform()->SetAnchoredPosition({0, 0});
        back->raycastTarget = false;
        // The icon above its caption, apart at either scale.
        engine::Image* icon = UiFactory::CreateSprite(tab->gameObject(), tabs[i].sprite, {96, 96});
        icon->rectTransform()->Place(Anchor::Bottom, {0, 60}, {96, 96});
        icon->raycastTarget = false;
        engine::Text* caption = UiFactory::CreateTitle(tab->gameObject(), tabs[i].caption, 40, {300, 52});
        caption->rectTransform()->Place(Anchor::Bottom, {0, 4}, {300, 52});
        auto* button = tab->gameObject()->AddComponent<engine::Button>();
        button->pressedScale = 0.97f;
        auto* pb = tab->gameObject()->AddComponent<PanelButton>();
        pb->backgroundNormalHeight = kTabHit;
        // 156 + 32 = 188 when selected. As the tab begins 24 above the bar's bottom, the highlight
        // then reaches 212, which is 32 over the top of the 180 bar.
        pb->backgroundSelectHeight = kTabHit + 32;
        pb->iconTransform = engine::HandleOf(icon->rectTransform());
        pb->backgroundTransform = engine::HandleOf(back->rectTransform());
        // Starts the tab in its unselected state, with the icon at normal scale and the highlight
        // hidden.
        icon->transform().SetLocalScale({pb->iconNormalScale, pb->iconNormalScale, 1});
        back->gameObject()->SetActive(false);
        // i is captured by value, so a tab keeps its own panel number after the loop has ended.
        Bind(button, swipe, [i](PanelSwipe* s) {
            AudioManager::Ins()->PlaySound(SoundId::Click, 100);
            s->ChangePanel(i);
        });
        out.push_back(pb);
        rects.push_back(tab);
    }
    return out;
}

// Assembles the scene from back to front: pages first, then the bars, then the reward shows and
// the effects layer. Creation order under the root matters, because the later layers have to
// appear over the earlier ones. Wiring through handles follows once the objects on both sides
// exist.
void BuildHomeScene() {
    // The home's own popup service, so its notices and popups go with the scene.
    UIManager* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    RegisterHomePopups();

    engine::Canvas* canvas = UiFactory::CreateCanvas("HomeCanvas");
    engine::GameObject* root = canvas->gameObject();
    root->AddComponent<HomeScene>();
    FormHome* form = root->AddComponent<FormHome>();
    ui->SetFormObject(root);

    // The pages, under the drag relay.
    engine::Image* area = UiFactory::CreateImage(root, "Pages", Color{0, 0, 0, 0}, {1080, 1920});
    // Invisible but as large as the canvas, so that a drag begun on an empty part of a page still
    // has something to land on.
    area->rectTransform()->Stretch();
    auto* relay = area->gameObject()->AddComponent<DragHandler>();
    engine::RectTransform* strip = UiFactory::CreateRect(area->gameObject(), "PageStrip", {kPage, 1920});
    // Anchored to the centre sideways and stretched from bottom to top: the width stays 1080 while
    // a height delta of 0 follows the screen's height. The pages below are set up the same way.
    strip->SetAnchors({0.5f, 0}, {0.5f, 1});
    strip->SetSizeDelta({kPage, 0});
    auto* swipe = area->gameObject()->AddComponent<PanelSwipe>();
    swipe->myTransform = engine::HandleOf(strip);
    std::array<engine::GameObject*, 5> panels{};
    // Pages run from -1 to 3 and are stored one place higher, so Page0 is panels[1]. Their x is
    // 1080 times the page number, from -1080 to 3240. Only Page0 to Page2 are filled below; the
    // outer two stay blank beyond the first and last real page.
    for (int k = -1; k <= 3; ++k) {
        engine::RectTransform* p = UiFactory::CreateRect(strip->gameObject(), "Page" + std::to_string(k), {kPage, 1920});
        p->SetAnchors({0.5f, 0}, {0.5f, 1});
        p->SetSizeDelta({kPage, 0});
        p->SetAnchoredPosition({kPage * static_cast<float>(k), 0});
        panels[static_cast<std::size_t>(k + 1)] = p->gameObject();
        swipe->panels.push_back(engine::HandleOf(p->gameObject()));
    }
    // Shifts the strip so that the starting page is centred. A startIndex of 1 gives -1080, which
    // cancels the +1080 of Page1, the home page.
    strip->SetAnchoredPosition({-kPage * static_cast<float>(swipe->startIndex), 0});
    BuildBoostersPage(panels[1]);
    HomePage home = BuildHomePage(panels[2]);
    BuildProfilePage(panels[3]);

    // Both components hear about the whole drag, and no direction is chosen here. The handles let
    // the relay outlive either of them.
    relay->onBeginDrag.Add([s = engine::HandleOf(swipe), c = engine::HandleOf(home.scroll)] {
        if (s) s->OnBeginDrag();
        if (c) c->OnBeginDrag();
    });
    relay->onDrag.Add([s = engine::HandleOf(swipe), c = engine::HandleOf(home.scroll)](Vector2 d) {
        if (s) s->OnDrag(d);
        if (c) c->OnDrag(d);
    });
    relay->onEndDrag.Add([s = engine::HandleOf(swipe), c = engine::HandleOf(home.scroll)] {
        if (s) s->OnEndDrag();
        if (c) c->OnEndDrag();
    });

    // The top bar: counters, profile and settings.
    CoinDisplay* coins = CoinDisplay::Create(root, kCounterSize);
    auto* coinRect = coins->GetComponent<engine::RectTransform>();
    coinRect->Place(Anchor::TopLeft, {40, -32}, kCounterSize);
    LifeDisplay* lives = LifeDisplay::Create(root, kCounterSize);
    auto* lifeRect = lives->GetComponent<engine::RectTransform>();
    lifeRect->Place(Anchor::TopRight, {-40, -32}, kCounterSize);

    engine::Image* avatarDisc = UiFactory::CreateImage(root, "ButtonProfile", Palette::ScrewYellow, {150, 150});
    avatarDisc->shape = engine::ImageShape::Ellipse;
    avatarDisc->outlineWidth = 7;
    avatarDisc->outlineColor = Color::White();
    avatarDisc->SetShadow(engine::Shadow{{0, 8}, 14, 0, Palette::Shadow});
    avatarDisc->rectTransform()->Place(Anchor::TopLeft, {40, -175}, {150, 150});
    engine::Image* avatar = UiFactory::CreateSprite(avatarDisc->gameObject(), "star", {96, 96});
    avatar->raycastTarget = false;
    auto* profile = avatarDisc->gameObject()->AddComponent<ButtonProfile>();
    profile->avtImage = engine::HandleOf(avatar);
    form->buttonProfile = engine::HandleOf(profile);
    Bind(avatarDisc->gameObject()->AddComponent<engine::Button>(), profile, [](ButtonProfile* p) { p->OnClick(); });

    engine::Button* settings = RoundButton(root, "ButtonSettings", "gear", "", Palette::ButtonBlue, {-40, -175},
                                           Anchor::TopRight);
    // RoundButton makes its disc 170 wide; this brings it to 150, the size of the profile disc on
    // the other side.
    settings->rectTransform()->SetSize({150, 150});
    settings->onClick.AddListener([] {
        AudioManager::Ins()->PlaySound(SoundId::Click, 100);
        UIManager::Ins()->OpenPopup(PopupId::Settings);
    });

    // The banner's backdrop and the tab bar standing on it.
    engine::Image* banner = UiFactory::CreateImage(root, "BannerBackground", form->colorNotRemoveYet, {1080, 0});
    banner->rectTransform()->SetAnchors({0, 0}, {1, 0});
    banner->rectTransform()->SetPivot({0.5f, 0});
    banner->rectTransform()->SetSizeDelta({0, 0});
    banner->rectTransform()->SetAnchoredPosition({0, 0});
    engine::Image* bar = UiFactory::CreateImage(root, "BottomBar", Color::Hex(0x231E5C), {1080, kTabHeight});
    bar->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bar->rectTransform()->SetPivot({0.5f, 0});
    bar->rectTransform()->SetSizeDelta({0, kTabHeight});
    bar->SetGradient(Color::Hex(0x2F2870), Color::Hex(0x1F1A52));
    std::vector<PanelButton*> tabs = BuildTabBar(bar->gameObject(), swipe);
    auto* bottomBar = bar->gameObject()->AddComponent<BottomBar>();
    bottomBar->canvasTransform = engine::HandleOf(root->GetComponent<engine::RectTransform>());
    for (PanelButton* t : tabs)
        bottomBar->buttonTransforms.push_back(engine::HandleOf(t->GetComponent<engine::RectTransform>()));
    // Same order as the table in BuildTabBar, so index i here is the button whose press calls
    // ChangePanel(i).
    for (PanelButton* t : tabs) swipe->panelButtons.push_back(engine::HandleOf(t));
    form->panelSwipe = engine::HandleOf(swipe);
    form->bottomBarTransform = engine::HandleOf(bar->rectTransform());
    form->bannerBackgroundTransform = engine::HandleOf(banner->rectTransform());
    // The same object as bannerBackgroundTransform, once as an image and once as a transform: a
    // change made through one shows in the other.
    form->bannerUnsafeCover = engine::HandleOf(banner);

    // The reward shows: coins to the coin counter, life time to the lives, boosters to their tab.
    RewardTargets targets{engine::HandleOf(coinRect), engine::HandleOf(lifeRect),
                          engine::HandleOf(tabs[0]->iconTransform.Get())};
    // Both shows share one set of targets, taken from the finished counters and from the icon of
    // the Boosters tab, which is why they are built after the top bar and the tabs.
    form->rewardCinematic = engine::HandleOf(RewardCinematic::Build(root, targets));
    GiftBoxRewardCinematic* gift = GiftBoxRewardCinematic::Build(root, targets);

    MountainClimbController::Build(root, home.climb, gift);
    // The live events' entries, with a layer over everything for what flies into them.
    engine::RectTransform* overlay = UiFactory::CreateRect(root, "EventEffects", {1080, 1920});
    // Made after the bars and the reward shows, and stretched over the whole canvas, so that the
    // effects appear on top.
    overlay->Stretch();
    const HomeEntrySite site{panels[2], overlay->gameObject(), gift, form->rewardCinematic.Get()};
    HomeHooks::Get().winStreak->Build(site);
    HomeHooks::Get().screwCollection->Build(site);

    // Created at the very end, when the path and the gift show it is given are complete.
    auto* entry = engine::GameObject::Create("HomeBootstrapper")->AddComponent<HomeBootstrapper>();
    entry->levelProgress = engine::HandleOf(home.path);
    // Takes the gift box show, whereas the field of the same name on the form holds the plain
    // RewardCinematic. The two must not be swapped.
    entry->rewardCinematic = engine::HandleOf(gift);
}

}  // namespace

std::string HomeScene::LevelText(int levelIndex) { return "Level " + std::to_string(levelIndex + 1); }

// Goes through the same ButtonPlay::OnClick as a real press, so both routes behave alike. The
// button is looked up on each call, and nothing happens when it or its component is not found.
void HomeScene::OnClickPlay() {
    if (engine::GameObject* play = engine::Engine::Current().Find("ButtonPlay"))
        if (auto* b = play->GetComponent<ButtonPlay>()) b->OnClick();
}

// Stores the builder under the scene's name; nothing is built until that scene is loaded.
void RegisterHomeScene(engine::Engine& engine) {
    engine.RegisterScene(std::string(SceneName(SceneId::Home)), BuildHomeScene);
}

}  // namespace glasspin
