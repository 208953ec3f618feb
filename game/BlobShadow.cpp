/*
 * Casts one ray down from the target each frame and turns the hit distance into the shadow's
 * alpha, position and scale. OnCreate must run first, because it stores the authored alpha and
 * scale that OnAfterFrame multiplies; neither is read back from the object later, so the fading
 * cannot build up.
 */
#include "game/BlobShadow.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/Physics.h"
#include "game/Ragdoll.h"

void BlobShadow::Describe(engine::TypeBuilder<BlobShadow>& t) {
    t.Field("m_target", &BlobShadow::m_target)
        .Field("m_sprite", &BlobShadow::m_sprite)
        .Field("m_reach", &BlobShadow::m_reach)
        .Field("m_lift", &BlobShadow::m_lift)
        .Field("m_depth", &BlobShadow::m_depth);
}

void BlobShadow::OnCreate() {
    if (!m_sprite) engine::Log::Error("BlobShadow: m_sprite is not set; no shadow is drawn", &GetObject());
    if (!m_target) engine::Log::Error("BlobShadow: m_target is not set; the shadow stays where it is", &GetObject());
    if (auto* sprite = m_sprite.Get()) m_alpha = sprite->GetColor().a;
    m_scale = GetTransform().GetLocalScale();
}

void BlobShadow::OnAfterFrame() {
    engine::SpriteRenderer* sprite = m_sprite.Get();
    const engine::SceneObject* target = m_target.Get();
    if (!sprite || !target) return;
    const int layer = engine::Layers::NameToLayer(Ragdoll::STANDING_PLATFORMS_LAYER);
    const engine::Vec3 from = target->GetTransform().GetPosition();
    std::optional<engine::RaycastHit> found;
    // NameToLayer can give a negative index, which must not be shifted; without a layer there is
    // no ray and the shadow hides.
    if (layer >= 0) found = engine::Physics::Raycast(from, {0, -1, 0}, m_reach, 1u << layer);
    engine::Color c = sprite->GetColor();
    if (!found) {
        c.a = 0.f;
        sprite->SetColor(c);
        return;
    }
    const engine::RaycastHit& hit = *found;
    // With m_reach 4 and a hit 1 unit below, near is 0.75, so alpha is 0.75 of the authored one
    // and scale is 0.6 + 0.3 = 0.9 of it.
    const float near = 1.f - std::clamp(hit.distance / m_reach, 0.f, 1.f);
    c.a = m_alpha * near;
    sprite->SetColor(c);
    engine::Transform& t = GetTransform();
    t.SetPosition({from.x, hit.point.y + m_lift, from.z + m_depth});
    // Lying flat on the surface, seen edge-on from the side: a squat ellipse.
    t.SetRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    t.SetLocalScale(m_scale * (0.6f + 0.4f * near));
}
