// Glasspin: the window or headless shell around the engine.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "app/app_options.hpp"
#include "app/autoplay.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/app_shell.hpp"
#include "game/core/content_root.hpp"
#include "game/all_scenes.hpp"
#include "game/debug/cheat_console.hpp"
#include "game/screw/level_data.hpp"

namespace {


// A variable that is set but empty counts as unset, so the search moves on. With
// XDG_DATA_HOME=/tmp/x the result is /tmp/x/glasspin; with neither variable set, the folder is
// relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/glasspin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/glasspin";
    return "glasspin-data";
}


// Whether the content holds one level the game can play; without one every level would
// start as an empty board. Stops at the first good one, so a sound folder costs one file.
bool HasPlayableLevel(const std::filesystem::path& content) {
    const auto lists = glasspin::LoadLevelListsFile(glasspin::LevelListsPath(content).string());
    if (!lists) return false;
    for (const auto* list : {&lists->main, &lists->normal, &lists->hard})
        for (const std::string& name : *list)
            if (glasspin::LoadLevel(content, name)) return true;
    return false;
}

// Ctrl+C or SIGTERM in a headless run: finish the frame, then quit as the window would.
volatile std::sig_atomic_t gStopRequested = 0;
// A signal handler may do very little, so it only sets the flag; the headless loop reads it
// between frames.
void RequestStop(int) { gStopRequested = 1; }

void DrawFrame(engine::Renderer& r) {
    glasspin::DrawBackground(r);
    engine::WorldRenderer::DrawAll(r);
}

// Whether the run has done what it was asked to and should quit now (the --levels count).
using DoneTest = std::function<bool()>;

int RunHeadless(engine::Engine& e, const glasspin::AppOptions& o, const DoneTest& done) {
    if (SDL_Init(0) != 0) {
        engine::Log::Error(std::string("SDL failed to start: ") + SDL_GetError());
        return 1;
    }
    auto renderer = engine::HeadlessRenderer::Create(o.width, o.height);
    if (!renderer) return 1;
    glasspin::UsePortraitPlayfield(*renderer);
    engine::HeadlessDriver driver(e);
    int frames = o.frames;
    // Held within an int: a very long run is a run that the levels count or a signal ends.
    if (o.seconds > 0)
        frames = static_cast<int>(std::min(o.seconds / driver.StepSize() + 0.5, double(std::numeric_limits<int>::max())));
    bool drawNow = false;
    int hook = e.AddPhaseHook(engine::Phase::Render, [&] {
        if (drawNow) DrawFrame(*renderer);
    });
    engine::Ui::SetRenderer(renderer.get());
    engine::AdOverlay::Instance().SetRenderer(renderer.get());
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    for (int i = 0; i < frames && !gStopRequested && !done(); ++i) {
        drawNow = !o.screenshot.empty() && i == frames - 1;
        engine::Ui::SetDrawingEnabled(drawNow);
        engine::AdOverlay::Instance().SetDrawingEnabled(drawNow);
        driver.Step(driver.StepSize());
    }
    e.SendApplicationQuit();
    e.RemovePhaseHook(hook);
    int rc = 0;
    if (!o.screenshot.empty()) {
        if (frames <= 0) DrawFrame(*renderer);
        rc = renderer->SavePng(o.screenshot) ? 0 : 1;
        if (rc == 0) engine::Log::Info("Screenshot written to " + o.screenshot);
    }
    engine::AdOverlay::Instance().SetRenderer(nullptr);
    engine::Ui::SetRenderer(nullptr);
    renderer.reset();
    SDL_Quit();
    return rc;
}

int RunWindow(engine::Engine& e, const glasspin::AppOptions& o, const DoneTest& done) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("SDL failed to start: ") + SDL_GetError());
        return 1;
    }
    auto renderer = engine::WindowRenderer::Open("Glasspin", o.width, o.height);
    if (!renderer) {
        engine::Log::Error("No window could be opened; try --headless");
        engine::AudioDevice::Instance().FinishOpening();
        SDL_Quit();
        return 1;
    }
    glasspin::UsePortraitPlayfield(*renderer);
    const auto followPlayfield = [&] {
        const engine::Rect& field = renderer->Playfield();
        engine::Input::SetScreenOrigin({field.x, field.y});
    };
    followPlayfield();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    e.realClock = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    int hook = e.AddPhaseHook(engine::Phase::Render, [&] { DrawFrame(*renderer); });
    engine::Input::Attach(e);
    engine::Ui::SetRenderer(renderer.get());
    engine::AdOverlay::Instance().SetRenderer(renderer.get());

    auto last = Clock::now();
    bool running = true;
    bool paused = false;
    bool firstShown = false;
    std::int64_t framesLeft = o.frames > 0 ? o.frames : -1;
    while (running && framesLeft != 0 && !done()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            engine::Input::FeedSdlEvent(ev);
            if (ev.type == SDL_QUIT) running = false;
            if (ev.type == SDL_WINDOWEVENT) {
                const auto w = ev.window.event;
                if (w == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    renderer->SyncSize();
                    followPlayfield();
                }
                // Losing focus or being minimised is a phone's app going to the background.
                const bool away = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED;
                const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED;
                if ((away && !paused) || (back && paused)) {
                    paused = away;
                    e.SendApplicationPause(paused);
                }
            }
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        e.Frame(dt);
        if (framesLeft > 0 && --framesLeft == 0 && !o.screenshot.empty()) renderer->SavePng(o.screenshot);
        renderer->Present();
        // The start-up bench times the launch to this line.
        if (!firstShown) {
            firstShown = true;
            engine::Log::Info("First frame shown");
        }
        // Pace to the target frame rate; the present may already wait for vsync.
        if (e.targetFrameRate() > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / e.targetFrameRate()));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    e.SendApplicationQuit();
    e.RemovePhaseHook(hook);
    engine::AdOverlay::Instance().SetRenderer(nullptr);
    engine::Ui::SetRenderer(nullptr);
    renderer.reset();
    // SDL's audio may still be handed back by the device's opening thread.
    engine::AudioDevice::Instance().FinishOpening();
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    glasspin::AppOptions o;
    CLI::App cli{"Glasspin: tap the screws off the glass plates into their colour boxes."};
    cli.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed time step");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many simulated seconds (headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG to this file");
    cli.add_option("--data-dir", o.dataDir, "Folder of the save database and logs");
    cli.add_option("--content-dir", o.contentDir,
                   std::string("Folder of the packaged content (default: ") + glasspin::kContentEnvVar +
                       ", else the installed or the build's content)");
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    CLI::Option* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let a bot play the screw levels");
    cli.add_flag("--autoplay-lose", o.autoplayLose,
                 "Let the bot lose every level on purpose (filling the spare holes, else running out of time)");
    cli.add_flag("--autoplay-boosters", o.autoplayBoosters,
                 "With --autoplay: the bot also uses the boosters it holds where they help")
        ->needs(autoplay);
    cli.add_flag("--autoplay-daily", o.autoplayDaily,
                 "Like --autoplay, and the bot also plays today's daily challenge from the calendar");
    cli.add_option("--levels", o.levels, "With an autoplay: quit once this many screw levels have ended")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--cheats", o.cheats, "Show the testers' cheat console");
    cli.add_option("--time-url", o.timeUrl, "Web page whose date header gives the start time");
    cli.add_option("--ads", o.ads, "Simulated ads: on, off or nofill")
        ->check(CLI::IsMember({"on", "off", "nofill"}));
    std::string size;
    cli.add_option("--size", size, "Window (or headless frame) size in pixels, WxH (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 64 &&
                           h >= 64 && w <= 8192 && h <= 8192
                       ? std::string()
                       : std::string("expected WxH, each 64 to 8192 pixels");
        });
    CLI11_PARSE(cli, argc, argv);
    // The network library loads beside the start-up, for the time request of the first frame;
    // in the window once SDL's own libraries are in, so the two loads do not queue for the loader.
    if (o.headless) engine::HttpClient::LoadLibraryEarly();
    if (!size.empty()) {
        char x = 0;
        std::sscanf(size.c_str(), "%d%c%d", &o.width, &x, &o.height);
    }

    if (o.headless && o.frames == 0 && o.seconds == 0) o.frames = 120;
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
        engine::Log::Error("Data folder " + o.dataDir + " cannot be made: " + ec.message());
        return 1;
    }
    engine::Log::OpenFile(o.dataDir);
    if (o.seed) engine::Random::Shared().Seed(*o.seed);

    const glasspin::ContentRootChoice content = glasspin::ChooseContentRoot(o.contentDir);
    std::string fault = glasspin::ContentRootFault(content.root);
    if (fault.empty() && !HasPlayableLevel(content.root))
        fault = "\"" + content.root.string() + "\" holds no screw level that can be played";
    if (!fault.empty()) {
        engine::Log::Error("No content to play (from " + content.source + "): " + fault);
        return 1;
    }

    // SDL's shared start (events, its D-Bus link, the display) is made here on the main thread, so
    // the audio device can open on a thread of its own while the window loads its GL driver.
    // When it fails, the window's own start says why.
    if (!o.headless) {
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO);
        engine::HttpClient::LoadLibraryEarly();
    }
    const glasspin::ShellSetup setup{o.dataDir, content.root, o.timeUrl, o.ads, o.headless};
    // Headless runs go at simulated speed: a check that takes real time would end after the
    // first level has started, and its events would be lost.
    if (o.headless) engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
    if (!glasspin::ConnectServices(setup)) return 1;
    engine::Log::Info("Content folder: " + content.root.string() + " (" + content.source + ")");

    int rc = 0;
    {
        engine::Engine e;
        glasspin::RegisterAllScenes(e);
        e.LoadScene("Load");
        glasspin::ApplySettings(setup);
        // Made before the first frame, so the window and the headless loop both get it.
        engine::Handle<glasspin::AutoplayBot> bot;
        if (o.autoplay || o.autoplayLose || o.autoplayDaily)
            bot = engine::HandleOf(glasspin::AutoplayBot::Create({.loseOnPurpose = o.autoplayLose,
                                                                  .useBoosters = o.autoplayBoosters,
                                                                  .playDaily = o.autoplayDaily,
                                                                  .openBonuses = true}));
        const DoneTest done = [&bot, levels = o.levels] {
            const glasspin::AutoplayBot* b = bot.Get();
            if (levels <= 0 || !b || b->LevelsWon() + b->LevelsLost() < levels) return false;
            engine::Log::Info("Autoplay: " + std::to_string(b->LevelsWon()) + " levels won and " +
                              std::to_string(b->LevelsLost()) + " lost; quitting");
            return true;
        };
        if (o.cheats) glasspin::CheatConsole::Create();
        rc = o.headless ? RunHeadless(e, o, done) : RunWindow(e, o, done);
    }
    glasspin::DisconnectServices();
    return rc;
}
