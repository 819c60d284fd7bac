#pragma once
// The home scene's screen: the form that holds the scene's shared pieces (the reward show, the
// page swipe, the avatar pictures) and keeps the tab bar clear of the ad banner; three swiped
// pages with a tab bar; the drag relay that splits a drag into a page swipe or a vertical
// scroll; and the entry buttons of the home page.
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"
#include "game/core/event.hpp"
#include "game/core/singleton.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class RewardCinematic;

// The avatar pictures, by the saved avatar index: a drawing and its colour.
struct AvatarSprite {
    std::string sprite;
    engine::Color color;
};
struct AvatarSprite_SO {
    std::vector<AvatarSprite> listAvatarSprite;
    static const AvatarSprite_SO& Default();
    // A saved index outside the list reads as the first picture.
    const AvatarSprite& At(int avatarIndex) const;
    int Clamp(int avatarIndex) const;
};

class PanelButton : public engine::Component {
public:
    float backgroundNormalHeight = 180;
    float backgroundSelectHeight = 212;
    float iconNormalScale = 0.7f;
    float iconSelectScale = 1;
    float animationDuration = 0.5f;
    engine::Handle<engine::RectTransform> iconTransform;
    engine::Handle<engine::RectTransform> backgroundTransform;
    engine::TweenHandle sizeDeltaTween;

    void Select();
    void Deselect();
    bool IsSelected() const { return selected; }

private:
    bool selected = false;
};

class PanelSwipe : public engine::Component {
public:
    int startIndex = 1;
    float smoothMoveDuration = 0.5f;
    float percentThreshold = 0.2f;
    engine::Handle<engine::RectTransform> myTransform;
    // One extra object before the first page and one after the last: page k is panels[k + 1].
    std::vector<engine::Handle<engine::GameObject>> panels;
    std::vector<engine::Handle<PanelButton>> panelButtons;
    bool isDragging = false;
    bool isEnabled = true;
    bool isCulling = true;
    int currentIndex = 1;
    int minIndex = 0;
    int maxIndex = 2;
    engine::Vector2 currentRootPosition{};
    engine::Vector2 different{};

    void ChangePanel(int nextIndex);
    void OnBeginDrag();
    void OnDrag(engine::Vector2 delta);
    void OnEndDrag();
    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }
    void StopSmoothMove();
    bool IsSettling() const { return smoothMoveCoroutine.IsRunning(); }
    // The width of one page, in the root's units.
    float PageWidth() const;

protected:
    void Start() override;

private:
    void SetCulling(bool on);
    void SettleTo(engine::Vector2 end);
    static engine::Routine SmoothMove(PanelSwipe* self, engine::Vector2 end);
    engine::RoutineHandle smoothMoveCoroutine;
};

// Drags over the pages, locked to one direction at their first measurable step.
class DragHandler : public engine::Component,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
public:
    enum class Direction { None = 0, Horizontal = 1, Vertical = 2 };

    Event<> onBeginDrag;
    Event<engine::Vector2> onDrag;  // canvas units, y up
    Event<> onEndDrag;
    bool isDragging = false;
    bool isEnabled = true;
    Direction direction = Direction::None;
    engine::Vector2 previousPointerPosition{};

    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }

    // The relay's steps by pointer positions (canvas units, y up) and the number of touches.
    void Begin(engine::Vector2 pointer, int touches);
    void Step(engine::Vector2 pointer);
    void End();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    engine::Vector2 CanvasPoint(engine::Vector2 screen) const;
};

class CustomScroll : public engine::Component {
public:
    bool isDown = true;
    float elasticity = 0.1f;
    float scrollSpeed = 1;
    float smoothDuration = 0.5f;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::RectTransform> scrollRect;
    bool isDragging = false;
    float different = 0;
    float contentStartPosition = 0;
    float contentStartDragPosition = 0;
    float velocity = 0;

    void OnBeginDrag();
    void OnDrag(engine::Vector2 delta);
    void OnEndDrag();
    // Where the content settles from `y` with the current velocity.
    float SettleTarget(float y) const;

private:
    static engine::Routine Settle(CustomScroll* self, float target);
    engine::RoutineHandle settle;
};

class ButtonPlay : public engine::Component {
public:
    engine::Handle<engine::Text> playTransform;
    engine::Handle<engine::GameObject> hardIconObject;
    engine::Handle<engine::GameObject> oneShotIconObject;
    engine::Handle<engine::Image> buttonImage;

    enum class Mode { Normal, Hard, OneShot };
    Mode CurrentMode() const { return mode; }

    void UpdateMode(int levelIndex);
    void Initialize(int levelIndex) { UpdateMode(levelIndex); }
    void SetNormalMode();
    void SetHardMode();
    void SetOneShotMode();
    void OnClick();

protected:
    void Start() override;

private:
    Mode mode = Mode::Normal;
};

class ButtonProfile : public engine::Component {
public:
    engine::Handle<engine::Image> avtImage;
    void SetAvatar();
    void OnClick();

protected:
    void Start() override;
};

// The daily-challenge entry: hidden below its unlock level, the tutorial hand on the unlock
// level itself, a dot while a reached reward tier waits or the free play is there. What it
// opens comes from its home hook.
class ButtonDailyChallenge : public engine::Component {
public:
    engine::Handle<engine::GameObject> tutorialHand;
    engine::Handle<engine::GameObject> notification;

    // Run once when the button is made.
    void Initialize();
    void UpdateNotification();
    void OnClick();
    // Whether the dot shows for this record and reward track.
    static bool HasNotification(const struct GameData& data, const class GameConfig& config);
};

// Splits the tab bar in thirds on canvases wider than the reference, when it starts.
class BottomBar : public engine::Component {
public:
    engine::Handle<engine::RectTransform> canvasTransform;
    std::vector<engine::Handle<engine::RectTransform>> buttonTransforms;

protected:
    void Start() override;
};

class FormHome : public Singleton<FormHome> {
public:
    engine::Handle<glasspin::RewardCinematic> rewardCinematic;
    engine::Handle<glasspin::PanelSwipe> panelSwipe;
    engine::Handle<engine::RectTransform> bottomBarTransform;
    engine::Handle<engine::RectTransform> bannerBackgroundTransform;
    engine::Handle<engine::Image> bannerUnsafeCover;
    engine::Color colorNotRemoveYet = engine::Color::Hex(0x1B1A45);
    engine::Color colorRemoved = engine::Color::Hex(0x4B3F9E);
    engine::Handle<ButtonProfile> buttonProfile;

    glasspin::RewardCinematic* RewardCinematic() const { return rewardCinematic.Get(); }
    glasspin::PanelSwipe* PanelSwipe() const { return panelSwipe.Get(); }
    const AvatarSprite_SO& avatarData() const { return AvatarSprite_SO::Default(); }

    // The tab bar stands on the banner, unless ads have been removed.
    void UpdatePostionWithBanner();

protected:
    void Start() override;
};

// The tab buttons split the width in thirds on canvases wider than the reference.
void LayoutBottomBar(float canvasWidth, const std::vector<engine::RectTransform*>& buttons);

}  // namespace glasspin
