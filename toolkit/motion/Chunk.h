#pragma once
// Level-chunk marker: where the chunk ends. The helper-line offset and the gizmo switch only steer
// the guide lines an authoring view draws.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class Chunk : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Chunk>& t);
    const engine::Vec3& EndPoint() const { return m_endPoint; }

    engine::Vec3 m_endPoint{0.f};
    engine::Vec3 m_helperLinesOffset{0.f};
    bool m_drawGizmos = true;
};

}  // namespace PellGameplay
