#pragma once
// The goal of a level (a solid collider): when the ragdoll touches it, it plays the impact and a
// delayed grunt, shows the win effect and completes the level, once per level instance.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

class TargetZone : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";
    // The grunt starts this many samples (at 44,100 per second, about 0.34 s) after the impact.
    static constexpr std::uint64_t GRUNT_DELAY = 15000;

    static void Describe(engine::TypeBuilder<TargetZone>& t);

    bool IsTargetReached() const { return m_targetReached; }

    void OnContactEntered(const engine::Contact& contact) override;

    // Designer-set: the win effect, inactive until the goal is reached.
    engine::Ref<engine::SceneObject> m_winVfxObject;

private:
    bool m_targetReached = false;
};
