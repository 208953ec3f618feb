#pragma once
// Keeps its object standing upright in the world whatever its parents turn to: a cannon's
// carriage stays on its feet while the level tilts the cannon.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Upright : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Upright>& t);
    void OnFirstFrame() override { Straighten(); }
    void OnAfterFrame() override { Straighten(); }

private:
    void Straighten();
};
