/*
 * Fills the engine's type registry with the game's types, each under a name string, and describes
 * EventPropagator, whose other method is inline in its header.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/CameraFit.h"
#include "game/Cannon.h"
#include "game/CannonFuse.h"
#include "game/EventPropagator.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ObjectPath.h"
#include "game/PlayerController.h"
#include "game/ProjectPalette.h"
#include "game/Ragdoll.h"
#include "game/Recolour.h"
#include "game/SwipeDetector.h"
#include "game/TargetZone.h"
#include "game/BlobShadow.h"
#include "game/CameraShake.h"
#include "game/CannonJuice.h"
#include "game/RagdollLook.h"
#include "game/Upright.h"
#include "game/WinMoment.h"

// Registering PropagateEvent as an operation lets it be reached by name, and registering m_event
// as a field lets the actions it invokes be set from outside the code.
void EventPropagator::Describe(engine::TypeBuilder<EventPropagator>& t) {
    t.Field("m_event", &EventPropagator::m_event).Operation("PropagateEvent", &EventPropagator::PropagateEvent);
}

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Get();
    // The string, not the C++ class name, is what a type is registered under. Renaming a class
    // leaves the string as it is, while changing a string means changing whatever refers to the
    // type by that name.
    registry.Register<GameManager>("GameManager");
    // Declares no Describe of its own: its events are static, so it has no per-object fields to
    // list.
    registry.Register<GameplayEvents>("GameplayEvents");
    registry.Register<Level>("Level");
    registry.Register<LevelManager>("LevelManager");
    registry.Register<Cannon>("Cannon");
    registry.Register<CannonFuse>("CannonFuse");
    registry.Register<Ragdoll>("Ragdoll");
    registry.Register<ObjectPath>("ObjectPath");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<TargetZone>("TargetZone");
    registry.Register<SwipeDetector>("SwipeDetector");
    registry.Register<EventPropagator>("EventPropagator");
    // The one entry that goes through RegisterAsset, because a palette is an asset and not a
    // component on an object.
    registry.RegisterAsset<ProjectPalette, PellGameplay::SimplePaletteScriptable>("ProjectPalette");
    registry.Register<ProjectPaletteManager, PellGameplay::SimplePaletteManager>("ProjectPaletteManager");
    registry.Register<Recolour>("Recolour");
    registry.Register<CameraFit>("CameraFit");
    registry.Register<BlobShadow>("BlobShadow");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<CannonJuice>("CannonJuice");
    registry.Register<RagdollLook>("RagdollLook");
    registry.Register<Upright>("Upright");
    registry.Register<WinMoment>("WinMoment");
}
