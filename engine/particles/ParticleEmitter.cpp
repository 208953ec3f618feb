/*
 * Simulates particles on the CPU and draws them as squares that face the camera. Play checks the
 * settings, resets the emission counters and spawns the burst. OnFrame then spawns by elapsed time
 * and distance travelled, moves and ages the particles and drops the expired ones, and Render
 * turns the rest into triangles. A spawned particle keeps its own position and no longer follows
 * the emitter. Stop ends the spawning but lets living particles run out, while Clear removes them
 * and leaves emission running.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.Field("m_playOnEnable", &ParticleEmitter::m_playOnEnable)
        .Field("m_burst", &ParticleEmitter::m_burst)
        .Field("m_rate", &ParticleEmitter::m_rate)
        .Field("m_ratePerUnit", &ParticleEmitter::m_ratePerUnit)
        .Field("m_duration", &ParticleEmitter::m_duration)
        .Field("m_lifetime", &ParticleEmitter::m_lifetime)
        .Field("m_speed", &ParticleEmitter::m_speed)
        .Field("m_spread", &ParticleEmitter::m_spread)
        .Field("m_radius", &ParticleEmitter::m_radius)
        .Field("m_gravity", &ParticleEmitter::m_gravity)
        .Field("m_drag", &ParticleEmitter::m_drag)
        .Field("m_size", &ParticleEmitter::m_size)
        .Field("m_sizeOverLife", &ParticleEmitter::m_sizeOverLife)
        .Field("m_colorOverLife", &ParticleEmitter::m_colorOverLife)
        .Field("m_startColors", &ParticleEmitter::m_startColors)
        .Field("m_spin", &ParticleEmitter::m_spin)
        .Field("m_shape", &ParticleEmitter::m_shape)
        .Field("m_maxParticles", &ParticleEmitter::m_maxParticles)
        .Field("m_sortingOrder", &ParticleEmitter::m_sortingOrder)
        .Operation("Play", &ParticleEmitter::Play)
        .Operation("Stop", &ParticleEmitter::Stop)
        .Operation("Clear", &ParticleEmitter::Clear);
}

// The check runs once and its result is kept, so the error is logged a single time and settings
// changed afterwards are not looked at again. Only a failure writes m_valid, so it has to start
// out true.
bool ParticleEmitter::IsValid() {
    if (m_checked) return m_valid;
    m_checked = true;
    std::string fault;
    // Only the first fault found is reported. A minimum of 0 passes for each range; allowZero
    // decides whether the maximum may be 0 too, which suits a speed but not a lifetime or size.
    auto range = [&fault](const char* field, const Vec2& r, bool allowZero) {
        if (!fault.empty()) return;
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || r.x < 0.f || (!allowZero && r.y <= 0.f))
            fault = std::string(field) + " is [" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                    "] but must not be negative" + (allowZero ? "" : " and its maximum must be above 0");
        else if (r.x > r.y)
            fault = std::string(field) + " is [" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                    "] but its minimum is above its maximum";
    };
    // Finiteness is tested separately because a NaN would slip through the comparison with 0.
    auto atLeastZero = [&fault](const char* field, float v) {
        if (fault.empty() && (!std::isfinite(v) || v < 0.f))
            fault = std::string(field) + " is " + std::to_string(v) + " but must be at least 0";
    };
    if (m_burst < 0) fault = "m_burst is " + std::to_string(m_burst) + " but must be at least 0";
    atLeastZero("m_rate", m_rate);
    atLeastZero("m_ratePerUnit", m_ratePerUnit);
    atLeastZero("m_duration", m_duration);
    atLeastZero("m_radius", m_radius);
    atLeastZero("m_drag", m_drag);
    range("m_lifetime", m_lifetime, false);
    range("m_speed", m_speed, true);
    range("m_size", m_size, false);
    if (fault.empty() && m_colorOverLife.empty()) fault = "m_colorOverLife is empty but needs at least one colour";
    if (fault.empty() && (m_maxParticles < 1 || m_maxParticles > MAX_PARTICLES_LIMIT))
        fault = "m_maxParticles is " + std::to_string(m_maxParticles) + " but must be 1 to " +
                std::to_string(MAX_PARTICLES_LIMIT);
    // Spin may be negative, which turns the other way, so only the order and finiteness of its
    // limits matter.
    if (fault.empty() && (m_spin.x > m_spin.y || !std::isfinite(m_spin.x) || !std::isfinite(m_spin.y)))
        fault = "m_spin's minimum is above its maximum";
    if (!fault.empty()) {
        m_valid = false;
        Log::Error("ParticleEmitter: " + fault + "; the emitter emits nothing", &GetObject());
    }
    return m_valid;
}

void ParticleEmitter::OnCreate() {
    // Each emitter draws from its own sequence, so effects never shift the game's shared random
    // numbers; seeded from the object's name so that runs repeat.
    std::uint32_t seed = 0x9e3779b9u;
    // The multiplication wraps modulo 2^32 by design of unsigned types. The cast to unsigned char
    // gives the same seed whether or not the platform's char is signed. Emitters on objects of the
    // same name draw the same sequence.
    for (char c : GetObject().GetName()) seed = seed * 31u + static_cast<unsigned char>(c);
    m_random.Seed(seed);
    m_lastPosition = GetTransform().GetPosition();
}

void ParticleEmitter::OnEnable() {
    // This override replaces the base version, so the base has to be called explicitly. With
    // m_playOnEnable set, enabling the emitter again restarts it and emits another burst.
    Renderer::OnEnable();
    if (m_playOnEnable) Play();
}

void ParticleEmitter::Play() {
    if (!IsValid()) return;
    // With both rates at 0 the emitter is burst-only: the burst below is spawned and OnFrame adds
    // nothing. Particles from an earlier Play are kept and count towards the cap.
    m_emitting = m_rate > 0.f || m_ratePerUnit > 0.f;
    m_emitTime = 0.0;
    m_owed = 0.f;
    // Movement before Play must not count as distance travelled: with m_ratePerUnit at 10, a jump
    // of 5 units would owe 50 particles.
    m_lastPosition = GetTransform().GetPosition();
    Emit(m_burst);
}

void ParticleEmitter::Stop() { m_emitting = false; }

void ParticleEmitter::Clear() { m_particles.clear(); }

void ParticleEmitter::Emit(int count) {
    // Emit also works without Play, on a stopped emitter, so it makes its own validity check.
    if (count <= 0 || !IsValid()) return;
    const Transform& t = GetTransform();
    const Vec3 origin = t.GetPosition(), up = t.Up();
    const Quat rotation = t.GetRotation();
    for (int i = 0; i < count; ++i) Spawn(origin, up, rotation);
}

// At the cap the new particle is dropped and the living ones stay. The draws below come from one
// seeded sequence, so adding, removing or reordering one changes the look of effects that
// otherwise repeat from run to run.
void ParticleEmitter::Spawn(const Vec3& origin, const Vec3& /*up*/, const Quat& rotation) {
    if (static_cast<int>(m_particles.size()) >= m_maxParticles) return;
    Particle p;
    // A direction inside the cone around local up: uniform over the cap's area.
    const float spread = glm::radians(std::clamp(m_spread, 0.f, 180.f));
    // Area on a sphere grows evenly with the cosine, so the cosine is drawn evenly, not the angle,
    // which would crowd the axis. With a spread of 60 degrees the cosine lies between 0.5 and 1; a
    // draw of 0.5 gives 0.75, about 41 degrees off the axis.
    const float cosTheta = 1.f - m_random.Value() * (1.f - std::cos(spread));
    // Rounding can push the difference slightly below 0, and its root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = m_random.Value() * 6.2831853f;
    // The cone is built around local +Y, then turned by the emitter's rotation.
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const Vec3 direction = rotation * local;
    Vec3 offset(0.f);
    if (m_radius > 0.f) {
        const Vec3 d(m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f));
        offset = d * m_radius;
    }
    p.position = origin + offset;
    p.velocity = direction * m_random.Range(m_speed.x, m_speed.y);
    p.lifetime = m_random.Range(m_lifetime.x, m_lifetime.y);
    p.size = m_random.Range(m_size.x, m_size.y);
    p.angle = m_random.Range(0.f, 360.f);
    p.spin = m_random.Range(m_spin.x, m_spin.y);
    if (!m_startColors.empty())
        p.tint = m_startColors[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(m_startColors.size())))];
    m_particles.push_back(p);
}

void ParticleEmitter::OnFrame() {
    const float dt = Time::DeltaTime();
    const Vec3 position = GetTransform().GetPosition();
    // m_emitting is set only after IsValid has passed, so reading the stored flag is enough here.
    if (m_emitting && m_valid) {
        // The fraction left over is carried in m_owed. At a rate of 10 and frames of 0.016 s, each
        // frame adds 0.16: six frames emit nothing, the seventh reaches 1.12, emits one and keeps
        // 0.12. Without the carry such a rate would emit nothing at all.
        float due = m_owed + m_rate * dt + m_ratePerUnit * glm::length(position - m_lastPosition);
        // A frame of many seconds (a stall) never floods the emitter beyond its cap.
        due = std::min(due, static_cast<float>(m_maxParticles));
        const int whole = static_cast<int>(due);
        m_owed = due - static_cast<float>(whole);
        const Quat rotation = GetTransform().GetRotation();
        for (int i = 0; i < whole; ++i) {
            // Spread the frame's particles along the way the emitter came, so trails stay smooth.
            const float f = whole > 1 ? static_cast<float>(i) / static_cast<float>(whole) : 0.f;
            // With four particles f is 0, 0.25, 0.5 and 0.75. The current position is left out
            // because the next frame's first particle starts there.
            Spawn(glm::mix(m_lastPosition, position, f), Vec3(0.f), rotation);
        }
        m_emitTime += dt;
        // Tested after spawning, so the frame that reaches the duration still emits its share. A
        // duration of 0 means no end.
        if (m_duration > 0.f && m_emitTime >= m_duration) m_emitting = false;
    }
    // Updated while stopped as well, and before the early return below.
    m_lastPosition = position;
    if (m_particles.empty()) return;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 matters in long frames,
    // where drag times dt above 1 would reverse the motion.
    const float keep = m_drag > 0.f ? std::max(0.f, 1.f - m_drag * dt) : 1.f;
    for (Particle& p : m_particles) {
        // Particles spawned above take part in this step too, so they have already aged and moved
        // by dt when first drawn.
        p.age += dt;
        // Velocity is updated before position, so gravity acts on the movement of the same frame.
        p.velocity = (p.velocity + m_gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleEmitter::ColorAt(float f) const {
    if (m_colorOverLife.empty()) return Color::White();
    // A single colour has no pair to blend, and size() - 2 below would wrap round to a huge index.
    if (m_colorOverLife.size() == 1) return m_colorOverLife.front();
    const float x = std::clamp(f, 0.f, 1.f) * static_cast<float>(m_colorOverLife.size() - 1);
    // At f = 1, x equals the last index; the limit picks the last pair with k = 1 instead of
    // reading past the end. With three colours, f = 0.75 gives x = 1.5, i = 1 and k = 0.5, halfway
    // between the second and third.
    const std::size_t i = std::min(static_cast<std::size_t>(x), m_colorOverLife.size() - 2);
    const float k = x - static_cast<float>(i);
    const Color& a = m_colorOverLife[i];
    const Color& b = m_colorOverLife[i + 1];
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

void ParticleEmitter::Render(RenderContext& context) {
    if (m_particles.empty()) return;
    const Transform& view = context.camera.GetTransform();
    // Building the squares from the camera's own axes keeps them parallel to the picture, whatever
    // the emitter's rotation.
    const Vec3 right = view.Right(), up = view.Up();
    std::vector<detail::ColorVertex> vertices;
    vertices.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        // A lifetime range may start at 0, and a particle from Emit can be drawn before OnFrame
        // has removed it, so the division needs a guard.
        const float life = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
        const float half = 0.5f * p.size * (m_sizeOverLife.Empty() ? 1.f : m_sizeOverLife.Evaluate(life));
        if (half <= 0.f) continue;
        const Color l = ColorAt(life);
        const Color c{l.r * p.tint.r, l.g * p.tint.g, l.b * p.tint.b, l.a * p.tint.a};
        if (c.a <= 0.f) continue;
        const float a = glm::radians(p.angle);
        // r and u are the camera axes turned together by the particle's angle, so they stay at
        // right angles: at 90 degrees r points along up and u along minus right.
        const Vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
        const Vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
        const detail::ColorVertex v0{p.position - r - u, {0.f, 0.f}, c};
        const detail::ColorVertex v1{p.position + r - u, {1.f, 0.f}, c};
        const detail::ColorVertex v2{p.position + r + u, {1.f, 1.f}, c};
        const detail::ColorVertex v3{p.position - r + u, {0.f, 1.f}, c};
        // Two triangles sharing the diagonal from v0 to v2, hence six vertices for each particle.
        vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    context.AddTriangles(m_sortingOrder, ShapeTexture(m_shape), std::move(vertices));
}

namespace {
// A white picture whose alpha is coverage(distance from the centre, 0..1 at the edge).
template <class Coverage>
std::shared_ptr<Texture> RoundPicture(Coverage coverage) {
    constexpr int N = 64;
    std::vector<std::uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Half a pixel is added to sample at pixel centres, which makes the picture symmetric:
            // columns 0 and 63 give -0.984 and +0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / N * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / N * 2.f - 1.f;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * N + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The clamp lets a coverage function run outside 0..1. The disc's gives 32 at the
            // centre, falls to 1 one pixel inside the edge, where d is 1 - 2/64, and is negative
            // in the corners.
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage(std::sqrt(dx * dx + dy * dy), N), 0.f, 1.f) * 255.f));
        }
    return std::make_shared<Texture>(N, N, Texture::Format::RGBA8, std::move(px));
}
}  // namespace

// The pictures are built on the first call and live until the program ends; callers get plain
// pointers and must not delete them.
const Texture* ParticleEmitter::ShapeTexture(ParticleShape shape) {
    // Made once, in code: a small picture is all a particle needs, and no file can go missing.
    static const std::shared_ptr<Texture> soft = RoundPicture([](float d, int) {
        // d is limited to 1 because it exceeds 1 in the corners, where squaring the negative k
        // would make them visible again. Halfway out, k is 0.75 and the alpha 0.5625.
        const float k = 1.f - std::min(1.f, d) * std::min(1.f, d);
        return k * k;
    });
    // One pixel of soft edge keeps the disc from looking jagged.
    static const std::shared_ptr<Texture> disc = RoundPicture([](float d, int n) { return (1.f - d) * static_cast<float>(n) * 0.5f; });
    switch (shape) {
        case ParticleShape::SOFT: return soft.get();
        case ParticleShape::DISC: return disc.get();
        case ParticleShape::SQUARE: return nullptr;  // plain white
    }
    return nullptr;
}

}  // namespace engine
