/*
 * Builds the cheat overlay once and runs its commands. Create makes one canvas that outlives scene
 * loads, holding the frame-rate label, the booster strip, the panel and the floating button. A
 * press looks up the live console, then its panel, and calls a CheatPanel command, which checks
 * its input or finds its target again before acting and answers whether it acted. Update keeps
 * buttons enabled only where their gates allow, and the open panel is counted as one popup on the
 * current UIManager, a count that must be given back when it closes.
 */
#include "game/debug/cheat_console.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/debug/cheat_booster_console.hpp"
#include "game/debug/cheat_button.hpp"
#include "game/debug/crash_report_test.hpp"
#include "game/debug/fps_display.hpp"
#include "game/debug/jump_test.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/home/mountain_climb.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/popup_win.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
using engine::UiFactory;
using engine::Vector2;

// Set by Create and emptied in OnDestroy. Button listeners go through it on each press instead of
// keeping a console pointer, so a press after the console is gone finds null.
engine::Handle<CheatConsole> theConsole;

// The scene's own instance, found without making one: a cheat never summons a service.
template <class T>
T* Existing() {
    // Ins is called only once an instance is known to exist; otherwise the scene is searched, and
    // without an engine the answer is null.
    if (T::HasInstance()) return T::Ins();
    return engine::Engine::Exists() ? engine::Engine::Current().FindObjectOfType<T>() : nullptr;
}

// A load in progress reads as None, so the checks that compare against a scene fail until the
// switch is over.
SceneId CurrentScene() {
    if (!SceneLoader::HasInstance() || SceneLoader::Ins()->IsLoading()) return SceneId::None;
    return SceneLoader::Ins()->CurrentSceneId();
}

// Negative amounts pass, so a count can be lowered as well as raised. The value is widened before
// std::abs because the lowest int has no positive counterpart in int.
std::optional<int> Amount(std::string_view text) {
    const std::optional<int> n = CheatPanel::ParseNumber(text);
    if (!n || std::abs(static_cast<long long>(*n)) > CheatPanel::kMaxAmount) return std::nullopt;
    return n;
}

// The climb board counts only on the home scene and while it is open; the step commands and their
// gate share this lookup.
PopupMountainClimb* ShownBoard() {
    if (CurrentScene() != SceneId::Home) return nullptr;
    auto* c = engine::Engine::Current().FindObjectOfType<MountainClimbController>();
    PopupMountainClimb* board = c ? c->popupMountainClimb.Get() : nullptr;
    return board && board->IsOpen() ? board : nullptr;
}

// The pass's record changes only once it is loaded: before that, a change would be overwritten
// by the load and never saved.
BattlePassManager* LoadedPass() {
    BattlePassManager* pass = BattlePassManager::Instance();
    return pass && pass->isLoaded ? pass : nullptr;
}

// The daily challenge's board while its level is still being played.
Board* PlayedBoard() {
    // The scene is tested first, so the search for a board runs only in the daily challenge.
    Board* board = CurrentScene() == SceneId::DailyChallenge ? Existing<Board>() : nullptr;
    if (!board) return nullptr;
    if (const DCLevelManager* level = Existing<DCLevelManager>(); level && (level->IsWon() || level->IsLost()))
        return nullptr;
    Layer* current = board->CurrentLayer();
    if (!current) return nullptr;
    // Something is left to clear from the current layer down.
    for (int i = board->CurrentLayerIndex(); i >= 0; --i)
        if (!board->Layers()[static_cast<std::size_t>(i)]->IsCleared()) return board;
    // With the current layer and those below it cleared there is nothing left to win, so the gate
    // closes even if the level is not yet marked as won.
    return nullptr;
}

}  // namespace

// ---- commands ----

std::optional<int> CheatPanel::ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars stops at the first character it cannot use and reports overflow through ec. " 12
    // " gives 12 and "-5" gives -5, while "12a" is refused because ptr stops before the end, and a
    // number too large for int is refused by ec. A leading plus is refused too.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Levels are typed from 1 and stored from 0, so "25" writes index 24. Everything is checked before
// the record is touched, and a load already running refuses the command. The index has to be
// written before the scene is asked for.
bool CheatPanel::OnClickLoadLevel(std::string_view text) {
    const std::optional<int> level = ParseNumber(text);
    if (!level || *level < 1 || *level > kMaxLevel || !SceneLoader::HasInstance() || SceneLoader::Ins()->IsLoading())
        return false;
    DataManager* data = DataManager::Ins();
    data->gameData.levelIndex = *level - 1;
    data->playingLevelindex = -1;
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    return true;
}

// Text that is no number or is out of range ends the expression before the record is reached.
// Otherwise the answer is that of the change itself; the three booster commands below work the
// same way.
bool CheatPanel::OnClickAddCoin(std::string_view text) {
    const std::optional<int> n = Amount(text);
    return n && DataManager::Ins()->ChangeCoinAmount(*n);
}

bool CheatPanel::OnClickBooster1(std::string_view text) {
    const std::optional<int> n = Amount(text);
    return n && DataManager::Ins()->ChangeExtraHoleAmount(*n);
}

bool CheatPanel::OnClickBooster2(std::string_view text) {
    const std::optional<int> n = Amount(text);
    return n && DataManager::Ins()->ChangeHammerAmount(*n);
}

bool CheatPanel::OnClickBooster3(std::string_view text) {
    const std::optional<int> n = Amount(text);
    return n && DataManager::Ins()->ChangeDoubleToolboxAmount(*n);
}

// This count is written straight into the record, so the limits are applied here. With 5 held,
// typing -8 leaves 0, and the command still answers true; only an unusable amount answers false.
bool CheatPanel::OnClickscrew(std::string_view text) {
    const std::optional<int> n = Amount(text);
    if (!n) return false;
    GameData& d = DataManager::Ins()->gameData;
    // The count stays in the record's range, as every count does.
    d.scScrewCollecting = std::clamp(GameData::AddCount(d.scScrewCollecting, *n), 0, GameData::MaxCount);
    return true;
}

bool CheatPanel::OnClickOnOffMusic() {
    AudioManager::Ins()->ToggleMusic();
    return true;
}

// The form is made transparent, not inactive, so its objects keep running while hidden. The canvas
// group is added on the first use. Only an alpha under 0.01 counts as hidden, so a half-faded form
// is hidden first and shown on the next press.
bool CheatPanel::OnClickShowAndHideUI() {
    if (!UIManager::HasInstance()) return false;
    engine::GameObject* form = UIManager::Ins()->FormObject();
    if (!form) return false;
    engine::CanvasGroup* group = form->GetOrAddComponent<engine::CanvasGroup>();
    group->alpha = std::abs(group->alpha) < 0.01f ? 1.0f : 0.0f;
    return true;
}

namespace {
// The game screen of a level not yet won: a second opening of the win would record the win's
// results (pass point, streak, collection) again.
FormGame* TheGameForm() {
    // A form without its win popup is refused as well, since whether the win was already opened
    // could not be told.
    FormGame* form = CurrentScene() == SceneId::Game ? Existing<FormGame>() : nullptr;
    const PopupWin* win = form ? form->popupWin.Get() : nullptr;
    return win && !win->WasOpened() ? form : nullptr;
}
}  // namespace

// The gate asks the same lookup as the command, so the button is enabled exactly where a press
// would act. CanWinChallenge, CanUsePass and CanStepClimb follow the same pattern.
bool CheatPanel::CanWin() { return TheGameForm() != nullptr; }

bool CheatPanel::OnClickWin() {
    FormGame* form = TheGameForm();
    if (!form) return false;
    form->Open_PopupWin(0);
    // Closing the panel also gives back its popup count, so the win screen is not left under the
    // panel or counted together with it.
    if (cheatConsole) cheatConsole->CloseCheatPanel();
    return true;
}

bool CheatPanel::CanWinChallenge() { return PlayedBoard() != nullptr; }

bool CheatPanel::OnClickWinChallenge() {
    Board* board = PlayedBoard();
    if (!board) return false;
    // Every layer from the one in play down is cleared: each clear hands down to the next and the
    // bottom one wins. A layer already cleared is left alone, so no clear (and no win) runs twice.
    board->CurrentLayer()->ScrewInActiveBolt();
    // The starting index is read once, so a clear that moves play to the next layer does not
    // disturb the loop: from layer 2 it visits 2, 1 and 0.
    for (int i = board->CurrentLayerIndex(); i >= 0; --i) {
        Layer* layer = board->Layers()[static_cast<std::size_t>(i)];
        if (!layer->IsCleared()) layer->Clear();
    }
    if (cheatConsole) cheatConsole->CloseCheatPanel();
    return true;
}

// These fields go back together. Emptying only the won days would leave the reward index saying
// that sets were already taken, and the track would not pay them again.
bool CheatPanel::OnClickClearChallengeData() {
    GameData& d = DataManager::Ins()->gameData;
    d.isFirstTimeOpenDC = true;
    d.isDCFreeAvailable = true;
    d.dcRewardCollectedIndex = -1;
    d.dcCompletedDays = {};
    return true;
}

bool CheatPanel::CanUsePass() { return LoadedPass() != nullptr; }

// The answer says whether a loaded pass was there to act on, not whether the action changed it.
// The three commands below answer in the same way.
bool CheatPanel::Add10PointFlyPass() {
    BattlePassManager* pass = LoadedPass();
    if (pass) pass->AddTestPoint();
    return pass != nullptr;
}

bool CheatPanel::FinishFlyPass() {
    BattlePassManager* pass = LoadedPass();
    if (pass) pass->FinishAllLevel();
    return pass != nullptr;
}

bool CheatPanel::EndFlyPassAndWaiting() {
    BattlePassManager* pass = LoadedPass();
    if (pass) pass->EndPassTest();
    return pass != nullptr;
}

bool CheatPanel::EndFlyPassAndNext() {
    BattlePassManager* pass = LoadedPass();
    if (pass) pass->EndPassTest2();
    return pass != nullptr;
}

bool CheatPanel::CanStepClimb() { return ShownBoard() != nullptr; }

bool CheatPanel::WinStep() {
    PopupMountainClimb* board = ShownBoard();
    if (!board) return false;
    board->WinStep();
    if (cheatConsole) cheatConsole->CloseCheatPanel();
    return true;
}

bool CheatPanel::LoseStep() {
    PopupMountainClimb* board = ShownBoard();
    if (!board) return false;
    board->LoseStep();
    if (cheatConsole) cheatConsole->CloseCheatPanel();
    return true;
}

// Ranks run from 0 to 2, and another value is refused before the board is touched.
bool CheatPanel::ReachTop(int rank) {
    PopupMountainClimb* board = ShownBoard();
    if (!board || rank < 0 || rank > 2) return false;
    board->ReachTop(rank);
    if (cheatConsole) cheatConsole->CloseCheatPanel();
    return true;
}

bool CheatPanel::OnClickJumpTest() {
    Test* test = jumpTest.Get();
    return test && test->Jump();
}

// The handle may still find a component that has been marked destroyed, so both are asked before
// the test counts as running.
bool CheatPanel::IsCrashReportTestOn() const {
    const CrashReportTest* running = crashTest.Get();
    return running && !running->IsDestroyed();
}

// The test is on while its component exists. It is added to the console's own object, so it goes
// on across scene loads; turning it off destroys the component and empties the handle, and the
// next press adds a new one.
bool CheatPanel::ToggleCrashReportTest() {
    if (!cheatConsole) return false;
    if (IsCrashReportTestOn()) {
        engine::Object::Destroy(crashTest.Get());
        crashTest = {};
    } else {
        crashTest = engine::HandleOf(cheatConsole->gameObject()->AddComponent<CrashReportTest>());
    }
    return true;
}

// ---- console ----

CheatConsole* CheatConsole::Instance() { return theConsole.Get(); }

CheatPanel* CheatConsole::Panel() const {
    engine::GameObject* p = cheatPanel.Get();
    return p ? p->GetComponent<CheatPanel>() : nullptr;
}

// A console destroyed with its panel open still gives back the popup it counted. The comparison
// keeps a console that is not the registered one from clearing the other's handle.
void CheatConsole::OnDestroy() {
    Uncount();
    if (theConsole.Get() == this) theConsole = {};
}

// At most one popup is counted, on one manager. Asking again for the same manager changes nothing,
// and a different one is counted only after the old count is returned, so OnPopupOpened and
// OnPopupClosed stay paired.
void CheatConsole::CountOn(UIManager* manager) {
    if (countedOn.Get() == manager) return;
    Uncount();
    if (!manager) return;
    manager->OnPopupOpened();
    countedOn = engine::HandleOf(manager);
}

// A manager destroyed with its scene no longer resolves, and its count went with it. The handle is
// emptied either way, so a second call closes nothing.
void CheatConsole::Uncount() {
    if (UIManager* manager = countedOn.Get()) manager->OnPopupClosed();
    countedOn = {};
}

// Opening an open panel does not count it twice. When no UIManager exists yet the panel still
// opens, and Update counts it once one appears. The gates are read at once, so the first view does
// not show stale buttons.
void CheatConsole::OpenCheatPanel() {
    engine::GameObject* p = cheatPanel.Get();
    if (!p) return;
    p->SetActive(true);
    CountOn(UIManager::HasInstance() ? UIManager::Ins() : nullptr);
    RefreshButtons();
}

// This may be called on a closed panel: the count is then already returned and nothing is closed
// twice. With isHideButton the floating button comes back to full alpha and starts fading again.
void CheatConsole::CloseCheatPanel() {
    if (engine::GameObject* p = cheatPanel.Get()) p->SetActive(false);
    Uncount();
    if (isHideButton)
        if (CheatButton* button = cheatButton.Get()) button->ShowButtonTemporarily();
}

bool CheatConsole::IsPanelOpen() const {
    const engine::GameObject* p = cheatPanel.Get();
    return p && p->ActiveSelf();
}

void CheatConsole::Update() {
    if (IsPanelOpen()) {
        // A scene switched under the open panel: its new popup service counts it.
        if (!countedOn.Get() && UIManager::HasInstance()) CountOn(UIManager::Ins());
        // Gates depend on the scene, the level and the pass, which can change under an open panel,
        // so they are read again every frame.
        RefreshButtons();
    }
    if (CheatBoosterConsole* boosters = boosterConsole.Get()) {
        // The strip shows only over a bare level: the panel or any counted popup hides it.
        const bool show = CheatBoosterConsole::LevelInPlay() && !IsPanelOpen() && UIManager::HasInstance() &&
                          !UIManager::Ins()->HasOpenPopup();
        // The comparison keeps SetActive to real changes instead of calling it every frame.
        if (boosters->gameObject()->ActiveSelf() != show) boosters->gameObject()->SetActive(show);
    }
}

void CheatConsole::RefreshButtons() {
    CheatPanel* p = Panel();
    if (!p) return;
    // Only buttons made with a gate are listed here; the rest stay enabled and leave the refusal
    // to their command.
    for (const auto& [handle, gate] : p->gated)
        if (engine::Button* b = handle.Get()) b->interactable = gate();
    if (engine::Text* label = p->crashLabel.Get())
        label->text = p->IsCrashReportTestOn() ? "Crash: on" : "Crash: off";
}

CheatConsole* CheatConsole::Create() {
    // A second call returns the console already there, so callers need not check and no second
    // canvas is built.
    if (CheatConsole* existing = theConsole.Get()) return existing;
    engine::Canvas* canvas = UiFactory::CreateCanvas("CheatCanvas", 1000);
    engine::GameObject* root = canvas->gameObject();
    // The root carries the console and everything built below, so the whole overlay survives a
    // scene load.
    engine::Engine::Current().DontDestroyOnLoad(root);
    auto* console = root->AddComponent<CheatConsole>();
    theConsole = engine::HandleOf(console);
    auto* canvasRect = root->GetComponent<engine::RectTransform>();

    // ---- the frame-rate label: top centre, where the strip above every screen's counters and
    // level label is free ----
    engine::Text* fps = UiFactory::CreateText(root, "", 24, engine::Color::White(), {300, 32});
    fps->gameObject()->name = "CheatFps";
    fps->outlineWidth = 2.5f;
    fps->outlineColor = engine::UiColors::TextEdge;
    fps->raycastTarget = false;
    fps->rectTransform()->Place(Anchor::Top, {0, -4}, {300, 32});
    console->fpsDisplay = engine::HandleOf(fps->gameObject()->AddComponent<FPSDisplay>());

    // ---- the booster cheats, over a level in play: between the spare holes and the board ----
    {
        const Vector2 size{170, 60};
        // Three buttons of 170 with two gaps of 14 make 538. Their centres lie at -184, 0 and 184,
        // so the outer faces end at the strip's edges, 269 from its middle.
        engine::RectTransform* strip = UiFactory::CreateRect(root, "CheatBoosters", {3 * size.x + 2 * 14, size.y});
        strip->Place(Anchor::Top, {0, -625}, {3 * size.x + 2 * 14, size.y});
        auto* boosters = strip->gameObject()->AddComponent<CheatBoosterConsole>();
        const struct {
            const char* label;
            const char* name;
            bool (CheatBoosterConsole::*use)();
        } uses[] = {
            {"+Hole", "CheatExtraHole", &CheatBoosterConsole::ExtraHole},
            {"Hammer", "CheatBreakGlass", &CheatBoosterConsole::BreakGlass},
            {"2 boxes", "CheatDualBoxes", &CheatBoosterConsole::DualBoxes},
        };
        float x = -(size.x + 14);
        for (const auto& use : uses) {
            engine::Button* b = UiFactory::CreateButton(strip->gameObject(), use.label, engine::ButtonLook::Blue, size);
            b->gameObject()->name = use.name;
            b->rectTransform()->Place(Anchor::Center, {x, 0}, size);
            // The listener outlives this function's `uses` table, so it copies the member pointer
            // out of the row and reaches the console component by handle.
            b->onClick.AddListener([h = engine::HandleOf(boosters), use = use.use] {
                if (CheatBoosterConsole* c = h.Get()) (c->*use)();
            });
            x += size.x + 14;
        }
        console->boosterConsole = engine::HandleOf(boosters);
        // It starts hidden; the console's Update turns it on over a level, which works because the
        // console sits on the root and not on the strip.
        strip->gameObject()->SetActive(false);
    }

    // ---- the panel: a dimmed screen with the cheats on a card ----
    engine::RectTransform* panelRoot = UiFactory::CreateRect(root, "CheatPanel");
    panelRoot->Stretch();
    engine::GameObject* pr = panelRoot->gameObject();
    auto* panel = pr->AddComponent<CheatPanel>();
    panel->cheatConsole = console;
    console->cheatPanel = engine::HandleOf(pr);
    engine::Image* dim = UiFactory::CreateImage(pr, "CheatDim", engine::Color{0.05f, 0.04f, 0.16f, 0.6f});
    dim->rectTransform()->Stretch({-2000, -2000}, {2000, 2000});

    // The card stands above the banner's room at the bottom.
    const Vector2 card{980, 1500};
    engine::Image* face = UiFactory::CreatePanel(pr, card);
    face->rectTransform()->Place(Anchor::Top, {0, -40}, card);
    engine::GameObject* p = face->gameObject();
    engine::Text* title = UiFactory::CreateHeader(p, "Cheats", 130);
    engine::Button* close = UiFactory::CreateHeaderClose(p, title, 130);
    close->gameObject()->name = "CheatClose";
    close->onClick.AddListener([] {
        if (CheatConsole* c = CheatConsole::Instance()) c->CloseCheatPanel();
    });

    constexpr float kInner = 900;  // the card's width inside its margins
    // y is a cursor shared by the captions and rows below, each of which places itself and then
    // moves it down. It starts at 750 - 222 = 528; six typed rows of 104 bring it to -96, and the
    // last button row lands at -652. Its lower edge, -698, leaves 52 above the card's bottom at
    // -750, so a further row needs a taller card or tighter steps.
    float y = card.y / 2 - 222;    // the next row's centre, from the card's centre
    const auto caption = [&](const char* text) {
        engine::Text* t = UiFactory::CreateText(p, text, 34, engine::UiColors::MutedInk, {kInner, 44});
        t->align = engine::TextAlign::Left;
        t->rectTransform()->Place(Anchor::Center, {0, y}, {kInner, 44});
        y -= 62;
    };

    using Typed = bool (CheatPanel::*)(std::string_view);
    // Each row ties a caption and an object name to the command that reads the field and to the
    // panel member that keeps it, so a new typed cheat is one more row plus its height.
    const struct {
        const char* label;
        const char* field;
        Typed command;
        engine::Handle<engine::TextField> CheatPanel::*slot;
    } typed[] = {
        {"Load level", "CheatLevel", &CheatPanel::OnClickLoadLevel, &CheatPanel::levelInputField},
        {"Add coins", "CheatCoins", &CheatPanel::OnClickAddCoin, &CheatPanel::coinInputField},
        {"Add extra holes", "CheatBooster1", &CheatPanel::OnClickBooster1, &CheatPanel::booster1InputField},
        {"Add hammers", "CheatBooster2", &CheatPanel::OnClickBooster2, &CheatPanel::booster2InputField},
        {"Add double boxes", "CheatBooster3", &CheatPanel::OnClickBooster3, &CheatPanel::booster3InputField},
        {"Add screws", "CheatScrews", &CheatPanel::OnClickscrew, &CheatPanel::screwInputField},
    };
    for (const auto& row : typed) {
        // The field spans -450 to -50 and the button -20 to 450, so together they fill the 900
        // inner width with a gap of 30.
        const Vector2 fieldSize{400, 88}, goSize{470, 88};
        engine::TextField* field = UiFactory::CreateTextField(p, "number", fieldSize);
        field->gameObject()->name = row.field;
        // Eight characters hold at most 99999999, which fits an int; the commands still apply
        // their own limits.
        field->characterLimit = 8;
        field->rectTransform()->Place(Anchor::Center, {-(kInner - fieldSize.x) / 2, y}, fieldSize);
        engine::Button* go = UiFactory::CreateButton(p, row.label, engine::ButtonLook::Green, goSize);
        go->gameObject()->name = std::string(row.field) + "Button";
        go->rectTransform()->Place(Anchor::Center, {(kInner - goSize.x) / 2, y}, goSize);
        // The text is read at the moment of the press, and the field is held by handle because the
        // listener belongs to another object.
        go->onClick.AddListener([f = engine::HandleOf(field), command = row.command] {
            CheatConsole* c = CheatConsole::Instance();
            CheatPanel* cp = c ? c->Panel() : nullptr;
            if (cp && f) (cp->*command)(f->GetText());
        });
        panel->*row.slot = engine::HandleOf(field);
        y -= 104;
    }

    // The gate is a plain function pointer since it needs no panel: the Can checks are static and
    // look at the scene.
    struct Action {
        const char* label;
        const char* name;
        std::function<bool(CheatPanel&)> run;
        bool (*gate)() = nullptr;  // where the command can act; always when none
    };
    std::vector<engine::GameObject*> madeButtons;
    const auto buttonRow = [&](std::initializer_list<Action> row) {
        const int n = static_cast<int>(row.size());
        constexpr float kGap = 16;
        // The buttons share the width left after the gaps. Four of them get (900 - 48) / 4 = 213
        // each, with the first centre at -450 + 106.5 = -343.5; five get 167.2.
        const float w = (kInner - kGap * static_cast<float>(n - 1)) / static_cast<float>(n);
        float x = -kInner / 2 + w / 2;
        for (const Action& a : row) {
            engine::Button* b = UiFactory::CreateButton(p, a.label, engine::ButtonLook::Blue, {w, 92});
            b->gameObject()->name = a.name;
            b->rectTransform()->Place(Anchor::Center, {x, y}, {w, 92});
            b->onClick.AddListener([run = a.run] {
                CheatConsole* c = CheatConsole::Instance();
                if (CheatPanel* cp = c ? c->Panel() : nullptr) run(*cp);
                // The console is looked up again because the command may have closed the panel or
                // changed what exists. If the panel is still open, its gates and the crash label
                // are refreshed at once.
                if (CheatConsole* still = CheatConsole::Instance(); still && still->IsPanelOpen()) still->RefreshButtons();
            });
            if (a.gate) panel->gated.emplace_back(engine::HandleOf(b), a.gate);
            // The buttons are kept in the order they are made; the code after the last row finds
            // two of them by position.
            madeButtons.push_back(b->gameObject());
            x += w + kGap;
        }
        y -= 108;
    };
    // The step after a typed row is 104; taking 16 back puts the first caption 88 below the last
    // typed row.
    y += 16;
    caption("Play");
    buttonRow({{"Win level", "CheatWin", [](CheatPanel& c) { return c.OnClickWin(); }, &CheatPanel::CanWin},
               {"Win daily", "CheatWinDaily", [](CheatPanel& c) { return c.OnClickWinChallenge(); }, &CheatPanel::CanWinChallenge},
               {"Clear daily", "CheatClearDaily", [](CheatPanel& c) { return c.OnClickClearChallengeData(); }}});
    caption("Battle pass");
    buttonRow({{"+10 points", "CheatPassPoints", [](CheatPanel& c) { return c.Add10PointFlyPass(); }, &CheatPanel::CanUsePass},
               {"Finish all", "CheatPassFinish", [](CheatPanel& c) { return c.FinishFlyPass(); }, &CheatPanel::CanUsePass},
               {"End, wait", "CheatPassEndWait", [](CheatPanel& c) { return c.EndFlyPassAndWaiting(); }, &CheatPanel::CanUsePass},
               {"End, next", "CheatPassEndNext", [](CheatPanel& c) { return c.EndFlyPassAndNext(); }, &CheatPanel::CanUsePass}});
    caption("Climb board steps");
    buttonRow({{"Win", "CheatClimbWin", [](CheatPanel& c) { return c.WinStep(); }, &CheatPanel::CanStepClimb},
               {"Lose", "CheatClimbLose", [](CheatPanel& c) { return c.LoseStep(); }, &CheatPanel::CanStepClimb},
               {"Top 1", "CheatTop1", [](CheatPanel& c) { return c.ReachTop1(); }, &CheatPanel::CanStepClimb},
               {"Top 2", "CheatTop2", [](CheatPanel& c) { return c.ReachTop2(); }, &CheatPanel::CanStepClimb},
               {"Top 3", "CheatTop3", [](CheatPanel& c) { return c.ReachTop3(); }, &CheatPanel::CanStepClimb}});
    caption("Tools");
    buttonRow({{"Music", "CheatMusic", [](CheatPanel& c) { return c.OnClickOnOffMusic(); }},
               {"UI on/off", "CheatHideUI", [](CheatPanel& c) { return c.OnClickShowAndHideUI(); }},
               {"Crash: off", "CheatCrashTest", [](CheatPanel& c) { return c.ToggleCrashReportTest(); }},
               {"Jump", "CheatJump", [](CheatPanel& c) { return c.OnClickJumpTest(); }}});

    // The crash button must stay second to last and the jump button last in the Tools row. Adding
    // or moving a button there would hand the crash label or the star to the wrong one.
    if (engine::GameObject* crash = madeButtons[madeButtons.size() - 2])
        panel->crashLabel = engine::HandleOf(crash->GetComponentInChildren<engine::Text>());
    // The jump test's piece sits on the jump button's corner and hops a little above the row.
    if (engine::GameObject* jumpButton = madeButtons.back()) {
        const Vector2 size = jumpButton->GetComponent<engine::RectTransform>()->Size();
        // The label gives the star the right end of the face.
        if (engine::Text* text = jumpButton->GetComponentInChildren<engine::Text>())
            text->rectTransform()->Stretch({size.y * 0.25f, size.y * 0.09f}, {-size.y * 0.25f - 52, 0});
        engine::Image* star = UiFactory::CreateSprite(jumpButton, "star", {48, 48});
        star->gameObject()->name = "CheatJumpStar";
        star->raycastTarget = false;
        // On a face 213 wide the star's centre is at 62.5, so it covers 38.5 to 86.5. The label
        // ends at 31.5, after insets of 23 and 52, and stays clear of it.
        const Vector2 at{size.x / 2 - 44, 4};
        star->rectTransform()->Place(Anchor::Center, at, {48, 48});
        engine::RectTransform* mark = UiFactory::CreateRect(jumpButton, "CheatJumpTo", {10, 10});
        // The hop's target is a separate rect 90 above the star's rest point, under the same
        // parent, so both use the same coordinates.
        mark->Place(Anchor::Center, {at.x, at.y + 90}, {10, 10});
        auto* test = star->gameObject()->AddComponent<Test>();
        test->destination = engine::HandleOf(mark);
        test->power = 160;
        panel->jumpTest = engine::HandleOf(test);
    }
    // The panel is hidden only after it is fully built; OpenCheatPanel shows it and reads the
    // gates for the first time.
    pr->SetActive(false);

    // ---- the floating button ----
    const Vector2 buttonSize{124, 124};
    engine::GameObject* bo = UiFactory::CreateRect(root, "CheatButton", buttonSize)->gameObject();
    engine::Image* disc = bo->AddComponent<engine::Image>();
    disc->shape = engine::ImageShape::Ellipse;
    disc->SetGradient(engine::Palette::Lighter(engine::Palette::Header, 0.1f), engine::Palette::Darker(engine::Palette::Header, 0.1f));
    disc->outlineWidth = 6;
    disc->outlineColor = engine::Color::White();
    disc->SetShadow(engine::Shadow{{0, 6}, 16, 0, engine::Palette::Shadow});
    auto* group = bo->AddComponent<engine::CanvasGroup>();
    auto* button = bo->AddComponent<CheatButton>();
    // The button needs the canvas rect to turn pointer positions into its own coordinates and to
    // find the edges; without it, dragging and snapping do nothing.
    button->canvasRect = engine::HandleOf(canvasRect);
    button->canvasGroup = engine::HandleOf(group);
    button->cheatConsole = console;
    button->onClick.AddListener([] {
        if (CheatConsole* c = CheatConsole::Instance()) c->OpenCheatPanel();
    });
    engine::Text* label = UiFactory::CreateTitle(bo, "Cheats", 30, buttonSize);
    // The label ignores the pointer, so a press on the word reaches the disc that carries the
    // button.
    label->raycastTarget = false;
    label->autoFit = true;
    label->rectTransform()->Stretch({10, 0}, {-10, 0});
    // Snapped into the left edge below the home's column of entries.
    button->rectTransform()->Place(Anchor::Center, CheatButton::FindSnapPosition({-600, -380}, buttonSize, {1080, 1920}),
                                   buttonSize);
    console->cheatButton = engine::HandleOf(button);
    // The open panel covers the button.
    pr->transform().SetAsLastSibling();
    return console;
}

}  // namespace glasspin
