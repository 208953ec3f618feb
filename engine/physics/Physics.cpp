/*
 * Keeps one process-wide set of gravity and layer masks, fills it from a settings asset, and hands
 * ray casts to a world's physics system. PhysicsSettings checks its own data: Validate refuses
 * broken layer lists and pairs, while a gravity out of bounds is only reported and replaced.
 * ApplySettings then turns the asset into layer names and masks. The physics system reads the
 * masks whenever it filters a pair and compares gravity before each step and ray cast, so changes
 * made here reach running worlds without further calls.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Bit b of masks[a] is set while layers a and b collide. All bits start set, so every pair
// collides until settings or code say otherwise.
struct ProjectSettings {
    std::array<unsigned, Layers::COUNT> masks;
    Vec3 gravity{0.f, -9.81f, 0.f};
    bool loaded = false;
    ProjectSettings() { masks.fill(Physics::ALL_LAYERS); }
};
// Built on first call, so other static initialisers may use it whatever their order.
ProjectSettings& S() {
    static ProjectSettings s;
    return s;
}
bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::COUNT; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// PhysicsSettings
// ---------------------------------------------------------------------------------------------

void PhysicsSettings::Describe(FieldBuilder<PhysicsSettings>& t) {
    t.Field("m_layers", &PhysicsSettings::m_layers)
        .Field("m_ignoredCollisions", &PhysicsSettings::m_ignoredCollisions)
        .Field("m_gravity", &PhysicsSettings::m_gravity);
}

// Returns the first fault met, or an empty text when there is none. The pair checks come last
// because they look names up in the layer list.
std::string PhysicsSettings::Validate() {
    if (m_layers.empty() || m_layers[0] != "Default")
        return "m_layers: the first layer must be \"Default\"";
    if (m_layers.size() > static_cast<std::size_t>(Layers::COUNT))
        return "m_layers: at most " + std::to_string(Layers::COUNT) + " layers, found " +
               std::to_string(m_layers.size());
    // Empty names may repeat, which lets a list leave layer numbers unnamed. The later of two
    // equal names is blamed: ["Default", "A", "A"] reports m_layers[2].
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (!m_layers[i].empty() && m_layers[i] == m_layers[j])
                return "m_layers[" + std::to_string(i) + "]: \"" + m_layers[i] + "\" is named twice";
    // An empty entry in m_layers is a gap, so an empty name in a pair counts as unknown.
    auto known = [&](const std::string& name) {
        return !name.empty() && std::find(m_layers.begin(), m_layers.end(), name) != m_layers.end();
    };
    for (std::size_t i = 0; i < m_ignoredCollisions.size(); ++i) {
        const auto& pair = m_ignoredCollisions[i];
        std::string where = "m_ignoredCollisions[" + std::to_string(i) + "]";
        if (pair.size() != 2) return where + ": expected two layer names";
        for (const std::string& name : pair)
            if (!known(name)) return where + ": unknown layer \"" + name + "\"";
    }
    return {};
}

Vec3 PhysicsSettings::UsableGravity() const {
    // Written so that a NaN axis fails the bound too.
    const bool usable = std::fabs(m_gravity.x) <= MAX_GRAVITY && std::fabs(m_gravity.y) <= MAX_GRAVITY &&
                        std::fabs(m_gravity.z) <= MAX_GRAVITY;
    // One bad axis replaces the whole vector: [5, -2000, 0] gives [0, -9.81, 0], not a clamped y.
    return usable ? m_gravity : DEFAULT_GRAVITY;
}

void PhysicsSettings::ReportFaults(ValidationReport& report) const {
    // A NaN axis is reported too, since NaN compares unequal to the default that replaced it.
    if (UsableGravity() == m_gravity) return;
    report.Fault("m_gravity", "[" + ShortNumber(m_gravity.x) + ", " + ShortNumber(m_gravity.y) + ", " +
                                  ShortNumber(m_gravity.z) + "] is beyond " + ShortNumber(MAX_GRAVITY) +
                                  " m/s2 on an axis; [0, -9.81, 0] is used");
}

// ---------------------------------------------------------------------------------------------
// Physics
// ---------------------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           unsigned layerMask, bool includeTriggers) {
    World* world = World::Current();
    if (!world) return std::nullopt;
    return Raycast(*world, origin, direction, maxDistance, layerMask, includeTriggers);
}

std::optional<RaycastHit> Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, unsigned layerMask, bool includeTriggers) {
    // Looks the system up without creating one, unlike PhysicsSystem::Of, so a query leaves the
    // world as it was.
    PhysicsSystem* system = world.GetSystem<PhysicsSystem>();
    if (!system) return std::nullopt;  // nothing in this world has a collider
    return system->Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

const Vec3& Physics::GetGravity() { return S().gravity; }
void Physics::SetGravity(const Vec3& gravity) { S().gravity = gravity; }

bool Physics::GetLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    // If layer 2 ignores itself, masks[2] is 0xfffffffb, and shifting it right by 2 leaves a
    // lowest bit of 0: no collision.
    return (S().masks[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics::SetLayerCollision: layers must be 0.." + std::to_string(Layers::COUNT - 1) + ", found " +
                   std::to_string(layerA) + " and " + std::to_string(layerB));
        return;
    }
    // Both rows change together to keep the matrix symmetric, because callers ask about a pair in
    // either order.
    auto& m = S().masks;
    auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    if (collide) {
        m[a] |= 1u << layerB;
        m[b] |= 1u << layerA;
    } else {
        m[a] &= ~(1u << layerB);
        m[b] &= ~(1u << layerA);
    }
}

unsigned Physics::CollisionMaskOf(int layer) {
    return ValidLayer(layer) ? S().masks[static_cast<std::size_t>(layer)] : 0u;
}

// Replaces earlier settings instead of adding to them. Names must be set before the pairs are
// read, since NameToLayer resolves those; layers past the end of the list get an empty name, so
// none keeps an old one.
void Physics::ApplySettings(const PhysicsSettings& settings) {
    for (int i = 0; i < Layers::COUNT; ++i) {
        auto index = static_cast<std::size_t>(i);
        Layers::SetName(i, index < settings.m_layers.size() ? settings.m_layers[index] : std::string());
    }
    // Without this refill, pairs ignored by earlier settings would stay ignored.
    S().masks.fill(ALL_LAYERS);
    for (const auto& pair : settings.m_ignoredCollisions)
        if (pair.size() == 2) {
            int a = Layers::NameToLayer(pair[0]), b = Layers::NameToLayer(pair[1]);
            if (a >= 0 && b >= 0) SetLayerCollision(a, b, false);
        }
    S().gravity = settings.UsableGravity();
    S().loaded = true;
}

// On failure the names, masks and gravity in force stay as they are, and SettingsLoaded does not
// change.
bool Physics::LoadSettings(AssetDatabase& assets, std::string_view path) {
    auto settings = assets.Load<PhysicsSettings>(path);
    if (!settings.Ok()) {
        Log::Error("physics settings: " + settings.ErrorText());
        return false;
    }
    ApplySettings(*settings.Value());
    return true;
}

bool Physics::SettingsLoaded() { return S().loaded; }

}  // namespace engine
