#include "game/Upright.h"

#include "engine/core/SceneObject.h"

void Upright::Straighten() { GetTransform().SetRotation(engine::Quat(1.f, 0.f, 0.f, 0.f)); }
