#include "tools/level_checker/screw_board.hpp"

#include <algorithm>

namespace glasspin {

ScrewBoard::ScrewBoard(const LevelData& level) {
    for (const PlateData& data : level.plates) {
        Plate plate;
        plate.layer = data.layer;
        plate.outline = PlateGeometry::ToWorld(data.position, data.rotation, data.shape);
        const int p = static_cast<int>(plates_.size());
        for (const PlateHoleData& hole : data.holes) {
            if (!hole.screw || static_cast<int>(screws_.size()) >= kSolverMaxScrews) continue;
            Screw screw;
            screw.id = hole.id;
            screw.plate = p;
            screw.position = PlateGeometry::ToWorld(data.position, data.rotation, hole.position);
            screw.color = hole.screw->color;
            screw.type = hole.type;
            screw.bomb = hole.screw->trap == TrapType::Bomb;
            screw.bombCountdown = hole.screw->bombCountdown;
            plate.screws.Add(static_cast<int>(screws_.size()));
            screws_.push_back(std::move(screw));
        }
        plates_.push_back(std::move(plate));
    }
    for (const BoxEntryData& data : level.boxes) {
        Box box;
        box.color = data.color;
        const int amount = std::min<int>(data.holeAmount, static_cast<int>(data.holes.size()));
        for (int i = 0; i < amount; ++i) (data.holes[static_cast<std::size_t>(i)] == ScrewType::Heart ? box.heartHoles : box.normalHoles)++;
        boxes_.push_back(box);
    }

    // Each plate's hanging outline about each of its screws, worked out once.
    std::vector<std::vector<std::pair<int, Outline>>> hanging(plates_.size());
    for (std::size_t p = 0; p < plates_.size(); ++p)
        for (int s = 0; s < ScrewCount(); ++s)
            if (plates_[p].screws.Has(s))
                hanging[p].emplace_back(s, PlateGeometry::HangingOutline(plates_[p].outline, screws_[static_cast<std::size_t>(s)].position));

    covers_.resize(screws_.size());
    coveredBy_.resize(plates_.size());
    for (int s = 0; s < ScrewCount(); ++s) {
        const Screw& screw = screws_[static_cast<std::size_t>(s)];
        const int layer = plates_[static_cast<std::size_t>(screw.plate)].layer;
        for (std::size_t p = 0; p < plates_.size(); ++p) {
            if (plates_[p].layer >= layer) continue;
            Cover cover;
            cover.plate = static_cast<int>(p);
            cover.fixed = PlateGeometry::OverlapsCircle(plates_[p].outline, screw.position, kBlockRadius);
            for (const auto& [pivot, outline] : hanging[p])
                if (PlateGeometry::OverlapsCircle(outline, screw.position, kBlockRadius)) cover.hangers.Add(pivot);
            if (cover.fixed || !cover.hangers.Empty()) {
                covers_[static_cast<std::size_t>(s)].push_back(cover);
                coveredBy_[p].push_back(s);
            }
        }
    }
}

int ScrewBoard::IndexOf(const std::string& id) const {
    for (std::size_t i = 0; i < screws_.size(); ++i)
        if (screws_[i].id == id) return static_cast<int>(i);
    return -1;
}

bool ScrewBoard::IsBlocked(int s, const ScrewSet& onPlate) const {
    for (const Cover& cover : covers_[static_cast<std::size_t>(s)]) {
        const ScrewSet left = onPlate.And(plates_[static_cast<std::size_t>(cover.plate)].screws);
        const int n = left.Count();
        if (n == 0) continue;
        if (cover.fixed) return true;
        if (n == 1 && left.Intersects(cover.hangers)) return true;
    }
    return false;
}

bool ScrewBoard::IsBombCovered(int s, const ScrewSet& onPlate) const {
    for (const Cover& cover : covers_[static_cast<std::size_t>(s)])
        if (cover.fixed && onPlate.And(plates_[static_cast<std::size_t>(cover.plate)].screws).Count() >= 2) return true;
    return false;
}

}  // namespace glasspin
