/*
 * Connects the screw collection to the home scene through the hook registered at the bottom. Build
 * registers both popup templates and may create the entry button. The other calls forward to that
 * button through a handle, and each has its own answer for when there is none.
 */
#include "game/events/screw_collection/screw_collection_home.hpp"

#include <memory>

#include "engine/core/handle.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/events/screw_collection/button_sc.hpp"
#include "game/events/screw_collection/popup_sc.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

class ScrewCollectionHome : public ScrewCollectionHook {
public:
    void Build(const HomeEntrySite& site) override {
        PopupTemplates::Register(PopupTemplateName(PopupId::SC),
                                 [](engine::GameObject* parent) -> PopupBase* { return PopupSC::Build(parent); });
        PopupTemplates::Register(PopupTemplateName(PopupId::SCIntroduce), [](engine::GameObject* parent) -> PopupBase* {
            return PopupSCIntroduce::Build(parent);
        });
        // Without a page the handle stays empty, but the popups above are registered either way.
        if (site.page)
            button = engine::HandleOf(ButtonSC::Build(site.page, {-40, 800}, site.overlay, site.rewardCinematic));
    }
    void Init() override {
        // With no button the manager is still initialised, directly and at the current time.
        if (ButtonSC* b = button.Get()) b->Init();
        else SCManager::Init(GameManager::Ins()->Now());
    }
    bool CanCollect() override {
        const ButtonSC* b = button.Get();
        return b && b->CanCollect();
    }
    void StartCollect() override {
        if (ButtonSC* b = button.Get()) b->StartCollect();
    }
    bool IsCollectComplete() override {
        const ButtonSC* b = button.Get();
        // No button counts as complete, so a caller waiting on the collection is not held up.
        return !b || b->IsCollectComplete();
    }

private:
    engine::Handle<ButtonSC> button;
};

}  // namespace

void RegisterScrewCollection() { HomeHooks::Get().screwCollection = std::make_shared<ScrewCollectionHome>(); }

}  // namespace glasspin
