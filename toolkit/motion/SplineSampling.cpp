/*
 * Turns an accuracy into line points and a direction number into an axis, for components that work
 * along a spline.
 */
#include "toolkit/motion/SplineSampling.h"

#include "toolkit/motion/Spline.h"

namespace PellGameplay {

bool SampleSplineLine(const Spline& spline, float accuracy, std::vector<engine::Vec3>& out) {
    out.clear();
    if (accuracy > MAX_SPLINE_SAMPLES) return false;
    // Negative and NaN accuracies count as success with no points. Zero gives one point at t = 0,
    // and 4 gives five, ending at t = 1.
    if (!(accuracy >= 0.f)) return true;
    ForEachSplineSample(accuracy, accuracy, true, [&](float t) { out.push_back(spline.GetPoint(t)); });
    return true;
}

engine::Vec3 DirectionAxis(const engine::Transform& transform, int direction) {
    switch (direction) {
        case 0: return transform.Up();
        case 1: return -transform.Up();
        case 2: return transform.Forward();
        case 3: return -transform.Forward();
        case 4: return -transform.Right();
        case 5: return transform.Right();
        default: return engine::Vec3(0.f);
    }
}

void LookAlong(engine::Transform& turned, const engine::Vec3& target, const engine::Vec3& up) {
    // The squared length is enough to detect a zero vector.
    turned.LookAt(target, glm::dot(up, up) > 0.f ? up : engine::VEC3_UP);
}

}  // namespace PellGameplay
