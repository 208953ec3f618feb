/*
 * Carries one level from spawn to clean-up: InitialiseLevel puts a ragdoll at the start point,
 * LevelStarted sets it walking and CleanLevel destroys it. The status only records the stage set
 * last and blocks no call. Missing set-up is logged and not fatal, so the status moves on even
 * when no ragdoll was spawned.
 */
#include "game/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Renderers.h"
#include "game/Ragdoll.h"
#include "game/TargetZone.h"

void Level::Describe(engine::TypeBuilder<Level>& t) {
    t.Field("m_startPlatform", &Level::m_startPlatform)
        .Field("m_ragdollTemplate", &Level::m_ragdollTemplate)
        .Field("m_activeRagdoll", &Level::m_activeRagdoll)
        .Field("m_levelStatus", &Level::m_levelStatus)
        .Operation("InitialiseLevel", &Level::InitialiseLevel)
        .Operation("LevelStarted", &Level::LevelStarted)
        .Operation("CleanLevel", &Level::CleanLevel);
}

void Level::ReportFaults(engine::ValidationReport& report) const {
    if (!GetObject().GetComponentInChildren<TargetZone>(true))
        report.Fault("", "the level has no goal (no TargetZone at or below \"" + GetObject().GetName() +
                             "\"), so it can never be won");
}

void Level::InitialiseLevel() {
    SpawnRagdoll();
    m_levelStatus = LevelStatus::IDLE;
}

void Level::LevelStarted() {
    if (engine::SceneObject* ragdoll = m_activeRagdoll.Get())
        if (auto* walker = ragdoll->GetComponent<Ragdoll>()) walker->WalkOffEdge();
    m_levelStatus = LevelStatus::PLAYING;
}

engine::Vec3 Level::GetLevelStartPoint() const {
    engine::SceneObject* platform = m_startPlatform.Get();
    if (!platform) {
        engine::Log::Error("Level: m_startPlatform is not set", &GetObject());
        // The level's own position stands in, so a ragdoll can still be spawned without a
        // platform.
        return GetTransform().GetPosition();
    }
    engine::Vec3 p = platform->GetTransform().GetPosition();
    auto* renderer = platform->GetComponent<engine::MeshRenderer>();
    // A platform without a renderer and a renderer without a mesh both end as null here and share
    // the error below, which returns the platform's position unraised.
    const engine::Mesh* mesh = renderer ? renderer->GetMesh().get() : nullptr;
    if (!mesh) {
        engine::Log::Error("Level: the start platform \"" + platform->GetName() + "\" has no mesh", &GetObject());
        return p;
    }
    // The mesh's own bounds: the platform's scale is deliberately left out.
    p.y += mesh->GetBounds().Extents().y * 0.5f;
    return p;
}

void Level::CleanLevel() {
    // Once a cannon has taken the ragdoll the reference is empty, and there is nothing left to
    // destroy here.
    if (engine::SceneObject* ragdoll = m_activeRagdoll.Get()) GetWorld()->Destroy(ragdoll);
}

void Level::SpawnRagdoll() {
    if (!m_ragdollTemplate) {
        engine::Log::Error("Level: m_ragdollTemplate is not set; no ragdoll is spawned", &GetObject());
        return;
    }
    engine::SceneObject* ragdoll = GetWorld()->Instantiate(*m_ragdollTemplate, &GetObject());
    // Kept as a reference and not as a raw pointer, so ActiveRagdoll() gives none after the
    // ragdoll is destroyed elsewhere.
    m_activeRagdoll = ragdoll->GetRef();
    ragdoll->GetTransform().SetPosition(GetLevelStartPoint());
}
