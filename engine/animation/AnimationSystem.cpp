/*
 * Keeps a list of plain pointers to controllers and updates them in the order they were added. The
 * list owns nothing, so a controller has to be removed before its memory goes. OnAnimate and
 * Remove share m_iterating, which decides whether a leaving entry is erased or only nulled.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"

namespace engine {

AnimationSystem& AnimationSystem::In(World& world) {
    if (auto* existing = world.GetSystem<AnimationSystem>()) return *existing;
    return world.AddSystem<AnimationSystem>();
}

// Adding a controller twice keeps one entry, so a pass doesn't advance it twice.
void AnimationSystem::Add(AnimationController& controller) {
    if (std::find(m_controllers.begin(), m_controllers.end(), &controller) == m_controllers.end())
        m_controllers.push_back(&controller);
}

void AnimationSystem::Remove(AnimationController& controller) {
    auto it = std::find(m_controllers.begin(), m_controllers.end(), &controller);
    if (it == m_controllers.end()) return;
    // Erasing during a pass would shift the entries: if A leaves [A, B, C] at index 0, B moves to
    // 0 and the loop goes on with C.
    if (m_iterating)
        *it = nullptr;
    else
        m_controllers.erase(it);
}

std::size_t AnimationSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(m_controllers.begin(), m_controllers.end(),
                                                  [](const AnimationController* c) { return c != nullptr; }));
}

void AnimationSystem::OnAnimate(float deltaTime) {
    // Events may enable, disable or destroy controllers: those that join now wait for the next
    // frame, those that leave leave a hole that is closed afterwards.
    bool outer = !m_iterating;
    m_iterating = true;
    // The loop uses indices because an Add during an update may reallocate the vector.
    std::size_t n = m_controllers.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AnimationController* c = m_controllers[i]) c->Update(deltaTime);
    if (outer) {
        m_iterating = false;
        std::erase(m_controllers, nullptr);
    }
}

}  // namespace engine
