#pragma once
// Builds scene objects for the motion toolkit's tests: a detached object gets its components and
// values first and is then attached, so creation calls see them as an authored scene would.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/motion/Spline.h"

namespace motion_test {

using engine::Vec3;
using Mode = PellGameplay::Spline::BezierControlPointMode;

class MotionFixture : public engine::testing::WorldFixture {
public:
    MotionFixture();

    // An object that is not yet in the world; Attach puts it there (and runs creation calls).
    std::shared_ptr<engine::SceneObject> Detached(std::string name) { return std::make_shared<engine::SceneObject>(std::move(name)); }
    engine::SceneObject* Attach(const std::shared_ptr<engine::SceneObject>& object, engine::SceneObject* parent = nullptr);

    // A spline with these points and modes (Free for each anchor when none are given), created.
    PellGameplay::Spline* MakeSpline(std::vector<Vec3> points, std::vector<Mode> modes = {}, bool loop = false,
                                     bool distributed = false);
    // Points of n straight curves of lengths `lengths` along +x from the origin, handles at thirds,
    // so that t within each curve maps linearly to distance.
    static std::vector<Vec3> StraightChain(const std::vector<float>& lengths);
};

}  // namespace motion_test
