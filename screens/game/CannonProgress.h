#pragma once
// The game screen's progress through a level: a row of dots, one for each cannon of the active
// level, lit in turn (with a pop) as the ragdoll reaches a cannon it has not been in yet, so the
// player sees which cannon of how many holds it. The dots are made at run time, centred in the
// element's rectangle; a new or reloaded level starts the row again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Shapes.h"

class Cannon;

class CannonProgress : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CannonProgress>& t);

    int GetTotal() const { return static_cast<int>(m_dots.size()); }
    int GetReached() const { return static_cast<int>(m_reached.size()); }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Designer-set; canvas units.
    float m_dotSize = 34.f;
    float m_spacing = 18.f;
    engine::Color m_emptyColor{1.f, 1.f, 1.f, 0.35f};
    engine::Color m_reachedColor{1.f, 0.83f, 0.25f, 1.f};

private:
    void Build();
    void OnRagdollEnteredCannon(Cannon* cannon);

    std::vector<engine::Ref<engine::ui::RoundedRect>> m_dots;
    std::vector<float> m_pop;  // seconds left of each dot's pop
    std::vector<const Cannon*> m_cannons;
    std::vector<const Cannon*> m_reached;
};
