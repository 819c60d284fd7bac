#pragma once
// Paged swipe view: pages 1 to maxPage, one step at a time, by the arrows or by a drag longer
// than a fifth of the screen width; the strip follows the finger and settles on its page.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace glasspin {

class SwipeController : public engine::Component,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
public:
    int maxPage = 3;
    engine::Vector3 pageStep{-1080, 0, 0};
    engine::RectTransform* levelPagesRect = nullptr;  // the page strip
    float tweenTime = 0.35f;
    engine::Ease tweenType = engine::Ease::OutCubic;
    std::vector<engine::Image*> dotImages;
    std::string dotClose = "dot_close";
    std::string dotOpen = "dot_open";
    engine::Button* prevBtn = nullptr;
    engine::Button* nextBtn = nullptr;

    int currentPage = 1;
    engine::Vector3 targetPos{-400, 0, 0};
    float dragThreshold = 0.0f;

    void ResetSwipe();
    void Next();
    void Prev();
    void MovePage();
    void UpdateDot();
    void UpdateArrowButton();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;

private:
    static void Feedback();
    engine::TweenHandle move_;
};

}  // namespace glasspin
