#pragma once
// What the board tests share: the harness, the small levels, the recording screen and a few
// readings of the board.
#include <string>

#include "engine/audio/audio_device.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/resources_controller.hpp"
#include "tests/game/screw/board_levels.hpp"
#include "tests/game/screw/recording_screen.hpp"
#include "tests/harness/board_harness.hpp"

namespace glasspin::testing {

using harness::BoardHarness;
using harness::BoardOptions;

// Plays of a sound so far.
inline int Plays(SoundId id) {
    const AudioClipRef* clip = AudioManager::Ins()->soundById.Find(id);
    if (!clip || !*clip) return 0;
    return engine::AudioDevice::Instance().Recorder().Count(engine::AudioEventKind::Play, (*clip)->name);
}

// Where a screw sits: the index of its hole among the board holes, or -1.
inline int BoardIndexOf(BoardHarness& board, const Screw* screw) {
    const auto holes = board.BoardHoles();
    for (std::size_t i = 0; i < holes.size(); ++i)
        if (screw && screw->hole.Get() == holes[i]) return static_cast<int>(i);
    return -1;
}

// The index of the screw's hole in `box`, or -1.
inline int BoxIndexOf(const BoxScrew* box, const Screw* screw) {
    if (!box || !screw) return -1;
    for (std::size_t i = 0; i < box->list_holes.size(); ++i)
        if (screw->hole.Get() == box->list_holes[i]) return static_cast<int>(i);
    return -1;
}

// Sends screws to spare holes as if every box were still sliding in, for board states that play
// reaches only in a race with an arriving box.
inline void PlaceOnBoard(BoardHarness& board, std::initializer_list<const char*> ids) {
    std::vector<std::pair<BoxScrew*, bool>> boxes;
    for (BoxScrew* b : board.Boxes()) {
        boxes.emplace_back(b, b->IsCentered());
        b->SetCentered(false);
    }
    for (const char* id : ids)
        if (Screw* s = board.ScrewAt(id)) s->PullUp();
    for (auto& [b, centred] : boxes) b->SetCentered(centred);
}

inline bool OnItsPlate(const Screw* screw) {
    return screw && !screw->IsPulled() && dynamic_cast<const HoleOnGlass*>(screw->hole.Get()) != nullptr;
}

}  // namespace glasspin::testing

namespace glasspin::testing {

// A trap-layer blocker right in front of a screw, as a closed door or ice would stand.
inline engine::GameObject* BlockWithTrap(Screw* screw) {
    engine::GameObject* go = engine::GameObject::Create("TrapBlocker");
    go->layer = BoardLayers::kTrap;
    go->transform().SetPosition(screw->transform().Position() - engine::Vector3{0, 0, 0.25f});
    go->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    return go;
}

}  // namespace glasspin::testing
