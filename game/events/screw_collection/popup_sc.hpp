#pragma once
// The screw collection's popups: the milestone list with its own bar and tutorial, and the
// week's introduction.
#include <any>

#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class GameObject;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace glasspin {

class SCProgress;

class PopupSC : public PopupBase {
public:
    static constexpr float kRowHeight = 150;
    engine::Handle<engine::RectTransform> markCurrentRt;
    engine::Handle<engine::ScrollView> scroll;
    engine::Handle<SCProgress> progress;
    engine::Handle<engine::GameObject> tutorial;

    static PopupSC* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void OnClickClose();
    void OnClickInfo();
    void OnClickTapToContinue();

private:
    void BuildRows();
    bool built = false;
};

class PopupSCIntroduce : public PopupBase {
public:
    static PopupSCIntroduce* Build(engine::GameObject* parent);
    void OnClickClose();
};

}  // namespace glasspin
