/*
 * Drives the barrel's angle each frame and passes the ragdoll through capture, hold and launch.
 * OnTriggerEntered swaps the arriving ragdoll for a copy parented to the cannon; FireCannon starts
 * the animation and announces the shot, and OnCannonFired later applies the impulse. The flags
 * m_isCannonFull and m_justFired decide whether a capture or launch may happen, so they must
 * change together with the held references.
 */
#include "game/Cannon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Validation.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/Collider.h"
#include "game/GameSounds.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/Ragdoll.h"
#include "game/detail/Rotation.h"

void Cannon::Describe(engine::TypeBuilder<Cannon>& t) {
    t.Field("m_cannonBody", &Cannon::m_cannonBody)
        .Field("m_hingejoint", &Cannon::m_hingejoint)
        .Field("m_cannonForce", &Cannon::m_cannonForce)
        .Field("m_cannonMoveAngle", &Cannon::m_cannonMoveAngle)
        .Field("m_cameraRotationSpeed", &Cannon::m_cameraRotationSpeed)
        .Field("m_cannonAnimator", &Cannon::m_cannonAnimator)
        .Operation("FireCannon", &Cannon::FireCannon)
        .Operation("OnCannonFired", &Cannon::OnCannonFired);
}

float Cannon::UsableCannonForce() const {
    // Tested apart because std::clamp passes NaN through. A negative force is kept and launches
    // against the barrel's up axis.
    if (std::isnan(m_cannonForce)) return 0.f;
    return std::clamp(m_cannonForce, -MAX_CANNON_FORCE, MAX_CANNON_FORCE);
}

void Cannon::ReportFaults(engine::ValidationReport& report) const {
    // NaN is reported too, as it compares unequal to the 0 that replaces it.
    if (UsableCannonForce() == m_cannonForce) return;
    report.Fault("m_cannonForce", engine::ShortNumber(m_cannonForce) + " N s is beyond the limit of " +
                                      engine::ShortNumber(MAX_CANNON_FORCE) + "; launches use " +
                                      engine::ShortNumber(UsableCannonForce()));
}

void Cannon::OnFirstFrame() {
    float z = GetTransform().GetEulerAngles().z;
    // A stored 350 becomes -10, so the swing is centred on the small signed angle.
    m_startAngle = z > 180.f ? z - 360.f : z;  // the same rotation, as a signed angle
}

void Cannon::OnFrame() {
    engine::Transform& t = GetTransform();
    if (m_cannonMoveAngle >= FULL_TURN) {
        // The amplitude also sets the spin rate: at 360 the factor is -180 times the speed, and
        // 720 doubles it.
        t.Rotate({0, 0, m_cameraRotationSpeed * engine::Time::DeltaTime() * (m_cannonMoveAngle * -0.5f)});
        return;
    }
    // Every cannon swings on the one game clock, so cannons of equal speed swing in phase.
    const double phase = m_cameraRotationSpeed * engine::Time::GameTime();
    const float angle = m_startAngle + static_cast<float>(std::sin(phase)) * m_cannonMoveAngle;
    t.SetRotation(glm::angleAxis(glm::radians(angle), engine::Vec3(0, 0, 1)));
}

void Cannon::OnTriggerEntered(engine::Collider& other) {
    // m_justFired keeps the cannon from catching the ragdoll it has just launched while that is
    // still near the trigger.
    if (!other.GetObject().CompareTag(PLAYER_TAG) || m_isCannonFull || m_justFired) return;
    if (auto list = GameSounds::List())
        GameSounds::PlaySFX(list->EnterBarrell, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_2);
    RagdollEnteredCannon(other.GetObject());
}

void Cannon::RagdollEnteredCannon(engine::SceneObject& ragdoll) {
    // Checked first, so a ragdoll is never swallowed without a copy to hold.
    Level* level = LevelManager::Instance() ? LevelManager::Instance()->ActiveLevel() : nullptr;
    if (!level || !level->RagdollTemplate()) {
        engine::Log::Error("Cannon: there is no active level with a ragdoll template to hold", &GetObject());
        return;
    }
    GetWorld()->Destroy(&ragdoll);
    engine::SceneObject* copy = GetWorld()->Instantiate(*level->RagdollTemplate());
    m_ragdoll = copy->GetRef();
    engine::Transform& held = copy->GetTransform();
    // As a child of the cannon the copy follows the swing, so its direction and position need
    // setting only once.
    held.SetParent(&GetTransform(), true);
    m_ragdollBody = engine::MakeRef(copy->GetComponent<engine::RigidBody>());
    // Up along the barrel, at the cannon's position.
    GameDetail::SetUp(held, GetTransform().Up());
    held.SetPosition(GetTransform().GetPosition());
    m_isCannonFull = true;
    // Sent last, so a listener finds IsFull() true and HeldRagdoll() pointing to the new copy.
    GameplayEvents::SendRagdollEnteredCannon(this);
}

void Cannon::FireCannon() {
    if (engine::AnimationController* animator = m_cannonAnimator.Get())
        animator->Play(ANIM_BARREL_FIRE);
    else
        engine::Log::Error("Cannon: m_cannonAnimator is not set; the cannon cannot fire", &GetObject());
    if (auto list = GameSounds::List())
        GameSounds::PlaySFX(list->CannonExplosion, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_1);
    GameplayEvents::SendRagdollLeftCannon(this);
}

void Cannon::OnCannonFired() {
    // An animation event with nothing in the barrel (a replayed animation) launches nothing.
    if (!m_isCannonFull) return;
    LaunchRagdoll();
    StartRoutine(CannonJustFired());
    // Cleared after the launch, so a second firing event for the same shot stops at the check
    // above.
    m_isCannonFull = false;
}

void Cannon::LaunchRagdoll() {
    engine::SceneObject* ragdoll = m_ragdoll.Get();
    if (!ragdoll) return;
    LevelManager* levels = LevelManager::Instance();
    // Taken out of the barrel first, or the cannon's swing would go on carrying the ragdoll in
    // flight.
    ragdoll->GetTransform().SetParent(levels ? levels->GetLevelTransform() : nullptr, true);
    const engine::Vec3 impulse = GetTransform().Up() * UsableCannonForce();
    Ragdoll* limp = ragdoll->GetComponent<Ragdoll>();
    engine::RigidBody* hips = limp ? limp->HipsRigidBody() : nullptr;
    // A kinematic body does not respond to impulses, so the hips are released before theirs is
    // added. The root body and the hips each get the full impulse.
    if (hips) hips->SetKinematic(false);
    if (engine::RigidBody* body = m_ragdollBody.Get()) body->AddImpulse(impulse);
    if (hips) hips->AddImpulse(impulse);
    // Only the body reference is dropped; m_ragdoll stays for HeldRagdoll().
    m_ragdollBody.Reset();
}

engine::Routine Cannon::CannonJustFired() {
    m_justFired = true;
    co_await engine::WaitSeconds(JUST_FIRED_TIME);
    m_justFired = false;
}
