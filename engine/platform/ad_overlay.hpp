#pragma once
// What the simulated ads look like on screen: a full-screen ad with "Advertisement", a countdown
// and then a close button, and the banner strip at the bottom. The ad services open and close it;
// the game never talks to it.
//
// The overlay draws in a Phase::Render hook that is added when a renderer is set and again each
// time a full-screen ad opens, so it lands above every hook added before (the UI's included). It
// reads the pointer in a Phase::Input hook: a press and a release both inside the close button
// close the ad, a press and release elsewhere on the ad count as a click on it.
//
// The countdown runs on unscaled engine frame time, starting with the first frame after the ad
// opened, so a paused game (time scale 0) still gets its ad closed. Everything it holds belongs to
// the engine that was current when it opened; a new engine starts with no ad on screen.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Engine;
class Renderer;

struct AdOverlayCourse {
    std::string title = "Advertisement";
    // The kind of ad, drawn under the title ("Rewarded video" ...).
    std::string subtitle;
    // Unscaled seconds before the close button appears.
    double countdownSeconds = 3.0;
    // Closes on its own shortly after the countdown (headless runs); otherwise waits for a click.
    bool closeByItself = true;
    // Driven by a test script: drawn, but no countdown events, no close button, no clicks.
    bool scripted = false;
};

struct AdOverlayListener {
    std::function<void()> countdownEnded;
    // Closed by the close button or by itself; not called by Close().
    std::function<void()> closed;
    // A tap on the ad outside the close button.
    std::function<void()> clicked;
};

class AdOverlay {
public:
    // A self-closing ad waits this long after its countdown, like a player quick on the button.
    static constexpr double kAutoCloseDelaySeconds = 0.5;

    static AdOverlay& Instance();

    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Puts a full-screen ad on screen, replacing any other (the services check IsOpen first).
    // Returns its id; 0 when no engine exists.
    std::uint64_t Open(const AdOverlayCourse& course, AdOverlayListener listener);
    // Takes the ad with this id off screen without telling its listener; other ids do nothing.
    void Close(std::uint64_t id);
    bool IsOpen() const;
    std::uint64_t OpenId() const;
    // Unscaled seconds left on the countdown; 0 when none is open.
    double Remaining() const;
    bool CloseButtonShown() const;

    // The bottom banner strip: drawn whenever `visible`, under any full-screen ad. Its height is
    // given as a share of the screen width, so it keeps its size on any renderer.
    void SetBanner(bool visible, Color background, float heightPerWidth);
    bool BannerVisible() const;
    Color BannerColor() const;

    // Screen geometry in pixels: the renderer's size when one is set, else the fallback size.
    Rect ScreenRect() const;
    Rect CloseButtonRect() const;
    Rect BannerRect() const;
    void SetFallbackScreenSize(Vector2 pixels) { fallbackScreen_ = pixels; }

    // The renderer to draw into; nullptr stops drawing. Call SetRenderer(nullptr) before
    // destroying the renderer.
    void SetRenderer(Renderer* renderer);
    // Draws the banner and the open ad now, as the render hook does.
    void Draw(Renderer& renderer) const;
    // Headless runs draw only the frames they keep; the hook skips every other frame.
    void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    bool DrawingEnabled() const { return drawingEnabled_; }

    // No ad, no banner, no renderer, default screen size.
    void ResetForTests();

private:
    struct Host;
    struct OpenAd;
    enum class PressTarget { None, Close, Body };

    AdOverlay() = default;
    Host* CurrentHost();
    const OpenAd* Current() const;
    void AddRenderHook(Host& host);
    void Tick();
    void TickOpenAd();
    void SyncCapture();

    std::shared_ptr<Host> host_;
    Renderer* renderer_ = nullptr;
    Vector2 fallbackScreen_{1080, 1920};
    bool bannerVisible_ = false;
    Color bannerColor_ = Color::Black();
    float bannerHeightPerWidth_ = 0;
    std::uint64_t nextId_ = 1;
    bool drawingEnabled_ = true;
};

}  // namespace engine
