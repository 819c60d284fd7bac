#include "game/screw/hole.hpp"

#include "game/screw/board_refs.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {

void Hole::Awake() { trans = &transform(); }

void Hole::OnInit(int renderQueue) {
    borderRendQueue = renderQueue + 1;
    meshRendQueue = renderQueue - 5;
}

// The reservation alone decides. A physical probe around the hole would also catch screws that
// merely lie there, such as a screw still on a plate or a trigger screw left by a broken plate, and
// taking one of those as the occupant would make two holes claim one screw.
bool Hole::HasScrew() const {
    const Screw* s = Live(screw);
    return s != nullptr && s->hole.Get() == this;
}

}  // namespace glasspin
