/*
 * Switches a character between animation and physics, and watches for it leaving the view.
 * WalkOffEdge starts a routine that carries the root along until the ground ends, then hands the
 * bones to physics through ActivateRagdoll. Cannon events call InCannon and ActivateRagdoll
 * directly, whether or not the walk took place. Separately, OnFrame tests the view borders until
 * the level is complete or the ragdoll has failed. The flags for walking, falling, failure and
 * completion are never cleared here, so each of these happens once per ragdoll.
 */
#include "game/Ragdoll.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/GameplayEvents.h"

void Ragdoll::Describe(engine::TypeBuilder<Ragdoll>& t) {
    t.Field("m_animator", &Ragdoll::m_animator)
        .Field("m_hipsRigidBody", &Ragdoll::m_hipsRigidBody)
        .Field("m_hipsJoint", &Ragdoll::m_hipsJoint)
        .Field("m_ragdollParent", &Ragdoll::m_ragdollParent)
        .Operation("WalkOffEdge", &Ragdoll::WalkOffEdge)
        .Operation("ActivateRagdoll", &Ragdoll::ActivateRagdoll)
        .Operation("InCannon", &Ragdoll::InCannon);
}

void Ragdoll::OnCreate() {
    m_capsuleCollider = engine::MakeRef(GetObject().GetComponent<engine::Collider>());
    m_ragdollMainBody = engine::MakeRef(GetObject().GetComponent<engine::RigidBody>());
    GameplayEvents::RagdollEnteredCannon += GameplayEvents::CannonDelegate(this, &Ragdoll::OnRagdollEnteredCannon);
    GameplayEvents::RagdollLeftCannon += GameplayEvents::CannonDelegate(this, &Ragdoll::OnRagdollLeftCannon);
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(this, &Ragdoll::OnLevelComplete);
}

void Ragdoll::OnDestroy() {
    GameplayEvents::RagdollEnteredCannon -= GameplayEvents::CannonDelegate(this, &Ragdoll::OnRagdollEnteredCannon);
    GameplayEvents::RagdollLeftCannon -= GameplayEvents::CannonDelegate(this, &Ragdoll::OnRagdollLeftCannon);
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(this, &Ragdoll::OnLevelComplete);
}

void Ragdoll::OnRagdollEnteredCannon(Cannon*) { InCannon(); }
void Ragdoll::OnRagdollLeftCannon(Cannon*) { ActivateRagdoll(); }
// Ends the border test, so a ragdoll that drops out of view after the level is complete does not
// end the game.
void Ragdoll::OnLevelComplete() { m_levelComplete = true; }

void Ragdoll::OnFrame() {
    if (!m_levelComplete && !m_playerFallen) CheckPlayerFailed();
}

void Ragdoll::WalkOffEdge() {
    if (m_walking || m_falling) return;  // the walk runs once per ragdoll
    m_walking = true;
    StartRoutine(WalkOffEdgeRoutine());
}

// Frees the root body but not the bones' own bodies: those keep the state last given by
// SetRagdollKinematic. The animator goes off so that it no longer poses the bones against the
// physics.
void Ragdoll::ActivateRagdoll() {
    if (engine::RigidBody* body = m_ragdollMainBody.Get()) body->SetKinematic(false);
    if (engine::AnimationController* animator = m_animator.Get()) animator->SetEnabled(false);
    if (engine::Collider* capsule = m_capsuleCollider.Get()) capsule->SetTrigger(true);
    UpdateHipsJoint(engine::JointMotion::LOCKED);
}

void Ragdoll::UpdateHipsJoint(engine::JointMotion jointMotion) {
    if (engine::ConfigurableJoint* joint = m_hipsJoint.Get()) joint->SetAllMotions(jointMotion);
}

// Holds the root body alone; the trigger collider and the locked hips joint from an earlier
// ActivateRagdoll stay as they are.
void Ragdoll::InCannon() {
    if (engine::RigidBody* body = m_ragdollMainBody.Get()) body->SetKinematic(true);
    if (engine::AnimationController* animator = m_animator.Get()) {
        animator->SetEnabled(true);
        animator->Play(ANIM_IN_CANNON);
        // Freezes the pose just started. RagdollLook takes an enabled animator at speed 0 as the
        // sign of a ragdoll in a barrel.
        animator->SetSpeed(0.f);
    }
}

void Ragdoll::SetRagdollKinematic(bool isKinematic) {
    // The bodies are gathered on the first call and kept, so bones added to the hierarchy later
    // are not switched.
    if (!m_rigidBodiesCollected) {
        m_rigidBodiesCollected = true;
        if (engine::SceneObject* top = m_ragdollParent.Get())
            for (engine::RigidBody* body : top->GetComponentsInChildren<engine::RigidBody>(false))
                m_rigidBodies.push_back(engine::MakeRef(body));
    }
    for (auto& ref : m_rigidBodies)
        if (engine::RigidBody* body = ref.Get()) body->SetKinematic(isKinematic);
}

engine::Routine Ragdoll::WalkOffEdgeRoutine() {
    // The bones must follow the animation during the walk; left to physics, they would drop while
    // the root moves on.
    SetRagdollKinematic(true);
    if (engine::AnimationController* animator = m_animator.Get()) animator->SetBool(PARAM_WALKING, true);
    const int layer = engine::Layers::NameToLayer(STANDING_PLATFORMS_LAYER);
    if (layer < 0)
        engine::Log::Error(std::string("Ragdoll: there is no physics layer \"") + STANDING_PLATFORMS_LAYER +
                               "\"; the ragdoll falls at once",
                           &GetObject());
    // The ray should meet platforms alone, so the mask has one bit: layer 8 gives 256. With an
    // empty mask the ray meets nothing, and the first pass already starts the fall.
    const unsigned mask = layer < 0 ? 0u : 1u << layer;

    while (!m_falling) {
        engine::RigidBody* hips = m_hipsRigidBody.Get();
        const engine::Vec3 from = hips ? hips->GetTransform().GetPosition() : GetTransform().GetPosition();
        // The rest of this pass still runs: one more step and one more frame pass before the
        // ragdoll goes limp, though IsFalling is already true.
        if (!engine::Physics::Raycast(from, {0, -1, 0}, GROUND_RAY_LENGTH, mask)) m_falling = true;
        GetTransform().Translate(engine::Vec3(WALK_SPEED, 0, 0) * engine::Time::DeltaTime());
        co_await engine::NextFrame();
    }

    if (auto list = GameSounds::List())
        if (const auto* clip = GameSounds::RandomEntry(list->OffEdge))
            GameSounds::PlaySFX(*clip, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_1);
    // Must precede the kick below, since an impulse has no effect on a kinematic body.
    SetRagdollKinematic(false);
    // Set while the animator is still enabled; ActivateRagdoll switches it off next.
    if (engine::AnimationController* animator = m_animator.Get()) animator->SetBool(PARAM_WALKING, false);
    ActivateRagdoll();
    if (engine::RigidBody* hips = m_hipsRigidBody.Get()) hips->AddImpulse(GetTransform().Forward() * FALL_KICK);
}

void Ragdoll::CheckPlayerFailed() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        if (!m_reportedMissingCamera)
            engine::Log::Error("Ragdoll: there is no main camera to tell whether the ragdoll left the view",
                               &GetObject());
        // This runs each frame, so the flag keeps the log to one error. Without a camera the
        // ragdoll is not failed.
        m_reportedMissingCamera = true;
        return;
    }
    const engine::Vec3 p = GetTransform().GetPosition();
    // Distance along world z, which suits a camera looking along +z. The view of a perspective
    // camera widens with distance, so the corners must be taken at the ragdoll's own depth.
    const float depth = p.z - camera->GetTransform().GetPosition().z;
    // With the lower corners at (-5, -8) and (5, -8), the ragdoll fails left of x = -9, right of x
    // = 7 or below y = -11.
    const engine::Vec3 lowerLeft = camera->ViewportToWorldPoint({0, 0, depth});
    const engine::Vec3 lowerRight = camera->ViewportToWorldPoint({1, 0, depth});
    // Nothing is tested above the view: a ragdoll flying high is never failed.
    if (p.x < lowerLeft.x - LEFT_BORDER_OFFSET || p.y < lowerLeft.y - BOTTOM_BORDER_OFFSET ||
        p.x > lowerRight.x + RIGHT_BORDER_OFFSET) {
        if (GameManager* game = GameManager::Instance()) game->GameOver();
        // Set even when there is no GameManager, so that OnFrame stops testing and the sound is
        // not started again.
        m_playerFallen = true;
        if (auto list = GameSounds::List())
            if (const auto* clip = GameSounds::RandomEntry(list->Death))
                GameSounds::PlaySFX(*clip, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_7);
    }
}
