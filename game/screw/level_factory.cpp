/*
 * Turns a level record into a tree of game objects with their components wired together: one root,
 * rope and plate objects under it, and pieces and holes under each plate. Ropes are created first
 * because holes look them up by index while the plates are built. Two facts are known only once
 * every hole exists, so they are settled in passes after the plate loop: where each rope sits, and
 * which holes a chain connects. The geometry helpers work on plain outlines and touch no objects.
 */
#include "game/screw/level_factory.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/level.hpp"
#include "game/screw/plate_view.hpp"
#include "game/screw/trap_views.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {
namespace {

constexpr float kPlateAngularDrag = 1.2f;

// The area centroid of a convex outline: where the plate's mass sits.
engine::Vector2 AreaCentroid(const std::vector<engine::Vector2>& outline) {
    // Fans the outline into triangles from its first corner. Each cross product is twice a
    // triangle's signed area and weights that triangle's centroid, (a + b) / 3, so either winding
    // gives the same result. For the square (0,0), (2,0), (2,2), (0,2), twice is 8 and sum is
    // (24,24), giving (1,1).
    if (outline.empty()) return {};
    const engine::Vector2 o = outline[0];
    float twice = 0;
    engine::Vector2 sum{};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const engine::Vector2 a = outline[i] - o, b = outline[(i + 1) % outline.size()] - o;
        const float c = a.x * b.y - a.y * b.x;
        twice += c;
        sum += (a + b) * c;
    }
    // An outline with practically no area would divide by almost zero, so its first corner stands
    // in.
    return std::fabs(twice) < 1e-9f ? o : o + sum / (3.0f * twice);
}

}  // namespace

// Slices an outline into wedges that meet at the average of its corners, which lies inside because
// the outline is convex. Fewer than three corners give no pieces.
std::vector<std::vector<engine::Vector2>> CutIntoPieces(const std::vector<engine::Vector2>& outline) {
    std::vector<std::vector<engine::Vector2>> pieces;
    const std::size_t n = outline.size();
    if (n < 3) return pieces;
    // Corners and edge midpoints, so even a triangle or a square breaks into several pieces.
    std::vector<engine::Vector2> ring;
    engine::Vector2 centre{};
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector2 a = outline[i], b = outline[(i + 1) % n];
        ring.push_back(a);
        ring.push_back((a + b) * 0.5f);
        centre += a;
    }
    centre = centre / static_cast<float>(n);
    const std::size_t m = ring.size();
    // m is twice the corner count, so this is corners + 2, capped at 6: a triangle gives 5 pieces,
    // a square 6.
    const std::size_t count = std::clamp<std::size_t>(m / 2 + 2, 3, 6);
    for (std::size_t k = 0; k < count; ++k) {
        // Integer bounds spread the ring over the pieces without gaps. For a triangle (m = 6,
        // count = 5) they run 0, 1, 2, 3, 4, 6, so the last piece takes one point more.
        const std::size_t from = k * m / count, to = (k + 1) * m / count;
        std::vector<engine::Vector2> piece{centre};
        // The end point is included, so neighbours share an edge; the modulo closes the last piece
        // on ring[0].
        for (std::size_t i = from; i <= to; ++i) piece.push_back(ring[i % m]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The returned component sits on the new root object under parent. The data is only read, and
// nothing built here keeps a pointer into it.
Level* BuildLevel(const LevelData& data, engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Level " + data.name, parent);
    auto* level = root->AddComponent<Level>();
    level->setGlassColorByDefault = data.setGlassColorByDefault;
    level->box_euler = data.boxEuler;
    for (const BoxEntryData& box : data.boxes) level->list_boxData.emplace_back(box.color, box.holeAmount, box.holes);

    std::vector<Rope*> ropes;
    for (int r = 0; r < data.ropes; ++r) {
        engine::GameObject* go = engine::GameObject::Create("Rope " + std::to_string(r), root);
        auto* rope = go->AddComponent<Rope>();
        auto* view = go->AddComponent<RopeView>();
        view->rope = rope;
        view->sortingOrder = 14;
        ropes.push_back(rope);
    }
    // Each rope object sits between its two holes, so its ends are told apart by their side of it.
    std::vector<engine::Vector2> ropeSum(ropes.size());
    // Sum and count of the holes on each rope, averaged once all plates are built.
    std::vector<int> ropeCount(ropes.size(), 0);

    std::unordered_map<std::string, HoleOnGlass*> holesById;
    // The id lists are borrowed from data, which outlives this call. Resolving waits because a
    // chain may name a hole on a later plate.
    std::vector<std::pair<HoleOnGlass*, const std::vector<std::string>*>> chains;
    for (std::size_t i = 0; i < data.plates.size(); ++i) {
        const PlateData& plate = data.plates[i];
        engine::GameObject* go = engine::GameObject::Create("Glass " + std::to_string(i), root);
        go->layer = BoardLayers::GlassLayer(plate.layer);
        // The plate's object sits on the outline's centroid, its body's centre of mass, so a plate
        // hanging from one screw comes to rest with its middle straight below that screw.
        const engine::Vector2 centre = AreaCentroid(plate.shape);
        std::vector<engine::Vector2> outlineAround;
        for (engine::Vector2 p : plate.shape) outlineAround.push_back(p - centre);
        const engine::Quaternion turn = engine::Quaternion::Euler({0, 0, plate.rotation});
        // The record's position is that of the plate's own origin, so the centroid is turned with
        // the plate before being added. With position (1,0), centroid (2,0) and 180 degrees, the
        // object lands at (-1,0) and the outline stays where it was authored.
        const engine::Vector3 offset = turn * engine::Vector3{centre.x, centre.y, 0};
        go->transform().SetLocalPosition({plate.position.x + offset.x, plate.position.y + offset.y, 0});
        go->transform().SetLocalEulerAngles({0, 0, plate.rotation});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // A kinematic body ignores forces, so a newly built plate holds its pose until this is
        // switched off.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        // A plate hanging on its last screw swings out in a couple of seconds, as glass in the air would.
        rb->angularDrag = kPlateAngularDrag;
        auto* shape = go->AddComponent<engine::ConvexCollider>();
        shape->points = ExtrudeOutline(outlineAround, plate.thickness);

        auto* glass = go->AddComponent<Glass>();
        glass->rb = rb;
        glass->layer = plate.layer;
        glass->outline = outlineAround;
        glass->thickness = plate.thickness;
        glass->authoredColor = plate.color.value_or(board_art::PlateColorForLayer(plate.layer));
        auto* view = go->AddComponent<PlateView>();
        view->glass = glass;

        int pieceIndex = 0;
        for (auto& outline : CutIntoPieces(outlineAround)) {
            engine::GameObject* pieceObject = engine::GameObject::Create("Piece " + std::to_string(pieceIndex++), go);
            auto* piece = pieceObject->AddComponent<GlassPieceView>();
            piece->outline = std::move(outline);
            piece->color = glass->authoredColor;
            glass->glass_meshrends.push_back(engine::HandleOf(piece));
        }

        for (const PlateHoleData& h : plate.holes) {
            engine::GameObject* holeObject = engine::GameObject::Create("Hole " + h.id, go);
            // Shifted by the same centroid as the outline, so holes keep their place in the glass.
            holeObject->transform().SetLocalPosition({h.position.x - centre.x, h.position.y - centre.y, 0});
            auto* hole = holeObject->AddComponent<HoleOnGlass>();
            hole->trans = &holeObject->transform();
            hole->id = h.id;
            hole->holeType = h.type;
            hole->glassLayer = BoardLayers::kGlassMask;
            hole->screwLayer = BoardLayers::kScrewMask;
            if (h.screw) {
                hole->hasScrewInit = true;
                hole->screwColor = h.screw->color;
                hole->trap = h.screw->trap;
                hole->bombCountdown = h.screw->bombCountdown;
                hole->isOpenFirst = h.screw->isOpenFirst;
                if (!h.screw->chain.empty()) chains.emplace_back(hole, &h.screw->chain);
                const int r = h.screw->rope;
                // The default -1, or an index beyond the ropes created, leaves the hole untied.
                if (r >= 0 && r < static_cast<int>(ropes.size())) {
                    hole->rope = engine::HandleOf(ropes[static_cast<std::size_t>(r)]);
                    // Uses the authored, unshifted position with the plate's own origin, giving
                    // the hole's place relative to the root, where the ropes live too.
                    const engine::Vector3 w = turn * engine::Vector3{h.position.x, h.position.y, 0};
                    ropeSum[static_cast<std::size_t>(r)] += engine::Vector2{plate.position.x + w.x, plate.position.y + w.y};
                    ++ropeCount[static_cast<std::size_t>(r)];
                }
            }
            holesById[h.id] = hole;
        }
    }
    for (std::size_t r = 0; r < ropes.size(); ++r)
        if (ropeCount[r] > 0) {
            // Holes at (0,0) and (4,2) put the rope at (2,1). A rope without holes is skipped,
            // which also avoids dividing by zero.
            const engine::Vector2 mid = ropeSum[r] / static_cast<float>(ropeCount[r]);
            ropes[r]->transform().SetLocalPosition({mid.x, mid.y, 0});
        }
    for (auto& [hole, ids] : chains)
        for (const std::string& id : *ids) {
            // An id that matches no hole is dropped silently, leaving the chain with fewer
            // connections.
            auto it = holesById.find(id);
            if (it != holesById.end()) hole->holes_connected.push_back(engine::HandleOf(it->second));
        }
    return level;
}

}  // namespace glasspin
