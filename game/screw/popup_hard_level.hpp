#pragma once
// The notice that the level is a hard one (popup id HardLevel): it opens, stays
// `delayBeforeClose` seconds and closes itself; it has no button.
#include "engine/core/routine.hpp"
#include "game/core/popup_base.hpp"

namespace glasspin {

class PopupHardLevel : public PopupBase {
public:
    float delayBeforeClose = 2.0f;

    // The template "PopupHardLevel" for the popup service.
    static void RegisterTemplate();
    static PopupHardLevel* Build(engine::GameObject* parent);

    void Open(const std::any& args) override;

private:
    engine::RoutineHandle closeTask;
};

}  // namespace glasspin
