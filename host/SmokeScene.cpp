#include "host/SmokeScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace host {

void SmokeSpinner::OnFrame() { GetTransform().Rotate(m_degreesPerSecond * engine::Time::DeltaTime()); }

void RegisterSmokeTypes() { engine::TypeRegistry::Get().Register<SmokeSpinner>("SmokeSpinner"); }

}  // namespace host
