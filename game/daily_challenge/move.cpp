/*
 * Exchanges the bolts of two nuts in the links at once, then unscrews the moved bolt, carries it
 * over and screws it in, each phase started by the callback of the one before.
 */
#include "game/daily_challenge/move.hpp"

#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/nut_base.hpp"

namespace glasspin {

Move::Move(NutBase* from, NutBase* to) : n1(engine::HandleOf(from)), n2(engine::HandleOf(to)) {}

void Move::Execute(std::function<void()> onComplete) {
    NutBase* from = n1.Get();
    NutBase* to = n2.Get();
    if (!from || !to) return;
    const engine::Vector3 destination = to->MyTransform().LocalPosition();
    // Both bolts are read before either link changes, because SetBolt overwrites the nut's own
    // link.
    Bolt* moving = from->GetBolt();
    Bolt* displaced = to->GetBolt();
    // Relink first, so the rules see the bolt where it is going.
    from->SetBolt(displaced);
    to->SetBolt(moving);
    if (!moving) return;
    auto land = [moving, onComplete = std::move(onComplete), destination]() mutable {
        moving->Move(destination, [moving, onComplete = std::move(onComplete)]() mutable {
            moving->ScrewIn(std::move(onComplete));
        });
    };
    // A bolt that is already out skips the unscrewing and travels at once.
    if (moving->IsScrewedIn())
        moving->ScrewOut(std::move(land));
    else
        land();
}

}  // namespace glasspin
