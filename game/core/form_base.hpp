#pragma once
// The base of the scenes' screen forms; it carries nothing of its own.
#include "engine/core/object.hpp"

namespace glasspin {

class FormBase : public engine::Component {};

}  // namespace glasspin
