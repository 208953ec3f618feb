#pragma once
// Destroys its object m_killTime seconds of game time after the object is created.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace PellGameplay {

class KillMePlease : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<KillMePlease>& t);
    void OnCreate() override { GetWorld()->Destroy(&GetObject(), m_killTime); }

    float m_killTime = 0.f;  // seconds
};

}  // namespace PellGameplay
