#pragma once
// The shared tables of the screw mode: plate, screw and box colours, and the screw and box
// templates, built in code.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "game/core/singleton.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class AnimatorController;
}

namespace glasspin {

class BoxScrew;
class Screw;

class ResourcesController : public Singleton<ResourcesController> {
public:
    // Plate tint by layer; deeper layers than the table take its last entry.
    std::vector<engine::Color> glassMats;
    // Key and lock material of pair id i, taken modulo the length.
    std::vector<engine::Color> key_lock_mats;
    std::array<engine::Color, kScrewColorCount> screwMats{};
    std::array<engine::Color, kScrewColorCount> boxMats{};
    // Makes a new screw, not yet set up.
    std::function<Screw*()> screwPrefab;
    // Box templates by hole count minus two: two, three and four holes.
    std::vector<std::function<BoxScrew*(engine::GameObject* parent)>> box_prefabs;

    engine::Color GlassMat(int layer) const;
    // A box of `holeAmount` holes under `parent`; none, when no template has that many.
    BoxScrew* MakeBox(int holeAmount, engine::GameObject* parent) const;

    // The animations of the templates: the screw's flash and bomb states, the box closing, the
    // hammer's swing.
    static std::shared_ptr<const engine::AnimatorController> ScrewAnimation();
    static std::shared_ptr<const engine::AnimatorController> BoxAnimation();
    static std::shared_ptr<const engine::AnimatorController> HammerAnimation();

protected:
    void Awake() override;
};

}  // namespace glasspin
