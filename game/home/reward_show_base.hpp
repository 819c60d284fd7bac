#pragma once
// What the two full-screen reward shows share: one slot per reward kind, the claim, the flights
// and the credits. Coins are credited when the first coin particle arrives; unlimited-life time
// and boosters when their icon has flown (particleFlyDuration after the claim). `working` counts
// the rewards still showing, flying or waiting for their credit.
//
// A show asked for while another runs waits its turn: its rewards are kept and it starts when
// the running one has ended, so no caller's reward is dropped and no timer of the old show can
// claim the new one. A kind added twice to one show is one slot with the amounts summed.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Button;
class Image;
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

enum class RewardKind { Coin, InfiniteLife, ExtraHole, Hammer, DoubleToolbox, Magnet };
inline constexpr int kRewardKindCount = 6;
std::string_view ToString(RewardKind kind);

// One reward's display: its object (the slot that is laid out), icon, amount label and where
// the icon flies (none: it shrinks in place).
struct RewardSlot {
    engine::Handle<engine::RectTransform> slot;
    engine::Handle<engine::RectTransform> icon;
    engine::Handle<engine::Text> amountTmp;
    engine::Handle<engine::RectTransform> destination;
};

// Where the home screen's rewards fly: the coin counter for the coins, the lives counter for
// unlimited-life time, and a spot for the boosters (none: they shrink in place).
struct RewardTargets {
    engine::Handle<engine::RectTransform> coin;
    engine::Handle<engine::RectTransform> life;
    engine::Handle<engine::RectTransform> booster;
};

class RewardShowBase : public engine::Component {
public:
    // Called in the frame of each credit, after it: for callers that keep their own record of
    // what is still owed.
    using CreditListener = std::function<void(RewardKind kind, int amount)>;

    float fadeDuration = 0.5f;
    float particleFlyDuration = 1.0f;
    std::array<RewardSlot, kRewardKindCount> slots;
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Text> tapToClaimText;
    engine::Handle<engine::ParticleEmitter> coinParticle;
    // What the coin particles are drawn to.
    engine::Handle<engine::RectTransform> coinDestination;

    bool isTriggered = false;
    int working = 0;
    std::string placement;

    // Every added reward of the show (and of any waiting show) has been credited and hidden.
    bool IsComplete() const { return working <= 0 && queued.empty(); }
    // The running show's backdrop is up.
    bool IsShowing() const { return showing; }
    // The claim.
    virtual void OnClick();

    // "1h30m" for 5400; no days, no separators.
    static std::string GetDurationString(int seconds);

    // Listens to the credits of the show being set up now (or queued); cleared with the show.
    void SetCreditListener(CreditListener listener);
    RewardSlot& Slot(RewardKind kind) { return slots[static_cast<std::size_t>(kind)]; }
    // Amount of the kind in the running show, 0 when it is not part of it.
    int AmountOf(RewardKind kind) const { return amounts[static_cast<std::size_t>(kind)]; }

protected:
    // The six slots (hidden) and the coin particles under `parent`, in kind order; the slots'
    // pictures take no taps, so the show's claim area gets them.
    void BuildSlots(engine::GameObject* parent, engine::GameObject* particleLayer, const RewardTargets& targets);

    struct Request {
        std::string placement;
        bool autoClaim = false;
        int giftId = 0;
        int skinId = 0;
        std::vector<std::pair<RewardKind, int>> rewards;
        CreditListener listener;
        bool ready = false;  // its last call has come
    };

    // True: the set-up call was taken for the running show; false: it was queued (or the show
    // is busy), and the add calls go to the queued request.
    bool BeginSetup(Request request);
    // An add call: `skipZero` drops amounts of 0 (the circle show does, the gift box does not).
    void Add(RewardKind kind, int amount, bool skipZero);
    // The last call of a set-up (the layout, or the start): for a queued show, marks it ready.
    bool FinishSetup();
    // The show has hidden its backdrop: the next waiting show starts.
    void EndShow();

    virtual void StartLive(const Request& request) = 0;
    // Whether the icons pop in by themselves (the circle show) or come from the fan-out.
    virtual bool PopsIconsIn() const = 0;
    // Makes the running show's slot visible and starts its routine (the amount is already set).
    void StartReward(RewardKind kind);

    void Credit(RewardKind kind, int amount);
    void ShowLabel(RewardKind kind);
    engine::Vector2 DestinationInSlot(RewardKind kind) const;

    static engine::Routine CoinRoutine(RewardShowBase* self, unsigned serial);
    static engine::Routine FlyRoutine(RewardShowBase* self, unsigned serial, RewardKind kind);

    std::array<int, kRewardKindCount> amounts{};
    std::array<bool, kRewardKindCount> added{};
    std::deque<Request> queued;
    CreditListener listener;
    bool showing = false;
    unsigned serial = 0;
    bool coinWaitsAFrame = false;
    bool buildingQueued = false;   // the add calls go to queued.back()
    bool startingQueued = false;   // a waiting show is being started: its set-up is live
};

}  // namespace glasspin
