/*
 * A component that turns its object, with the description and registration the type registry uses.
 */
#include "host/SmokeScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

namespace host {

void SmokeSpinner::Describe(engine::TypeBuilder<SmokeSpinner>& t) {
    t.Field("m_degreesPerSecond", &SmokeSpinner::m_degreesPerSecond);
}

// At 90 degrees per second, a DeltaTime of 1/60 s turns the object by 1.5 degrees.
void SmokeSpinner::OnFrame() { GetTransform().Rotate(m_degreesPerSecond * engine::Time::DeltaTime()); }

void RegisterSmokeTypes() { engine::TypeRegistry::Get().Register<SmokeSpinner>("SmokeSpinner"); }

}  // namespace host
