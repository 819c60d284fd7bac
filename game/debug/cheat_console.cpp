#include "game/debug/cheat_console.hpp"

#include <charconv>
#include <cmath>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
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
#include "game/home/mountain_climb.hpp"
#include "game/screw/form_game.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
using engine::UiFactory;
using engine::Vector2;

engine::Handle<CheatConsole> theConsole;

SceneId CurrentScene() { return SceneLoader::HasInstance() ? SceneLoader::Ins()->CurrentSceneId() : SceneId::None; }

std::optional<int> Amount(std::string_view text) {
    const std::optional<int> n = CheatPanel::ParseNumber(text);
    if (!n || std::abs(static_cast<long long>(*n)) > CheatPanel::kMaxAmount) return std::nullopt;
    return n;
}

PopupMountainClimb* ShownBoard() {
    if (CurrentScene() != SceneId::Home) return nullptr;
    auto* c = engine::Engine::Current().FindObjectOfType<MountainClimbController>();
    PopupMountainClimb* board = c ? c->popupMountainClimb.Get() : nullptr;
    return board && board->IsOpen() ? board : nullptr;
}

}  // namespace

// ---- commands ----

std::optional<int> CheatPanel::ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool CheatPanel::OnClickLoadLevel(std::string_view text) {
    const std::optional<int> level = ParseNumber(text);
    if (!level || *level < 1 || *level > kMaxLevel) return false;
    DataManager* data = DataManager::Ins();
    data->gameData.levelIndex = *level - 1;
    data->playingLevelindex = -1;
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    return true;
}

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

bool CheatPanel::OnClickShowAndHideUI() {
    if (!UIManager::HasInstance()) return false;
    engine::GameObject* form = UIManager::Ins()->FormObject();
    if (!form) return false;
    engine::CanvasGroup* group = form->GetOrAddComponent<engine::CanvasGroup>();
    group->alpha = std::abs(group->alpha) < 0.01f ? 1.0f : 0.0f;
    return true;
}

bool CheatPanel::OnClickWin() {
    if (CurrentScene() != SceneId::Game || !FormGame::HasInstance()) return false;
    FormGame::Ins()->Open_PopupWin(0);
    if (console) console->CloseCheatPanel();
    return true;
}

bool CheatPanel::OnClickClearChallengeData() {
    GameData& d = DataManager::Ins()->gameData;
    d.isFirstTimeOpenDC = true;
    d.isDCFreeAvailable = true;
    d.dcRewardCollectedIndex = -1;
    d.dcCompletedDays = {};
    return true;
}

bool CheatPanel::WinStep() {
    PopupMountainClimb* board = ShownBoard();
    if (!board) return false;
    board->WinStep();
    if (console) console->CloseCheatPanel();
    return true;
}

bool CheatPanel::LoseStep() {
    PopupMountainClimb* board = ShownBoard();
    if (!board) return false;
    board->LoseStep();
    if (console) console->CloseCheatPanel();
    return true;
}

bool CheatPanel::ReachTop(int rank) {
    PopupMountainClimb* board = ShownBoard();
    if (!board || rank < 0 || rank > 2) return false;
    board->ReachTop(rank);
    if (console) console->CloseCheatPanel();
    return true;
}

// ---- console ----

Vector2 CheatConsole::FindSnapPosition(Vector2 at, Vector2 button, Vector2 canvas) {
    const float lx = (canvas.x - button.x) / 2 - 10;
    const float ly = (canvas.y - button.y) / 2 - 10;
    const float ex = at.x < 0 ? -lx : lx;
    const float ey = at.y < 0 ? -ly : ly;
    if (std::abs(ex - at.x) <= std::abs(ey - at.y)) return {ex, std::abs(at.y) > ly ? ey : at.y};
    return {std::abs(at.x) > lx ? ex : at.x, ey};
}

CheatConsole* CheatConsole::Instance() { return theConsole.Get(); }

void CheatConsole::Awake() { panel.console = this; }

void CheatConsole::OnDestroy() {
    if (theConsole.Get() == this) theConsole = {};
}

void CheatConsole::OpenCheatPanel() {
    if (engine::GameObject* p = cheatPanel.Get()) p->SetActive(true);
}

void CheatConsole::CloseCheatPanel() {
    if (engine::GameObject* p = cheatPanel.Get()) p->SetActive(false);
}

bool CheatConsole::IsPanelOpen() const {
    const engine::GameObject* p = cheatPanel.Get();
    return p && p->ActiveSelf();
}

CheatConsole* CheatConsole::Create() {
    if (CheatConsole* existing = theConsole.Get()) return existing;
    engine::Canvas* canvas = UiFactory::CreateCanvas("CheatCanvas", 1000);
    engine::GameObject* root = canvas->gameObject();
    engine::Engine::Current().DontDestroyOnLoad(root);
    auto* console = root->AddComponent<CheatConsole>();
    theConsole = engine::HandleOf(console);

    const Vector2 buttonSize{110, 110};
    engine::Button* open = UiFactory::CreateButton(root, "Cheat", engine::ButtonLook::Blue, buttonSize);
    open->gameObject()->name = "CheatButton";
    // Snapped into the left edge, clear of the counters at the top.
    open->rectTransform()->Place(Anchor::Center, FindSnapPosition({-600, 300}, buttonSize, {1080, 1920}), buttonSize);
    open->onClick.AddListener([] {
        if (CheatConsole* c = CheatConsole::Instance()) c->OpenCheatPanel();
    });
    console->cheatButton = engine::HandleOf(open->gameObject());

    engine::Image* panel = UiFactory::CreatePanel(root, {960, 1500});
    panel->gameObject()->name = "CheatPanel";
    panel->rectTransform()->Place(Anchor::Center, {0, 0}, {960, 1500});
    UiFactory::CreateHeader(panel->gameObject(), "Cheats", 120);
    engine::GameObject* p = panel->gameObject();
    console->cheatPanel = engine::HandleOf(p);

    using Typed = bool (CheatPanel::*)(std::string_view);
    const struct {
        const char* label;
        const char* field;
        Typed command;
        engine::Handle<engine::TextField> CheatConsole::*slot;
    } typed[] = {
        {"Load level", "CheatLevel", &CheatPanel::OnClickLoadLevel, &CheatConsole::levelInputField},
        {"Add coins", "CheatCoins", &CheatPanel::OnClickAddCoin, &CheatConsole::coinInputField},
        {"Extra holes", "CheatBooster1", &CheatPanel::OnClickBooster1, &CheatConsole::booster1InputField},
        {"Hammers", "CheatBooster2", &CheatPanel::OnClickBooster2, &CheatConsole::booster2InputField},
        {"Double boxes", "CheatBooster3", &CheatPanel::OnClickBooster3, &CheatConsole::booster3InputField},
        {"Screws", "CheatScrews", &CheatPanel::OnClickscrew, &CheatConsole::screwInputField},
    };
    float y = 480;
    for (const auto& row : typed) {
        engine::TextField* field = UiFactory::CreateTextField(p, "0", {380, 100});
        field->gameObject()->name = row.field;
        field->rectTransform()->Place(Anchor::Center, {-220, y}, {380, 100});
        engine::Button* go = UiFactory::CreateButton(p, row.label, engine::ButtonLook::Green, {400, 100});
        go->gameObject()->name = std::string(row.field) + "Button";
        go->rectTransform()->Place(Anchor::Center, {220, y}, {400, 100});
        go->onClick.AddListener([f = engine::HandleOf(field), command = row.command] {
            CheatConsole* c = CheatConsole::Instance();
            if (c && f) (c->panel.*command)(f->GetText());
        });
        console->*row.slot = engine::HandleOf(field);
        y -= 120;
    }
    const struct {
        const char* label;
        const char* name;
        std::function<bool(CheatPanel&)> run;
    } actions[] = {
        {"Music", "CheatMusic", [](CheatPanel& c) { return c.OnClickOnOffMusic(); }},
        {"Show/hide UI", "CheatHideUI", [](CheatPanel& c) { return c.OnClickShowAndHideUI(); }},
        {"Win level", "CheatWin", [](CheatPanel& c) { return c.OnClickWin(); }},
        {"Clear daily", "CheatClearDaily", [](CheatPanel& c) { return c.OnClickClearChallengeData(); }},
        {"Climb win", "CheatClimbWin", [](CheatPanel& c) { return c.WinStep(); }},
        {"Climb lose", "CheatClimbLose", [](CheatPanel& c) { return c.LoseStep(); }},
        {"Top 1", "CheatTop1", [](CheatPanel& c) { return c.ReachTop(0); }},
        {"Top 2", "CheatTop2", [](CheatPanel& c) { return c.ReachTop(1); }},
        {"Top 3", "CheatTop3", [](CheatPanel& c) { return c.ReachTop(2); }},
    };
    int i = 0;
    for (const auto& a : actions) {
        const float x = -300.0f + 300.0f * static_cast<float>(i % 3);
        const float ay = -260.0f - 120.0f * static_cast<float>(i / 3);
        engine::Button* b = UiFactory::CreateButton(p, a.label, engine::ButtonLook::Blue, {280, 100});
        b->gameObject()->name = a.name;
        b->rectTransform()->Place(Anchor::Center, {x, ay}, {280, 100});
        b->onClick.AddListener([run = a.run] {
            if (CheatConsole* c = CheatConsole::Instance()) run(c->panel);
        });
        ++i;
    }
    engine::Button* close = UiFactory::CreateButton(p, "Close", engine::ButtonLook::Green, {360, 100});
    close->gameObject()->name = "CheatClose";
    close->rectTransform()->Place(Anchor::Center, {0, -660}, {360, 100});
    close->onClick.AddListener([] {
        if (CheatConsole* c = CheatConsole::Instance()) c->CloseCheatPanel();
    });
    p->SetActive(false);
    return console;
}

}  // namespace glasspin
