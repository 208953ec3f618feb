#pragma once
// Puts copies of a template along a spline before the first frame: ceil(m_density) copies at
// t = 0, 1/m_density, ... (t = 1 never gets one), at the world positions the spline returns,
// as children of this object, optionally turned to face along the spline. The copies are not
// tracked afterwards.

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "toolkit/motion/Spline.h"

namespace PellGameplay {

class SplinePlacer : public engine::Component {
public:
    // Which axis of the placer's own object is "up" for the turn.
    enum class DirectionVector { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

    static void Describe(engine::TypeBuilder<SplinePlacer>& t);
    void OnFirstFrame() override;

    engine::Ref<Spline> m_spline;
    float m_density = 3.f;  // copies per unit of t
    std::shared_ptr<const engine::Template> m_objectToSpawn;
    bool m_faceDirection = false;
    DirectionVector m_rotationDirection = DirectionVector::UP;
};

}  // namespace PellGameplay

ENGINE_ENUM_NAMES(PellGameplay::SplinePlacer::DirectionVector,
                  {"UP", PellGameplay::SplinePlacer::DirectionVector::UP},
                  {"DOWN", PellGameplay::SplinePlacer::DirectionVector::DOWN},
                  {"FORWARD", PellGameplay::SplinePlacer::DirectionVector::FORWARD},
                  {"BACKWARD", PellGameplay::SplinePlacer::DirectionVector::BACKWARD},
                  {"LEFT", PellGameplay::SplinePlacer::DirectionVector::LEFT},
                  {"RIGHT", PellGameplay::SplinePlacer::DirectionVector::RIGHT});
