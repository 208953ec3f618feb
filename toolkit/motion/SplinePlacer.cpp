/*
 * Places copies of a template along a spline once, in OnFirstFrame. Missing references and too
 * high a density are logged and place nothing; otherwise each sampled parameter yields one copy,
 * turned if m_faceDirection is set.
 */
#include "toolkit/motion/SplinePlacer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/SplineSampling.h"

namespace PellGameplay {

void SplinePlacer::Describe(engine::TypeBuilder<SplinePlacer>& t) {
    t.Field("m_spline", &SplinePlacer::m_spline)
        .Field("m_density", &SplinePlacer::m_density)
        .Field("m_objectToSpawn", &SplinePlacer::m_objectToSpawn)
        .Field("m_faceDirection", &SplinePlacer::m_faceDirection)
        .Field("m_rotationDirection", &SplinePlacer::m_rotationDirection);
}

void SplinePlacer::OnFirstFrame() {
    Spline* spline = m_spline.Get();
    if (!spline) {
        engine::Log::Error("Spline is null", &GetObject());
        return;
    }
    if (!m_objectToSpawn) {
        engine::Log::Error("Object to spawn on spline is null", &GetObject());
        return;
    }
    // Zero, negative and NaN densities place nothing, without an error, and never reach the
    // division by the density in the sampling loop.
    if (!(m_density > 0.f)) return;
    if (m_density > MAX_SPLINE_SAMPLES) {
        engine::Log::Error("SplinePlacer.m_density " + std::to_string(m_density) + " asks for more than " +
                               std::to_string(static_cast<int>(MAX_SPLINE_SAMPLES)) + " copies; nothing placed",
                           &GetObject());
        return;
    }
    engine::World* world = GetWorld();
    engine::Transform& self = GetTransform();
    // The enum's numbers must match the cases in DirectionAxis, so a reordering has to be made in
    // both.
    const engine::Vec3 up = DirectionAxis(self, static_cast<int>(m_rotationDirection));
    // The limit is exclusive: density 3 gives t = 0, 1/3 and 2/3.
    ForEachSplineSample(m_density, m_density, false, [&](float t) {
        engine::SceneObject* copy =
            world->Instantiate(*m_objectToSpawn, spline->GetPoint(t), engine::Quat(1.f, 0.f, 0.f, 0.f), &GetObject());
        if (m_faceDirection)
            LookAlong(copy->GetTransform(), self.GetLocalPosition() + spline->GetVelocity(t), up);
    });
}

}  // namespace PellGameplay
