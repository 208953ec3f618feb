/*
 * Counts frame time while a cannon is full and fires it when the count reaches the limit. OnFrame
 * drives the cycle by polling IsFull() instead of waiting for a capture event, so an emptied
 * cannon resets the fuse by itself. The one event it listens to is the launch, which marks the
 * fuse spent when something else fired first. OnFirstFrame has to come before OnFrame, since it
 * decides whether the fuse is inert and records the marker's scale.
 */
#include "game/CannonFuse.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"

void CannonFuse::Describe(engine::TypeBuilder<CannonFuse>& t) {
    t.Field("m_fuseTime", &CannonFuse::m_fuseTime)
        .Field("m_cannon", &CannonFuse::m_cannon)
        .Field("m_marker", &CannonFuse::m_marker);
}

Cannon* CannonFuse::FusedCannon() const {
    if (Cannon* set = m_cannon.Get()) return set;
    return GetObject().GetComponentInChildren<Cannon>(true);
}

float CannonFuse::TimeLeft() const { return IsBurning() ? std::max(0.f, m_fuseTime - m_burnt) : 0.f; }

void CannonFuse::OnCreate() {
    GameplayEvents::RagdollLeftCannon += GameplayEvents::CannonDelegate(this, &CannonFuse::OnRagdollLeftCannon);
}

void CannonFuse::OnDestroy() {
    GameplayEvents::RagdollLeftCannon -= GameplayEvents::CannonDelegate(this, &CannonFuse::OnRagdollLeftCannon);
}

void CannonFuse::OnFirstFrame() {
    // The negated test also refuses NaN.
    if (!(m_fuseTime > 0.f)) {
        engine::Log::Error("CannonFuse: m_fuseTime must be above 0 seconds; the fuse stays inert", &GetObject());
        m_inert = true;
    } else if (!FusedCannon()) {
        engine::Log::Error("CannonFuse: m_cannon is not set and there is no Cannon on or under the object; the fuse stays inert",
                           &GetObject());
        m_inert = true;
    }
    // Read before anything scales the marker: ShowMarker multiplies this value, so a reading taken
    // mid-burn would turn a shrunken size into the full one.
    if (engine::SceneObject* marker = m_marker.Get()) m_markerScale = marker->GetTransform().GetLocalScale();
    ShowMarker(false, 0.f);
}

void CannonFuse::OnFrame() {
    if (m_inert) return;
    Cannon* cannon = FusedCannon();
    if (!cannon || !cannon->IsFull()) {
        // Clearing m_spent here is what re-arms the fuse; until the cannon is seen not full, a
        // spent fuse cannot light again.
        m_burning = m_spent = false;
        m_burnt = 0.f;
        ShowMarker(false, 0.f);
        return;
    }
    if (!m_burning) {  // a fresh capture lights the fuse
        m_burning = true;
        m_burnt = 0.f;
    }
    if (m_spent) return;
    m_burnt += engine::Time::DeltaTime();
    if (m_burnt >= m_fuseTime) {
        ShowMarker(false, 0.f);
        cannon->FireCannon();  // announces the shot; OnRagdollLeftCannon marks the fuse spent
        // Set here as well as in the handler, so a cannon that stays full without announcing a
        // launch is not fired again on the next frame.
        m_spent = true;
        return;
    }
    // With m_fuseTime 2 and 0.5 seconds burnt, the marker has 1 - 0.5 / 2 = 0.75 of its scale.
    ShowMarker(true, 1.f - m_burnt / m_fuseTime);
}

void CannonFuse::OnRagdollLeftCannon(Cannon* cannon) {
    // The event is class-wide, so launches of other cannons arrive here too and must be filtered
    // out.
    if (cannon && cannon == FusedCannon() && m_burning) {
        m_spent = true;
        ShowMarker(false, 0.f);
    }
}

void CannonFuse::ShowMarker(bool shown, float left) {
    engine::SceneObject* marker = m_marker.Get();
    if (!marker) return;
    if (marker->IsActiveSelf() != shown) marker->SetActive(shown);
    if (shown) marker->GetTransform().SetLocalScale(m_markerScale * std::clamp(left, 0.f, 1.f));
}
