#pragma once
// Takes a copy of an element from a pool every m_interval seconds, sends it off from the
// spawner's position at m_velocity and returns it to the pool m_lifetime seconds later; after the
// first round no new copies are made. Shows a pool at work in authored scenes.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "toolkit/motion/Pool.h"

namespace PellGameplay {

class PoolSpawner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PoolSpawner>& t);
    void OnFirstFrame() override;
    void OnFrame() override;

    // Copies waiting in the pool now.
    int WaitingCount() const { return m_pool ? m_pool->WaitingCount() : 0; }
    int ActiveCount() const { return static_cast<int>(m_active.size()); }

    engine::Ref<engine::Component> m_element;  // its object is the element copied; usually inactive
    int m_initialSize = 4;
    float m_interval = 0.5f;   // seconds between two spawns
    float m_lifetime = 2.f;    // seconds a copy is out before it goes back
    engine::Vec3 m_velocity{1.f, 0.f, 0.f};  // units per second, in world space

private:
    struct Out {
        engine::Ref<engine::Component> element;
        double returnAt;
    };
    std::unique_ptr<Pool> m_pool;
    std::vector<Out> m_active;
    double m_nextSpawn = 0.0;
};

}  // namespace PellGameplay
