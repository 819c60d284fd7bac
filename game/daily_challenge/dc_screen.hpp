#pragma once
// Everything the player touches around the daily-challenge board: the form with the day label
// and the bottom bar, the countdown label, the pause button, the two boosters (automatic moves
// for a while, and a random swap), and the four popups of the mode (tutorial, pause, lose with
// revive, win). Each booster costs a rewarded ad; every way out leads home.
#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/singleton.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

inline constexpr const char* kAutoMovePlacement = "daily_challenge_auto_move";
inline constexpr const char* kAutoMoveButton = "button_daily_challenge_auto_move";
inline constexpr const char* kRandomSwapPlacement = "daily_challenge_random_swap";
inline constexpr const char* kRandomSwapButton = "button_daily_challenge_random_swap";
inline constexpr const char* kLosePlacement = "popup_lose_daily_challenge";
inline constexpr const char* kReviveAdButton = "button_revive_ad_daily_challenge";
inline constexpr const char* kPausePlacement = "popup_pause_daily_challenge";
inline constexpr const char* kWinPlacement = "popup_win_daily_challenge";

// Drops every listener a component added to the level manager's events, if it still exists.
class DCListeners {
public:
    template <class E, class F>
    void Add(E DCLevelManager::*event, F&& fn) {
        DCLevelManager* m = DCLevelManager::Ins();
        const std::uint64_t id = (m->*event).Add(std::forward<F>(fn));
        ids.push_back([event, id](DCLevelManager* mm) { (mm->*event).Remove(id); });
    }
    void Clear();

private:
    std::vector<std::function<void(DCLevelManager*)>> ids;
};

class ButtonBoosterBaseDC : public engine::Component {
public:
    virtual void OnClick();
};

class ButtonAutoMove final : public ButtonBoosterBaseDC {
public:
    engine::Handle<engine::GameObject> adIcon;
    engine::Handle<engine::GameObject> countObject;
    engine::Handle<engine::Text> countText;
    engine::Handle<engine::Image> fillImage;
    float countdown = -1;

    void OnClick() override;
    void Enable() { running = true; }
    void Disable() { running = false; }
    void StopCountdown();
    void UpdateCountdown();
    void UpdateIcon();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override { UpdateCountdown(); }

private:
    DCListeners listeners;
    bool running = true;
    bool asking = false;
};

class ButtonRandomSwap final : public ButtonBoosterBaseDC {
public:
    engine::Handle<engine::GameObject> hand;
    engine::Handle<engine::RectTransform> noSwapAvailable;

    void OnClick() override;
    // The swap's ad was granted: swap, and take the notice down only if a swap happened.
    void OnSwapGranted();
    void LevelManager_OnWin() { ShowHand(false); }
    void LevelManager_OnLose() { ShowHand(false); }
    void LevelManager_OnNoMoreMovesAvailable() { ShowHand(true); }
    void LevelManager_OnHaveMovesAvailable() { ShowHand(false); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowHand(bool on);
    DCListeners listeners;
    bool asking = false;
};

class ButtonPauseDC final : public engine::Component {
public:
    void OnClick();
};

class DCTimer final : public engine::Component {
public:
    engine::Handle<engine::Text> timeTmp;
    void LevelManager_OnUpdateCountdown(int seconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    DCListeners listeners;
};

class FormDC final : public Singleton<FormDC> {
public:
    engine::Handle<engine::Text> dayText;
    engine::Handle<engine::RectTransform> bottomBarTransform;
    engine::Handle<engine::RectTransform> bannerBackgroundTransform;

    void UpdatePositionWithBanner();
    static std::string DayLabel(int day);

protected:
    void Start() override;
};

class PopupDCTut final : public PopupBase {
public:
    static PopupDCTut* Build(engine::GameObject* parent);
    void OnClickTapToContinue();
};

class PopupLoseDC final : public PopupBase {
public:
    engine::Handle<engine::Text> revivePriceTmp;
    engine::Handle<engine::GameObject> reviveGroup;
    engine::Handle<engine::GameObject> reviveAd;
    std::vector<engine::Handle<engine::GameObject>> moveObjects;
    std::vector<engine::Handle<engine::GameObject>> timeObjects;
    CauseOfFailure cause = CauseOfFailure::None;

    static PopupLoseDC* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void OnClickReviveCoin();
    void OnClickReviveAd();
    void OnClickGiveUp();
    static void SetActive(const std::vector<engine::Handle<engine::GameObject>>& objects, bool isActive);

private:
    bool leaving = false;
};

class PopupPauseDC final : public PopupBase {
public:
    static PopupPauseDC* Build(engine::GameObject* parent);
    void OnClickClose();
    void OnClickHome();

private:
    bool leaving = false;
};

class PopupWinDC final : public PopupBase {
public:
    static PopupWinDC* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void OnClickContinue();

private:
    bool leaving = false;
};

// The four popup templates.
void RegisterDCPopups();
// The daily-challenge screen over the board, on its own canvas; returns the form.
FormDC* BuildDCScreen();

}  // namespace glasspin
