#include "game/Upright.h"

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"

// No authored fields: it only keeps its object upright.
void Upright::Describe(engine::TypeBuilder<Upright>&) {}

void Upright::Straighten() { GetTransform().SetRotation(engine::Quat(1.f, 0.f, 0.f, 0.f)); }
