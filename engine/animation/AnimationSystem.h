#pragma once
// Drives the live animation controllers of a world once per frame (WorldSystem::OnAnimate, with
// the frame's scaled time). Controllers add themselves when they become live, creating the
// system in their world if it has none, and leave when they stop being live.

#include <vector>

#include "engine/core/World.h"

namespace engine {

class AnimationController;

class AnimationSystem : public WorldSystem {
public:
    // The world's animation system, created on first use.
    static AnimationSystem& In(World& world);

    void Add(AnimationController& controller);
    void Remove(AnimationController& controller);
    std::size_t Count() const;

    void OnAnimate(float deltaTime) override;

private:
    std::vector<AnimationController*> m_controllers;  // in the order they became live; holes while iterating
    bool m_iterating = false;
};

}  // namespace engine
