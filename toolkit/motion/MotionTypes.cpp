/*
 * Makes the motion toolkit's components known to the engine by name. RegisterMotionTypes hands
 * each type to the shared type registry, and the three Describe functions here bind the authored
 * fields of their classes to the names the engine sees. It has to run before a scene with these
 * components is loaded or Pool copies one, as copies do not carry a component whose type is not
 * registered.
 */
#include "toolkit/motion/MotionTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/CameraAutoFit.h"
#include "toolkit/motion/Chunk.h"
#include "toolkit/motion/ExecuteOnTrigger.h"
#include "toolkit/motion/KillMePlease.h"
#include "toolkit/motion/MatchBoxCollider.h"
#include "toolkit/motion/Pattern.h"
#include "toolkit/motion/PatternDrawer.h"
#include "toolkit/motion/PatternMovement.h"
#include "toolkit/motion/PoolSpawner.h"
#include "toolkit/motion/Spline.h"
#include "toolkit/motion/SplineDrawer.h"
#include "toolkit/motion/SplinePlacer.h"

namespace PellGameplay {

void Chunk::Describe(engine::TypeBuilder<Chunk>& t) {
    t.Field("m_endPoint", &Chunk::m_endPoint)
        .Field("m_helperLinesOffset", &Chunk::m_helperLinesOffset)
        .Field("m_drawGizmos", &Chunk::m_drawGizmos);
}

void ExecuteOnTrigger::Describe(engine::TypeBuilder<ExecuteOnTrigger>& t) {
    t.Field("m_events", &ExecuteOnTrigger::m_events);
}

// OnCreate reads m_killTime once, so the authored value has to be in place before then; left at 0
// the object is destroyed without delay.
void KillMePlease::Describe(engine::TypeBuilder<KillMePlease>& t) {
    t.Field("m_killTime", &KillMePlease::m_killTime);
}

void RegisterMotionTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Spline>("Spline");
    registry.Register<SplineDrawer>("SplineDrawer");
    registry.Register<SplinePlacer>("SplinePlacer");
    registry.Register<PatternMovement>("PatternMovement");
    registry.Register<Pattern>("Pattern");
    registry.Register<PatternDrawer>("PatternDrawer");
    registry.Register<CameraAutoFit>("CameraAutoFit");
    registry.Register<Chunk>("Chunk");
    registry.Register<KillMePlease>("KillMePlease");
    registry.Register<ExecuteOnTrigger>("ExecuteOnTrigger");
    registry.Register<MatchBoxCollider>("MatchBoxCollider");
    registry.Register<PoolSpawner>("PoolSpawner");
}

}  // namespace PellGameplay
