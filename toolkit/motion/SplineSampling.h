#pragma once
// Parameter sampling shared by what draws and places along a spline (the drawer's line points
// among them), and the "up" axes used when something is turned to face along one.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace PellGameplay {

class Spline;

// Most samples one drawer or placer takes; larger authored values are refused with an error.
inline constexpr float MAX_SPLINE_SAMPLES = 100000.f;

// Calls fn(t) for k = 0, 1, 2, ... while k <= limit (inclusive) or k < limit, with t advanced by
// repeated addition of 1 / perUnit, as authored densities expect (2.5 per unit: 0, 0.4, 0.8).
template <class Fn>
void ForEachSplineSample(float perUnit, float limit, bool inclusive, Fn&& fn) {
    const float step = 1.f / perUnit;
    float t = 0.f;
    for (int k = 0; inclusive ? k <= limit : k < limit; ++k) {
        fn(t);
        t += step;
    }
}

// The positions a line through the spline shows: floor(accuracy) + 1 samples of GetPoint at
// t = 0, 1/accuracy, ...; none for a negative accuracy. `out` is refilled (its storage reused).
// False, with `out` empty, when the accuracy asks for more than MAX_SPLINE_SAMPLES.
bool SampleSplineLine(const Spline& spline, float accuracy, std::vector<engine::Vec3>& out);

// The object's axis for a direction value UP 0, DOWN 1, FORWARD 2, BACKWARD 3, LEFT 4, RIGHT 5;
// the zero vector for any other value.
engine::Vec3 DirectionAxis(const engine::Transform& transform, int direction);

// Turns `turned` to look at the world point `target` with the given up; a zero up (an unknown
// direction value) means the world's up, so the turn stays well defined.
void LookAlong(engine::Transform& turned, const engine::Vec3& target, const engine::Vec3& up);

}  // namespace PellGameplay
