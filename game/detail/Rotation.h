#pragma once

#include "engine/core/SceneObject.h"

namespace GameDetail {

// The shortest rotation that turns direction `from` onto direction `to` (neither need be unit).
inline engine::Quat FromToRotation(engine::Vec3 from, engine::Vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    const float d = glm::dot(from, to);
    if (d < -0.9999f) {
        engine::Vec3 axis = glm::cross(from, engine::Vec3(1, 0, 0));
        if (glm::length(axis) < 1e-3f) axis = glm::cross(from, engine::Vec3(0, 0, 1));
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const engine::Vec3 c = glm::cross(from, to);
    return glm::normalize(engine::Quat(1.f + d, c.x, c.y, c.z));
}

// Turns a transform so that its up axis points along `up`, as little as possible.
inline void SetUp(engine::Transform& t, const engine::Vec3& up) {
    t.SetRotation(FromToRotation(t.Up(), up) * t.GetRotation());
}

}  // namespace GameDetail
