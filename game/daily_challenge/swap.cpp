#include "game/daily_challenge/swap.hpp"

#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/nut_base.hpp"

namespace glasspin {

Swap::Swap(const std::vector<NutBase*>& set) {
    for (NutBase* n : set) nuts.push_back(engine::HandleOf(n));
}

std::vector<NutBase*> Swap::Nuts() const {
    std::vector<NutBase*> out;
    for (const auto& h : nuts)
        if (NutBase* n = h.Get()) out.push_back(n);
    return out;
}

void Swap::Execute(std::function<void()> onComplete) {
    std::vector<NutBase*> set = Nuts();
    if (set.empty() || set.size() != nuts.size()) return;
    NutBase* first = set.front();
    // Walk the cycle from the first nut: it hands its bolt to the nut of that bolt's id and
    // takes that nut's bolt, until its own id comes round.
    for (std::size_t guard = 0; guard < set.size() && first->GetBolt() && first->GetBolt()->Id() != first->Id(); ++guard) {
        NutBase* partner = nullptr;
        for (std::size_t j = 1; j < set.size() && !partner; ++j)
            if (set[j]->Id() == first->GetBolt()->Id()) partner = set[j];
        if (!partner) break;
        Bolt* mine = first->GetBolt();
        Bolt* theirs = partner->GetBolt();
        first->SetBolt(theirs);
        partner->SetBolt(mine);
    }
    for (std::size_t i = 0; i < set.size(); ++i) {
        Bolt* bolt = set[i]->GetBolt();
        if (!bolt) continue;
        const engine::Vector3 destination = set[i]->MyTransform().LocalPosition();
        std::function<void()> done;
        if (i + 1 == set.size()) done = onComplete;
        bolt->ScrewOut([bolt, destination, done]() mutable {
            bolt->Move(destination, [bolt, done]() mutable { bolt->ScrewIn(std::move(done)); });
        });
    }
}

}  // namespace glasspin
