/*
 * Runs one simulated full-screen ad and a banner strip from the engine's phase hooks. Opening an
 * ad stores it in a host tied to the current engine; the input hook then advances its countdown
 * and turns presses into listener calls, and the render hook draws whatever state it finds. Input
 * capture follows whether an ad is open. The banner, renderer and fallback size sit on the
 * singleton itself, so they carry over from one engine to the next.
 */
#include "engine/platform/ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

struct AdOverlay::OpenAd {
    std::uint64_t id = 0;
    AdOverlayCourse course;
    AdOverlayListener listener;
    // Ticks up to and including this frame are skipped, so the click that opened the ad cannot
    // also land on it.
    std::int64_t openedFrame = 0;
    double elapsed = 0;
    bool countdownDone = false;
    double sinceCountdown = 0;
    // Where the button went down, kept across frames until the release is judged against it.
    PressTarget press = PressTarget::None;
};

// Lives as long as the engine's input hook does, so a new engine never sees an old ad.
struct AdOverlay::Host {
    Engine* engine = nullptr;
    // Watches a token owned by the input hook's closure; it expires when the engine drops that
    // hook.
    std::weak_ptr<void> alive;
    // 0 means no render hook is registered.
    int renderHook = 0;
    std::optional<OpenAd> ad;
};

namespace {

constexpr Color kScrim = Color{0.07f, 0.06f, 0.16f, 0.96f};
constexpr Color kCountdownTrack = Color{1, 1, 1, 0.18f};
// Tiny slack so a countdown that lands on a frame boundary is not pushed to the next frame.
constexpr double kTimeSlack = 1e-9;

}  // namespace

AdOverlay& AdOverlay::Instance() {
    static AdOverlay instance;
    return instance;
}

AdOverlay::Host* AdOverlay::CurrentHost() {
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Current();
    // The address alone is not enough, because a new engine may be allocated where the old one
    // was; the expired token tells them apart.
    if (host_ && host_->engine == &engine && !host_->alive.expired()) return host_.get();
    host_ = std::make_shared<Host>();
    host_->engine = &engine;
    auto keep = std::make_shared<int>(0);
    host_->alive = keep;
    engine.AddPhaseHook(Phase::Input, [keep] { Instance().Tick(); });
    if (renderer_) AddRenderHook(*host_);
    return host_.get();
}

const AdOverlay::OpenAd* AdOverlay::Current() const {
    // Unlike CurrentHost this never creates a host, so the const queries add no hooks.
    if (!host_ || host_->alive.expired() || !Engine::Exists() || host_->engine != &Engine::Current()) return nullptr;
    return host_->ad ? &*host_->ad : nullptr;
}

void AdOverlay::AddRenderHook(Host& host) {
    if (host.renderHook) host.engine->RemovePhaseHook(host.renderHook);
    host.renderHook = 0;
    if (!renderer_) return;
    // Captures the token weakly; a strong copy here would keep the host looking alive without its
    // input hook.
    host.renderHook = host.engine->AddPhaseHook(Phase::Render, [keep = host.alive] {
        if (keep.expired()) return;
        AdOverlay& self = Instance();
        if (self.renderer_ && self.drawingEnabled_) self.Draw(*self.renderer_);
    });
}

std::uint64_t AdOverlay::Open(const AdOverlayCourse& course, AdOverlayListener listener) {
    Host* host = CurrentHost();
    if (!host) return 0;
    OpenAd ad;
    // Ids start at 1, which leaves 0 free to mean no ad.
    ad.id = nextId_++;
    ad.course = course;
    ad.listener = std::move(listener);
    ad.openedFrame = host->engine->frameCount();
    // An ad already open is overwritten here and its listener hears nothing.
    host->ad = std::move(ad);
    // Again now, so the ad covers whatever started drawing since the renderer was set.
    AddRenderHook(*host);
    SyncCapture();
    return host->ad->id;
}

void AdOverlay::Close(std::uint64_t id) {
    // A non-null Current() also guarantees that host_ and its ad can be dereferenced.
    if (!Current() || host_->ad->id != id) return;
    host_->ad.reset();
    SyncCapture();
}

bool AdOverlay::IsOpen() const { return Current() != nullptr; }

std::uint64_t AdOverlay::OpenId() const {
    const OpenAd* ad = Current();
    return ad ? ad->id : 0;
}

double AdOverlay::Remaining() const {
    const OpenAd* ad = Current();
    if (!ad || ad->course.scripted) return 0;
    return std::max(0.0, ad->course.countdownSeconds - ad->elapsed);
}

bool AdOverlay::CloseButtonShown() const {
    const OpenAd* ad = Current();
    return ad && !ad->course.scripted && ad->countdownDone;
}

void AdOverlay::SetBanner(bool visible, Color background, float heightPerWidth) {
    bannerVisible_ = visible;
    bannerColor_ = background;
    bannerHeightPerWidth_ = std::max(0.0f, heightPerWidth);
}

bool AdOverlay::BannerVisible() const { return bannerVisible_; }
Color AdOverlay::BannerColor() const { return bannerColor_; }

Rect AdOverlay::ScreenRect() const {
    if (renderer_) return {0, 0, static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())};
    return {0, 0, fallbackScreen_.x, fallbackScreen_.y};
}

Rect AdOverlay::CloseButtonRect() const {
    const Rect screen = ScreenRect();
    // The layout is measured on a 1080-pixel-wide screen and scales by width alone. At 540 wide
    // the unit is 0.5, so the button is 60 pixels, 18 from the right edge and 30 from the top.
    const float unit = screen.width / 1080.0f;
    const float size = 120 * unit;
    return {screen.Right() - size - 36 * unit, 60 * unit, size, size};
}

Rect AdOverlay::BannerRect() const {
    const Rect screen = ScreenRect();
    const float height = screen.width * bannerHeightPerWidth_;
    return {0, screen.Bottom() - height, screen.width, height};
}

void AdOverlay::SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // A live host gets its hook replaced, or just removed for a null renderer. Without one,
    // CurrentHost adds the hook while building the host; if no engine exists yet, that happens
    // when a host is first made.
    if (host_ && !host_->alive.expired() && Engine::Exists() && host_->engine == &Engine::Current()) {
        AddRenderHook(*host_);
    } else if (renderer_) {
        CurrentHost();
    }
}

void AdOverlay::Tick() {
    TickOpenAd();
    // Kept outside TickOpenAd so that it runs after each of its early returns, including those
    // where a listener closed or replaced the ad.
    SyncCapture();
}

void AdOverlay::SyncCapture() {
    if (IsOpen()) Input::Capture(this);
    else Input::Release(this);
}

void AdOverlay::TickOpenAd() {
    Host* host = CurrentHost();
    if (!host || !host->ad) return;
    OpenAd& ad = *host->ad;
    if (ad.course.scripted || host->engine->frameCount() <= ad.openedFrame) return;
    const std::uint64_t id = ad.id;
    // Listeners may close this ad or open another; every step below checks it is still the one.
    auto stillOpen = [this, id] { return Current() && host_->ad->id == id; };

    const double dt = host->engine->unscaledDeltaTime();
    if (!ad.countdownDone) {
        ad.elapsed += dt;
        if (ad.elapsed + kTimeSlack >= ad.course.countdownSeconds) {
            ad.countdownDone = true;
            // Pinned to the full length so that Remaining() reads exactly 0 from here on.
            ad.elapsed = ad.course.countdownSeconds;
            // Called through a copy, since a listener that closes the ad destroys the stored
            // function while it is running.
            if (auto ended = ad.listener.countdownEnded) ended();
            if (!stillOpen()) return;
        }
    } else if (ad.course.closeByItself) {
        // Starts on the frame after the countdown ends. With 0.25-second frames a 3-second
        // countdown ends on tick 12 and the ad closes itself on tick 14.
        host_->ad->sinceCountdown += dt;
        if (host_->ad->sinceCountdown + kTimeSlack >= kAutoCloseDelaySeconds) {
            auto closed = host_->ad->listener.closed;
            // The ad is cleared before the call, so the listener sees no open ad and may open
            // another without it being wiped afterwards.
            host_->ad.reset();
            if (closed) closed();
            return;
        }
    }

    OpenAd& now = *host_->ad;
    Input::CaptureReader reader(this);
    const Vector2 pointer = Input::MousePosition();
    // Until the countdown ends the button's area counts as body. A press there before the end and
    // a release after it match neither case, so nothing fires.
    const bool onClose = now.countdownDone && CloseButtonRect().Contains(pointer);
    if (Input::GetMouseButtonDown(0)) {
        now.press = onClose ? PressTarget::Close : PressTarget::Body;
    } else if (Input::GetMouseButtonUp(0)) {
        // A release whose press came before the ad opened finds None here and does nothing.
        const PressTarget press = now.press;
        now.press = PressTarget::None;
        if (press == PressTarget::Close && onClose) {
            auto closed = now.listener.closed;
            host_->ad.reset();
            if (closed) closed();
        } else if (press == PressTarget::Body && !onClose && ScreenRect().Contains(pointer)) {
            if (auto clicked = now.listener.clicked) clicked();
        }
    }
}

void AdOverlay::Draw(Renderer& r) const {
    const Rect screen{0, 0, static_cast<float>(r.Width()), static_cast<float>(r.Height())};
    const float unit = screen.width / 1080.0f;
    TextStyle text;

    const float bannerHeight = screen.width * bannerHeightPerWidth_;
    if (bannerVisible_ && bannerHeight > 0) {
        const Rect banner{0, screen.Bottom() - bannerHeight, screen.width, bannerHeight};
        r.FillRect(banner, bannerColor_);
        const Rect inner = banner.Expanded(-std::max(2.0f, 8 * unit));
        r.FillRoundedRect(inner, 12 * unit, Palette::WithAlpha(Palette::Panel, 0.92f));
        if (r.HasFont()) {
            text.size = std::max(10.0f, inner.height * 0.42f);
            text.color = Palette::Ink;
            r.DrawText("Ad", inner, text);
        }
    }

    const OpenAd* ad = Current();
    if (!ad) return;
    r.FillRect(screen, kScrim);
    const Rect panel = Rect::FromCenter(screen.Center(), {820 * unit, 900 * unit});
    r.DrawShadow(panel, Palette::PanelRadius * unit, Shadow{});
    r.FillRoundedRect(panel, Palette::PanelRadius * unit, Palette::Panel);
    const Rect header{panel.x, panel.y, panel.width, 170 * unit};
    r.FillRoundedRect(header, Palette::PanelRadius * unit, Palette::Header);
    // Squares off the header's lower rounded corners so it meets the panel body in a straight
    // edge.
    r.FillRect({header.x, header.Bottom() - Palette::PanelRadius * unit, header.width, Palette::PanelRadius * unit},
               Palette::Header);

    const Vector2 ring = panel.At(0.5f, 0.58f);
    const float radius = 150 * unit;
    const double total = ad->course.countdownSeconds;
    // Scripted ads count as having no time left, so they show the full green ring and no number.
    const double left = ad->course.scripted ? 0.0 : std::max(0.0, total - ad->elapsed);
    r.StrokeCircle(ring, radius, 22 * unit, kCountdownTrack);
    if (total > 0 && left > 0) {
        // With 1 of 3 seconds left the sweep is 120 degrees, drawn from -90 to 30.
        const float sweep = static_cast<float>(360.0 * left / total);
        r.StrokeArc(ring, radius, 22 * unit, -90.0f, -90.0f + sweep, Palette::ButtonGreen, true);
    } else {
        r.StrokeCircle(ring, radius, 22 * unit, Palette::ButtonGreen);
    }

    if (r.HasFont()) {
        text.color = Color::White();
        text.size = 72 * unit;
        r.DrawText(ad->course.title, header, text);
        text.color = Palette::Ink;
        text.size = 48 * unit;
        if (!ad->course.subtitle.empty())
            r.DrawText(ad->course.subtitle, Vector2{panel.Center().x, header.Bottom() + 80 * unit}, text);
        if (left > 0) {
            text.size = 120 * unit;
            // Rounds up, so 2.2 seconds left shows 3; the slack stops a hair over 2 from showing 3
            // as well.
            r.DrawText(std::to_string(static_cast<int>(std::ceil(left - kTimeSlack))), ring, text);
        }
    }

    if (CloseButtonShown()) {
        const Rect close = CloseButtonRect();
        const Vector2 c = close.Center();
        const float half = close.width * 0.5f;
        r.DrawCircleShadow(c, half, Shadow{});
        r.FillCircle(c, half, Palette::Panel);
        const float arm = half * 0.42f;
        r.DrawLine({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, 12 * unit, Palette::Ink);
        r.DrawLine({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, 12 * unit, Palette::Ink);
    }
}

void AdOverlay::ResetForTests() {
    // The engine pointer is used only after these checks, as it may dangle once that engine is
    // gone. The host and its input hook stay for reuse, and ids keep counting, so an id from
    // before the reset cannot match a later ad.
    if (host_ && !host_->alive.expired() && Engine::Exists() && host_->engine == &Engine::Current()) {
        if (host_->renderHook) host_->engine->RemovePhaseHook(host_->renderHook);
        host_->renderHook = 0;
        host_->ad.reset();
    }
    Input::Release(this);
    renderer_ = nullptr;
    fallbackScreen_ = {1080, 1920};
    bannerVisible_ = false;
    bannerColor_ = Color::Black();
    bannerHeightPerWidth_ = 0;
    drawingEnabled_ = true;
}

}  // namespace engine
