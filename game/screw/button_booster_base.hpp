#pragma once
// One booster button of the game screen. It is locked below its unlock level, shows the player's
// count of its booster, introduces the booster once on its unlock level, uses one when tapped
// with a count above 0 and otherwise opens the booster's buy-more popup, whose boosters then fly
// in. What a use does is the subclass's.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/booster_button_state.hpp"
#include "game/screw/collect_booster_animator.hpp"
#include "game/screw/form_game.hpp"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class ButtonBoosterBase : public engine::Component, public BoosterButtonState {
public:
    engine::Handle<engine::GameObject> amountObject;
    engine::Handle<engine::GameObject> plusObject;
    engine::Handle<engine::Text> amountTmp;
    engine::Handle<engine::GameObject> lockObject;
    engine::Handle<engine::Text> unlockLevelText;
    engine::Handle<engine::GameObject> unlockObject;
    engine::Handle<engine::Image> backgroundImage;
    ImageLook disableSprite;
    ImageLook enableSprite;
    engine::Handle<engine::RectTransform> iconTransform;
    CollectBoosterAnimator::IconTemplate iconPrefab;
    engine::Handle<CollectBoosterAnimator> collectBoosterAnimator;

    virtual bool IsIntroduceFinished() const = 0;
    virtual int GetAmount() const = 0;
    virtual int GetUnlockLevel() const = 0;
    virtual PopupId GetPopupIntroduceId() const = 0;
    virtual PopupId GetPopupUseId() const = 0;
    virtual PopupId GetPopupMoreId() const = 0;
    virtual void ExecuteBooster() = 0;
    virtual void OnClick();

    // Opens the introduction when this is the booster's unlock level and it was never shown.
    void CheckIntroduce();
    void UpdateAmount();
    // "Level {0}" with the unlock level.
    static std::string UnlockLabel(int unlockLevel);
    bool IsUnlocked() const;

    // Enable and Disable act from the unlock level on, and switch the background's look.
    void Enable() override;
    void Disable() override;

protected:
    void Start() override;
    void OnDestroy() override;

    // The count-change event of this booster.
    virtual Event<>& AmountChanged() const = 0;
    // The subclass's own gate on a tap (a disabled button, an armed hammer).
    virtual bool TakesTap() const { return true; }
    void SetLook(bool usable);
    void FlyBoughtBoosters();

private:
    Event<>::Id amountListener = 0;
};

}  // namespace glasspin
