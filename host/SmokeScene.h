#pragma once
// Components of the engine's own smoke scene, which the host runs until a game scene exists.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace host {

// Turns its object at a steady rate.
class SmokeSpinner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SmokeSpinner>& t);
    void OnFrame() override;

    engine::Vec3 m_degreesPerSecond{0.f, 90.f, 0.f};
};

void RegisterSmokeTypes();

}  // namespace host
