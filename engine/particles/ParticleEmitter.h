#pragma once
// An emitter of particles: short-lived quads that always face the camera, each moving with its
// own velocity under gravity and drag, growing or shrinking and changing colour over its life.
// All of an emitter's particles go to the renderer as one batch of triangles (one draw call).
//
// Emission: Play() releases m_burst particles at once and then m_rate per second (plus
// m_ratePerUnit per world unit the emitter moves, for trails) for m_duration seconds, or until
// Stop() when m_duration is 0. Particles already alive finish their lives after Stop().
// New particles start within m_radius of the emitter and fly inside a cone of m_spread degrees
// around the emitter's up axis (180: every direction).
//
// In files:
//   { "type": "ParticleEmitter", "m_burst": 12, "m_rate": 0, "m_lifetime": [0.4, 0.8],
//     "m_speed": [2, 4], "m_spread": 30, "m_gravity": [0, -9.8, 0], "m_size": [0.3, 0.5],
//     "m_sizeOverLife": [ { "time": 0, "value": 0.5 }, { "time": 1, "value": 1.5 } ],
//     "m_colorOverLife": [ [1, 1, 1, 0.8], [0.6, 0.6, 0.6, 0] ], "m_shape": "SOFT" }
// Confetti takes one of several colours per particle: "m_startColors": [ [1, 0, 0, 1], [0, 0, 1, 1] ].
//
// A designer's fault (a negative rate, burst, lifetime, speed or size, a range whose minimum is
// above its maximum, no colours) logs one error naming the object and field, and the emitter
// then emits nothing.

#include <cstdint>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/core/Random.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprites.h"

namespace engine {

// What one particle looks like: a soft round blob (smoke, dust, trails), a hard-edged disc
// (sparks, flashes) or a square (confetti).
enum class ParticleShape { SOFT, DISC, SQUARE };

class ParticleEmitter : public Renderer {
public:
    static void Describe(TypeBuilder<ParticleEmitter>& t);

    // The most particles one emitter keeps alive; more are not emitted until some die.
    static constexpr int MAX_PARTICLES_LIMIT = 2000;

    struct Particle {
        Vec3 position{0.f};
        Vec3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        float angle = 0.f;  // degrees about the view axis
        float spin = 0.f;   // degrees per second
        Color tint = Color::White();
    };

    void Play();
    void Stop();
    // Releases count particles now, whether playing or not.
    void Emit(int count);
    // Removes every living particle.
    void Clear();
    bool IsEmitting() const { return m_emitting; }
    // Emitting, or some particle still alive.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    // The colour of a particle at a fraction 0..1 of its life.
    Color ColorAt(float lifeFraction) const;
    // Whether the designer's values are usable (logs once when they aren't).
    bool IsValid();
    // The picture of a shape, made in code (nullptr: plain white).
    static const Texture* ShapeTexture(ParticleShape shape);

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void Render(RenderContext& context) override;

    bool m_playOnEnable = false;
    int m_burst = 0;
    float m_rate = 0.f;         // particles per second while emitting
    float m_ratePerUnit = 0.f;  // particles per world unit the emitter moves while emitting
    float m_duration = 0.f;     // seconds of emission after Play; 0 until Stop
    Vec2 m_lifetime{1.f, 1.f};  // seconds, random between the two
    Vec2 m_speed{1.f, 1.f};     // units per second, random between the two
    float m_spread = 180.f;     // degrees from the emitter's up axis
    float m_radius = 0.f;       // particles start this far from the emitter at most
    Vec3 m_gravity{0.f};        // world units per second squared
    float m_drag = 0.f;         // velocity lost per second, as a fraction
    Vec2 m_size{0.2f, 0.2f};    // world units across, random between the two
    Curve m_sizeOverLife;       // factor on the size over 0..1 of the life; none: 1
    std::vector<Color> m_colorOverLife{Color::White()};  // evenly spaced over the life
    std::vector<Color> m_startColors;  // each particle takes one at random, times the colour over life
    Vec2 m_spin{0.f, 0.f};      // degrees per second, random between the two
    ParticleShape m_shape = ParticleShape::SOFT;
    int m_maxParticles = 200;
    int m_sortingOrder = 0;

private:
    void Spawn(const Vec3& origin, const Vec3& up, const Quat& rotation);


    std::vector<Particle> m_particles;
    RandomGenerator m_random;
    bool m_emitting = false;
    bool m_checked = false;
    bool m_valid = true;
    double m_emitTime = 0.0;  // seconds since Play
    float m_owed = 0.f;       // fractional particles carried to the next frame
    Vec3 m_lastPosition{0.f};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, {"SOFT", engine::ParticleShape::SOFT}, {"DISC", engine::ParticleShape::DISC},
                  {"SQUARE", engine::ParticleShape::SQUARE});
