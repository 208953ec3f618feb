#pragma once
// Ray casts, gravity and the layer-collision matrix, and the project's physics settings.
//
// The settings asset "Settings/Physics" names the layers ("Default" first, at most 32) and the
// pairs of layers that do not collide:
//   { "type": "PhysicsSettings", "m_layers": ["Default", "StandingPlatforms", "Ragdoll"],
//     "m_ignoredCollisions": [["Ragdoll", "Ragdoll"]], "m_gravity": [0, -9.81, 0] }
// Layer names and the matrix are project-wide (they outlive worlds), like the layer names of
// engine::Layers that they fill in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class World;

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // unit surface normal at the point
    float distance = 0.f;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // none for a static collider
};

class PhysicsSettings : public DataAsset {
public:
    // Gravity stronger than this (m/s², about a hundred times the Earth's) is a designer's fault:
    // it is reported when the settings load and the default gravity is used instead.
    static constexpr float MAX_GRAVITY = 1000.f;
    static constexpr Vec3 DEFAULT_GRAVITY{0.f, -9.81f, 0.f};

    static void Describe(FieldBuilder<PhysicsSettings>& t);
    std::string Validate() override;
    void ReportFaults(ValidationReport& report) const override;
    // m_gravity, or the default when it is out of bounds.
    Vec3 UsableGravity() const;

    std::vector<std::string> m_layers{"Default"};
    std::vector<std::vector<std::string>> m_ignoredCollisions;  // pairs of layer names
    Vec3 m_gravity = DEFAULT_GRAVITY;
};

class Physics {
public:
    static constexpr unsigned ALL_LAYERS = 0xffffffffu;
    static constexpr float DEFAULT_MAX_DISTANCE = 1.0e5f;

    // The nearest collider along a ray of the current world, on a layer in layerMask; triggers
    // only when includeTriggers is set. Bodies are brought up to date with their transforms first.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = DEFAULT_MAX_DISTANCE,
                                             unsigned layerMask = ALL_LAYERS, bool includeTriggers = false);
    static std::optional<RaycastHit> Raycast(World& world, const Vec3& origin, const Vec3& direction,
                                             float maxDistance = DEFAULT_MAX_DISTANCE,
                                             unsigned layerMask = ALL_LAYERS, bool includeTriggers = false);

    static const Vec3& GetGravity();
    static void SetGravity(const Vec3& gravity);

    static bool GetLayerCollision(int layerA, int layerB);
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    // The layers that collide with the given one, as a bit mask.
    static unsigned CollisionMaskOf(int layer);

    // Names the layers, sets the matrix and the gravity.
    static void ApplySettings(const PhysicsSettings& settings);
    // Loads and applies "Settings/Physics"; false (after logging why) when it cannot.
    static bool LoadSettings(AssetDatabase& assets, std::string_view path = "Settings/Physics");
    static bool SettingsLoaded();
};

}  // namespace engine
