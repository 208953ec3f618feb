#pragma once
// Serves the authoring tool only (fitting a box collider to what the object shows); it has no
// fields and does nothing at run time. Registered so that scenes that carry it load.

#include "engine/core/Component.h"

namespace PellGameplay {

class MatchBoxCollider : public engine::Component {};

}  // namespace PellGameplay
