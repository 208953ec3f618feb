#pragma once
// A fuse on a cannon: once the cannon holds the ragdoll, it fires the cannon on its own after
// m_fuseTime seconds unless the player fires first. A marker object, if set, shows the fuse
// burning: it is shown at its authored size at the capture and shrinks to nothing as the time
// runs out, and is hidden while the cannon is empty or once it has fired.
//
// States: waiting (cannon empty) -> burning (capture) -> spent (the fuse or the player fired)
// -> waiting (the launch empties the cannon).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class Cannon;

class CannonFuse : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CannonFuse>& t);

    bool IsBurning() const { return m_burning && !m_spent; }
    // Seconds left before the fuse fires the cannon; 0 when it is not burning.
    float TimeLeft() const;
    // The cannon the fuse fires: m_cannon, or the first cannon on this object or under it.
    Cannon* FusedCannon() const;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Designer-set.
    float m_fuseTime = 2.f;                    // seconds from the capture to the shot; above 0
    engine::Ref<Cannon> m_cannon;              // optional: otherwise the first cannon on or under this object
    engine::Ref<engine::SceneObject> m_marker;  // optional: shrinks as the fuse burns

private:
    void OnRagdollLeftCannon(Cannon* cannon);
    void ShowMarker(bool shown, float left);

    bool m_inert = false;      // a designer fault was logged; the fuse does nothing
    bool m_burning = false;    // the cannon holds the ragdoll
    bool m_spent = false;      // this capture was fired, by the fuse or the player
    float m_burnt = 0.f;       // seconds since the capture
    engine::Vec3 m_markerScale{1.f};
};
