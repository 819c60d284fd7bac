#pragma once
// The end-of-level pass widget: over the win popup a panel slides in with the tier number, the
// bar of the tier in progress and the waiting points; up to ten point icons fly into the bar
// while the fraction counts up; the points are applied to the pass record; a completed tier
// shows a level-up mark and opens the pass screen; then the panel slides out. The panel can be
// dragged aside, and a drag does not count as a tap on its pass button.
//
//     BattlePassEndGameUI::Show();   // after a won level's point has been handed to the pass
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

// Lets the player drag the panel; `isMoving` stays set until shortly after the release, so the
// tap that ends a drag is not taken as a press of the panel's button.
class ItemClickToMoveUI : public engine::Component,
                          public engine::BeginDragHandler,
                          public engine::DragHandler,
                          public engine::EndDragHandler {
public:
    bool isDragging = false;
    bool isMoving = false;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    static engine::Routine ResetMoving(ItemClickToMoveUI* self);
    engine::RoutineHandle reset;
};

class BattlePassEndGameUI : public engine::Component {
public:
    static BattlePassEndGameUI* Instance() { return instance.Get(); }
    // Makes the widget over the current scene when the pass is on for the player; it runs once.
    static BattlePassEndGameUI* Show();

    engine::Handle<engine::RectTransform> battlePassInfo;
    engine::Vector2 pointStart{0, 300};
    engine::Vector2 pointEnd{0, -110};
    engine::Handle<engine::Text> lblLevel;
    engine::Handle<engine::Text> lblProgress;
    engine::Handle<engine::Image> imgProgress;
    engine::Handle<engine::Text> lblNumbWoods;
    engine::Handle<engine::GameObject> woodsClaim;
    engine::Handle<engine::RectTransform> woodsMove;
    engine::Handle<engine::RectTransform> woodsOnPass;
    std::vector<const char*> sprWoods{"star"};
    engine::Handle<engine::GameObject> notifiLvUp;
    engine::Handle<engine::Button> btnBattlePass;
    engine::Handle<engine::GameObject> bgObj;

    // What the flights show, for a count of waiting points: each icon's fraction count above the
    // tier's points, and the points still to fly. Ten icons at most.
    struct Flight {
        int count;
        int remainder;
    };
    static std::vector<Flight> Flights(int waiting);

    void BattlePassAction();
    // The routine has come past its last step.
    bool IsDone() const { return done; }
    // Icons that have arrived in the bar.
    int Arrived() const { return arrived; }
    bool LeveledUp() const { return leveledUp; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine IEShowBattlePass(BattlePassEndGameUI* self);
    void ShowTier(int points);

    static inline engine::Handle<BattlePassEndGameUI> instance;
    bool done = false;
    bool leveledUp = false;
    int arrived = 0;
    int flying = 0;
};

}  // namespace glasspin
