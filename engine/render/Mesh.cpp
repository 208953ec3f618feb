/*
 * Stores triangle geometry and builds the primitive shapes. Each Create function fills a Builder
 * with vertices and indices, and Finish hands them to SetGeometry, which is where bounds, index
 * checks and the version number are kept in step. Round shapes come from turning a profile about
 * the y axis, with flat discs added for the cylinder's ends. Primitive builds each default shape
 * once and then returns the same mesh to every caller.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/detail/GraphicsDevice.h"

namespace engine {

Mesh::~Mesh() { detail::GraphicsDevice::ForgetResource(this); }

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    if (m_vertices.empty()) {
        m_bounds = {};
    } else {
        // Starts from the first vertex, not from zero, so a mesh lying away from the origin does
        // not get a box stretched to reach it.
        Vec3 lo = m_vertices[0].position, hi = lo;
        for (auto& v : m_vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        m_bounds = Bounds::FromMinMax(lo, hi);
    }
    // Indices past the end would read outside the vertex buffer on the GPU.
    const auto count = static_cast<std::uint32_t>(m_vertices.size());
    // One bad index drops the whole list, not just its triangle: with 4 vertices an index of 4
    // leaves a mesh that keeps its vertices and bounds but has no triangles. A count that is not a
    // multiple of three does the same.
    if (std::any_of(m_indices.begin(), m_indices.end(), [&](std::uint32_t i) { return i >= count; }) ||
        m_indices.size() % 3 != 0)
        m_indices.clear();
    // Raised even when the indices were dropped, so an earlier upload is not mistaken for the
    // current geometry.
    ++m_version;
}

namespace {

struct Builder {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> i;

    // Takes the corners in order around the edge and splits the quad along the diagonal from a to
    // c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        i.insert(i.end(), {a, b, c, a, c, d});
    }
    // Moves the arrays out, so a Builder serves for one mesh only.
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetGeometry(std::move(v), std::move(i));
        return mesh;
    }
    // A ring-and-segment surface of revolution about y: profile gives (radius, y, normal) per ring.
    void Revolve(const std::vector<std::pair<Vec2, Vec2>>& profile, int segments) {
        // Indices are offset by the vertices already present, so several surfaces can be added to
        // one Builder.
        const auto base = static_cast<std::uint32_t>(v.size());
        const int rings = static_cast<int>(profile.size());
        for (int r = 0; r < rings; ++r) {
            auto [p, n] = profile[static_cast<std::size_t>(r)];
            // Runs to segments inclusive: the last column repeats the first one's position but has
            // u = 1. Sharing the column would squeeze the whole texture backwards into the last
            // segment.
            for (int s = 0; s <= segments; ++s) {
                float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                float c = std::cos(a), sn = std::sin(a);
                v.push_back({{p.x * c, p.y, p.x * sn}, glm::normalize(Vec3(n.x * c, n.y, n.x * sn)),
                             {static_cast<float>(s) / static_cast<float>(segments),
                              static_cast<float>(r) / static_cast<float>(std::max(1, rings - 1))}});
            }
        }
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // Rings lie stride vertices apart. With 24 segments the stride is 25, so ring 1,
                // segment 2 starts at base + 27 and its quad is 27, 52, 53, 28 from base.
                std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
                Quad(a, a + stride, a + stride + 1, a + 1);
            }
    }
    // A fan around a centre vertex. It has its own rim vertices because their normals point along
    // y, unlike those of a side wall at the same place.
    void Disc(float radius, float y, float normalY, int segments) {
        const auto centre = static_cast<std::uint32_t>(v.size());
        v.push_back({{0.f, y, 0.f}, {0.f, normalY, 0.f}, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                         {0.f, normalY, 0.f},
                         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int s = 0; s < segments; ++s) {
            auto a = centre + 1 + static_cast<std::uint32_t>(s);
            i.insert(i.end(), {centre, a, a + 1});
        }
    }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, so that normals stay flat and every face
    // carries the full texture.
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // u is chosen never to be parallel to n, so the cross product is a unit vector along the
        // remaining axis. For size (2, 4, 6) the first corner of the +x face is (1, -1, -1) * h =
        // (1, -2, -3).
        Vec3 w = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(b.v.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners)
            b.v.push_back({(n + u * c[0] + w * c[1]) * h, n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}});
        b.Quad(base, base + 1, base + 2, base + 3);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<std::pair<Vec2, Vec2>> profile;
    for (int r = 0; r <= rings; ++r) {
        // Goes from the bottom pole at -90 degrees to the top at +90; with 16 rings, r = 8 is the
        // equator. On a unit circle the point is also its normal, so only the position is scaled.
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings) - glm::half_pi<float>();
        Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back({n * radius, n});
    }
    Builder b;
    b.Revolve(profile, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Half the straight part: radius 0.5 and height 2 give 0.5. A height below the diameter gives
    // 0, and the shape becomes a sphere of the given radius.
    const float half = std::max(0.f, height * 0.5f - radius);
    std::vector<std::pair<Vec2, Vec2>> profile;
    for (int r = 0; r <= capRings; ++r) {
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back({Vec2(n.x * radius, n.y * radius - half), n});
    }
    // The equator appears twice, at -half and at +half, both with horizontal normals. Revolve
    // joins these two rings like any others, and that band is the straight wall.
    for (int r = 0; r <= capRings; ++r) {
        float phi = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back({Vec2(n.x * radius, n.y * radius + half), n});
    }
    Builder b;
    b.Revolve(profile, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    // Both side rings have horizontal normals, and the discs bring their own vertices, which keeps
    // the rim a sharp edge under lighting.
    b.Revolve({{Vec2(radius, -h), Vec2(1, 0)}, {Vec2(radius, h), Vec2(1, 0)}}, segments);
    b.Disc(radius, h, 1.f, segments);
    b.Disc(radius, -h, -1.f, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::CreateQuad(const Vec2& size) {
    Builder b;
    const Vec2 h = size * 0.5f;
    b.v = {{{-h.x, -h.y, 0}, {0, 0, -1}, {0, 0}},
           {{h.x, -h.y, 0}, {0, 0, -1}, {1, 0}},
           {{h.x, h.y, 0}, {0, 0, -1}, {1, 1}},
           {{-h.x, h.y, 0}, {0, 0, -1}, {0, 1}}};
    b.Quad(0, 1, 2, 3);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // One slot per enumerator, NONE included. A new shape needs a larger array, the matching bound
    // below and its own case; otherwise it yields nullptr. Callers share the cached mesh, so
    // SetGeometry on it changes the shape for all of them.
    static std::shared_ptr<Mesh> cache[6];
    auto index = static_cast<std::size_t>(type);
    if (type == PrimitiveType::NONE || index >= 6) return nullptr;
    if (!cache[index]) {
        switch (type) {
            case PrimitiveType::BOX: cache[index] = CreateBox(); break;
            case PrimitiveType::SPHERE: cache[index] = CreateSphere(); break;
            case PrimitiveType::CAPSULE: cache[index] = CreateCapsule(); break;
            case PrimitiveType::CYLINDER: cache[index] = CreateCylinder(); break;
            case PrimitiveType::QUAD: cache[index] = CreateQuad(); break;
            case PrimitiveType::NONE: break;
        }
    }
    return cache[index];
}

}  // namespace engine
