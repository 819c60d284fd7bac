/*
 * Builds the loading scene and takes the game from there to its first real scene. BuildLoadScene
 * makes the kept services and the loader, whose Start runs StartUp: it loads the record,
 * initializes services one after another and ends in LoadFirstScene. The fetched start time comes
 * through a callback beside that sequence, so TakeStartupTime must work both before and after the
 * record is loaded. Outside makers have to be registered before BuildLoadScene runs, since it goes
 * through their list once.
 */
#include "game/core/game_loader.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/services/app_open_ad_manager.hpp"
#include "game/core/time_fetcher.hpp"
#include "game/core/vibration_manager.hpp"

namespace glasspin {
namespace {

// The name is the key that RegisterPersistentService matches on. An empty `make` may be stored;
// BuildLoadScene skips it.
struct PersistentServiceMaker {
    std::string name;
    std::function<void()> make;
};

// In registration order, so the services come up in the order the subsystems asked for.
std::vector<PersistentServiceMaker>& PersistentServiceMakers() {
    // Created on first use, so a registration made during static initialization already finds a
    // constructed list.
    static std::vector<PersistentServiceMaker> makers;
    return makers;
}

}  // namespace

void RegisterPersistentService(std::string name, std::function<void()> make) {
    auto& makers = PersistentServiceMakers();
    for (auto& maker : makers) {
        // A replaced maker keeps its place: registering A, B and then A again still runs A before
        // B.
        if (maker.name == name) {
            maker.make = std::move(make);
            return;
        }
    }
    makers.push_back({std::move(name), std::move(make)});
}

void GameLoader::Start() { StartRoutine(StartUp(this)); }

// Progress 0 gives 0.6, 0.45 gives 0.8 and 0.9 gives 1.0; the cap holds anything above that at a
// full bar.
float GameLoader::BarValue(float loadProgress) {
    // Full once the load waits to be shown at 0.9.
    return std::min(1.0f, 0.6f + 0.4f * loadProgress / 0.9f);
}

void GameLoader::TakeStartupTime(engine::DateTime start) {
    if (!GameManager::HasInstance()) return;
    GameManager& game = *GameManager::Ins();
    // Measured against the old start before the new one is set. If the run began at 10:00 by the
    // old clock and the answer says 10:05, the shift is five minutes and the saved opening moves
    // on by the same five; a clock that ran ahead gives a negative shift.
    const engine::TimeSpan shift = start - game.startupTime;
    game.SetStartupTime(start);
    // An answer that comes after the record was loaded moves this run's opening onto the
    // trusted clock too, so the next start measures the time away from the right moment.
    if (!DataManager::HasInstance() || !DataManager::Ins()->IsLoaded()) return;
    GameData& data = DataManager::Ins()->gameData;
    // Changes the record in memory only; it reaches the store with the next save.
    data.LastAppOpenTime(data.LastAppOpenTime() + shift);
}

void GameLoader::SetProgress(float value) {
    progress = value;
    // The value is kept even without a bar image, so Progress() works either way.
    if (fillImage) fillImage->fillAmount = value;
}

engine::Routine GameLoader::StartUp(GameLoader* self) {
    // The bar runs to 0.6, which is what BarValue returns for a load progress of 0, so it does not
    // jump when the scene load takes over.
    engine::Tween::To([self] { return self->progress; }, [self](float v) { self->SetProgress(v); }, 0.6f, 1.0f)
        .SetTarget(self);
    if (self->timeFetcher) {
        // The callback holds a handle, not a raw pointer, because the answer may come after the
        // fetcher is gone.
        engine::Handle<TimeFetcher> fetcher = engine::HandleOf(self->timeFetcher);
        self->timeFetcher->FetchTimeFromServer(1.0, [fetcher](engine::DateTime start) {
            TakeStartupTime(start);
            // Its one fetch is over; it stayed only to hear the answer.
            if (fetcher) engine::Object::Destroy(fetcher->gameObject());
        });
    }
    // Gives the fetched time a chance to arrive before the record is loaded; a later answer is
    // handled by the shift in TakeStartupTime.
    co_await engine::Seconds(1.5);

    // The record comes first among these steps. The two waits after each step push the next one
    // into a later frame, which lets the bar and the screen be drawn in between.
    DataManager::Ins()->LoadData();
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();

    AudioManager::Ins()->Initialize();
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();

    // Music is asked for only after the audio manager was initialized in an earlier frame.
    AudioManager::Ins()->PlayMusic(MusicId::Home);
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();

    VibrationManager::Ins()->Initialize();
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();

    LifeManager::Ins()->Initialize();
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();

    AdsManager::Ins()->Initialize();
    AnalyticsManager::Ins()->Initialize();
    co_await engine::Seconds(1.0);
    co_await engine::EndOfFrame();

    self->LoadFirstScene();
}

// The wait has no time limit: while no ad becomes available, the routine goes on checking once per
// frame.
engine::Routine GameLoader::ShowAppOpenAdRoutine() {
    // Asked through HasInstance each frame: the wait never makes the manager itself.
    while (!AppOpenAdManager::HasInstance() || !AppOpenAdManager::Ins()->IsAppOpenAdAvailable())
        co_await engine::NextFrame();
    AppOpenAdManager::Ins()->ShowAppOpenAd();
}

void GameLoader::LoadFirstScene() {
    const int levelIndex = DataManager::Ins()->gameData.levelIndex;
    // With the default backHomeEnableLevel of 10, level index 9 opens the Game scene and 10 opens
    // Home.
    const SceneId first = GameManager::Ins()->Config().CanBackHome(levelIndex) ? SceneId::Home : SceneId::Game;
    firstScene = std::string(SceneName(first));
    // Set before the load is requested, so IsDone() says that the scene is chosen, not that it is
    // on screen.
    done = true;
    // Without the scene the bar is filled and the loading screen stays. The first-opening flag is
    // left as it was, since only the load's callback clears it.
    if (!engine::Engine::Current().HasScene(firstScene)) {
        SetProgress(1.0f);
        engine::Log::Info("Start-up finished; the " + firstScene + " scene is not part of this build yet");
        return;
    }
    // The load can outlast this loader, so the progress callback checks a handle. The last
    // callback captures nothing and goes through DataManager instead.
    engine::Handle<GameLoader> self = engine::HandleOf(this);
    SceneLoader::Ins()->LoadScene(
        first, SceneLoader::Mode::Before,
        [self](float loadProgress) {
            if (self) self->SetProgress(BarValue(loadProgress));
        },
        [] {
            GameData& data = DataManager::Ins()->gameData;
            // Later starts leave here, so only the first opening costs a save.
            if (!data.isFirstAppOpen) return;
            data.isFirstAppOpen = false;
            DataManager::Ins()->SaveData();
        });
}

void BuildLoadScene() {
    // One object per service, kept for the whole run; the later scenes find them through Ins().
    MakeKeptService<GameManager>("GameManager");
    MakeKeptService<DataManager>("DataManager");
    MakeKeptService<AudioManager>("AudioManager");
    MakeKeptService<VibrationManager>("VibrationManager");
    MakeKeptService<LifeManager>("LifeManager");
    MakeKeptService<AdsManager>("AdsManager");
    MakeKeptService<AppOpenAdManager>("AppOpenAdManager");
    MakeKeptService<AnalyticsManager>("AnalyticsManager");
    SceneLoader* sceneLoader = MakeKeptService<SceneLoader>("SceneLoader");
    // The transition is created on the scene loader's own kept object, so it is there for every
    // switch.
    sceneLoader->transition = SceneTransition::Create(sceneLoader->gameObject());
    // Run after the shell's own services exist, so a maker can already reach them through Ins().
    for (const auto& maker : PersistentServiceMakers())
        if (maker.make) maker.make();

    engine::GameObject* loaderObject = engine::GameObject::Create("GameLoader");
    auto* loader = loaderObject->AddComponent<GameLoader>();
    // Kept across the first switch: a slow answer that comes after start-up has moved on still
    // sets the clock. It removes itself once answered.
    engine::GameObject* fetcherObject = engine::GameObject::Create("TimeFetcher");
    engine::Engine::Current().DontDestroyOnLoad(fetcherObject);
    // StartUp looks at this pointer once, at its beginning, so it has to be set before the
    // loader's Start runs.
    loader->timeFetcher = fetcherObject->AddComponent<TimeFetcher>();

    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("LoadCanvas");
    engine::GameObject* root = canvas->gameObject();
    engine::Image* logo = engine::UiFactory::CreateSprite(root, "booster_extra_hole", {260, 260});
    logo->rectTransform()->Place(engine::Anchor::Center, {0, 330}, {260, 260});
    engine::Text* title = engine::UiFactory::CreateTitle(root, "Glasspin", 150, {900, 200});
    title->rectTransform()->Place(engine::Anchor::Center, {0, 90}, {900, 200});
    engine::Text* loading = engine::UiFactory::CreateText(root, "Loading...", 48, engine::Color::White(), {600, 80});
    loading->rectTransform()->Place(engine::Anchor::Bottom, {0, 330}, {600, 80});
    // Starts empty to match the loader's initial progress of 0; SetProgress moves the bar through
    // this image.
    loader->fillImage = engine::UiFactory::CreateProgressBar(root, 0.0f, engine::Color::Hex(0x3CC46A),
                                                             engine::Color::Hex(0x2FA457), {720, 56});
    // The bar's track is the fill's parent.
    loader->fillImage->gameObject()->Parent()->GetComponent<engine::RectTransform>()->Place(
        engine::Anchor::Bottom, {0, 240}, {720, 56});
}

}  // namespace glasspin
