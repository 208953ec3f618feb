#pragma once
// The component on the root object of every level template: the start platform, the ragdoll
// that the level spawns (and that cannons copy at a capture), and where the level stands.

#include <cstdint>
#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

enum class LevelStatus : std::int32_t { IDLE = 0, PLAYING = 1, COMPLETE = 2 };
ENGINE_ENUM_NAMES(LevelStatus, {"IDLE", LevelStatus::IDLE}, {"PLAYING", LevelStatus::PLAYING},
                  {"COMPLETE", LevelStatus::COMPLETE});

class Level : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Level>& t);

    const std::shared_ptr<const engine::Template>& RagdollTemplate() const { return m_ragdollTemplate; }
    // The ragdoll spawned on the start platform; none before the spawn and once a cannon took it.
    engine::SceneObject* ActiveRagdoll() const { return m_activeRagdoll.Get(); }
    LevelStatus CurrentLevelStatus() const { return m_levelStatus; }

    // Spawns the ragdoll on the start platform; the level is then IDLE.
    void InitialiseLevel();
    // Starts the ragdoll's walk off the platform; the level is then PLAYING.
    void LevelStarted();
    // World point on top of the start platform: its position raised by half the mesh's half-height.
    engine::Vec3 GetLevelStartPoint() const;
    // Destroys the spawned ragdoll (at the end of the frame).
    void CleanLevel();
    void SetLevelCompleteStateCompelte() { m_levelStatus = LevelStatus::COMPLETE; }
    // A level without a goal (a TargetZone at or below its root) can never be won.
    void ReportFaults(engine::ValidationReport& report) const override;

    // Designer-set.
    engine::Ref<engine::SceneObject> m_startPlatform;  // must carry a mesh
    std::shared_ptr<const engine::Template> m_ragdollTemplate;

private:
    void SpawnRagdoll();

    engine::Ref<engine::SceneObject> m_activeRagdoll;
    LevelStatus m_levelStatus = LevelStatus::IDLE;
};
