/*
 * Cycles copies between a pool and the scene. OnFirstFrame builds the pool only when the settings
 * pass, and OnFrame does nothing without it. Each frame moves the copies in m_active, takes back
 * the expired ones, then spawns at most one.
 */
#include "toolkit/motion/PoolSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void PoolSpawner::Describe(engine::TypeBuilder<PoolSpawner>& t) {
    t.Field("m_element", &PoolSpawner::m_element)
        .Field("m_initialSize", &PoolSpawner::m_initialSize)
        .Field("m_interval", &PoolSpawner::m_interval)
        .Field("m_lifetime", &PoolSpawner::m_lifetime)
        .Field("m_velocity", &PoolSpawner::m_velocity);
}

void PoolSpawner::OnFirstFrame() {
    if (!m_element) {
        engine::Log::Error("PoolSpawner.m_element is not set", &GetObject());
        return;
    }
    if (m_interval <= 0.f) {
        engine::Log::Error("PoolSpawner.m_interval must be more than 0", &GetObject());
        return;
    }
    m_pool = std::make_unique<Pool>(true, m_element.Get(), m_initialSize, &GetTransform());
    m_nextSpawn = engine::Time::GameTime();
}

void PoolSpawner::OnFrame() {
    if (!m_pool) return;
    const double now = engine::Time::GameTime();
    const float dt = engine::Time::DeltaTime();
    for (auto& out : m_active)
        if (engine::Component* c = out.element.Get()) c->GetTransform().Translate(m_velocity * dt);
    // A copy whose reference has gone null is dropped without a return. Returns come before the
    // spawn, so a copy expiring now is already back in the pool.
    std::erase_if(m_active, [&](const Out& out) {
        engine::Component* c = out.element.Get();
        if (c && now < out.returnAt) return false;
        if (c) m_pool->ReturnElement(c);
        return true;
    });
    if (now >= m_nextSpawn) {
        // Counting from now avoids a burst after a long frame: a spawn due at 1.0 but made at 1.8
        // puts the next at 2.3.
        m_nextSpawn = now + m_interval;
        if (auto* c = m_pool->GetElement<engine::Component>(nullptr, true)) {
            c->GetTransform().SetPosition(GetTransform().GetPosition());
            m_active.push_back({engine::MakeRef(c), now + m_lifetime});
        }
    }
}

}  // namespace PellGameplay
