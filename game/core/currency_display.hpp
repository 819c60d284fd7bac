#pragma once
// A counter on screen: a number that counts to each new amount and an icon that can pulse.
// CoinDisplay and TicketDisplay drive one each from the player record's change events.
//
//     CurrencyDisplay* coins = CurrencyDisplay::Create(topBar, "coin", {330, 96});
//     coins->Amount().InitAmount(120);
//     coins->Amount().TweenAmount(170);   // counts 120, 121, ... 170 over `duration`
//     coins->Icon().TweenIcon();          // a pulse, e.g. as coins land on it
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Text;
}

namespace glasspin {

// The number: counts from the last amount to the next one.
struct CurrencyAmount {
    float duration = 1.0f;
    engine::Handle<engine::Text> amountTmp;
    // The last amount shown or aimed at.
    int previousAmount = 0;

    // Shows `amount` at once.
    void InitAmount(int amount);
    // Counts from `previousAmount` to `currentAmount` over `duration` (the tweening default
    // ease), writing each whole number on the way. A count still running is dropped, so an
    // older, longer count can never end last on a stale number.
    void TweenAmount(int currentAmount);
    void SetAmountTmp(int amount);

    bool IsCounting() const { return counting.IsActive(); }

private:
    engine::TweenHandle counting;
};

// The icon: a uniform scale pulse shaped by `curve` (0 at both ends: it comes back to rest).
struct CurrencyIcon {
    float duration = 1.0f;
    float scale = 1.2f;
    engine::Handle<engine::GameObject> icon;
    engine::AnimationCurve curve = DefaultCurve();

    // Ends a pulse still running at its end (without its callbacks), then pulses again.
    void TweenIcon();

    // Up to full size at a third of the time, then eased back down.
    static engine::AnimationCurve DefaultCurve();
};

class CurrencyDisplay : public engine::Component {
public:
    // A dark pill with the icon (a named drawing) over its left end and the number.
    static CurrencyDisplay* Create(engine::GameObject* parent, const std::string& iconSprite, engine::Vector2 size,
                                   std::string name = "CurrencyDisplay");

    CurrencyAmount amount;
    CurrencyIcon icon;

    CurrencyAmount& Amount() { return amount; }
    CurrencyIcon& Icon() { return icon; }
    const CurrencyAmount& Amount() const { return amount; }
    const CurrencyIcon& Icon() const { return icon; }
};

}  // namespace glasspin
