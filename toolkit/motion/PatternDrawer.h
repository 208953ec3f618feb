#pragma once
// The straight paths that show the position movements of an object: one two-point line, from
// m_initial to m_end, per POSITION movement, in component order. Other movement types have none.

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "toolkit/motion/PatternMovement.h"

namespace PellGameplay {

inline std::vector<std::pair<engine::Vec3, engine::Vec3>> PatternLineSegments(const engine::SceneObject& object) {
    std::vector<std::pair<engine::Vec3, engine::Vec3>> lines;
    for (PatternMovement* m : object.GetComponents<PatternMovement>())
        if (m->PatternType() == PatternMovement::TYPE::POSITION) lines.emplace_back(m->Initial(), m->End());
    return lines;
}

}  // namespace PellGameplay
