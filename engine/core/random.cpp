/*
 * Holds the shared generator, built on the first call to Shared().
 */
#include "engine/core/random.hpp"

namespace engine {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
