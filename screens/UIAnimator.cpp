/*
 * Follows an animation controller by comparing state-name hashes with a list of named states, and
 * turns what it sees into an end callback and position corrections. PlayAnimation records a
 * request in m_incomingUIAnimState; OnFrame moves it to m_activeUIAnimState once the controller
 * reports that state, and from then on CheckForEnd watches it. OnAfterFrame uses the mode flags
 * and start position stored by those steps and must run after the controller has written its pose.
 * Both state members are indices into m_animStates, so entries may be renamed or appended but not
 * removed or reordered.
 */
#include "screens/UIAnimator.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellCore::UI {

void UIAnimator::UIAnimState::Describe(engine::FieldBuilder<UIAnimState>& f) {
    f.Field("animationName", &UIAnimState::animationName)
        .Field("isPositionRelative", &UIAnimState::isPositionRelative)
        .Field("overrideFirstPosition", &UIAnimState::overrideFirstPosition);
}

std::int32_t UIAnimator::UIAnimState::GetAnimNameHash() const {
    // Cached on first use; -1 marks an empty cache, so a name whose real hash is -1 is simply
    // hashed again on each call.
    if (animationNameHash == -1) animationNameHash = engine::AnimationController::StateNameHash(animationName);
    return animationNameHash;
}

void UIAnimator::Describe(engine::TypeBuilder<UIAnimator>& t) {
    t.Field("m_animStates", &UIAnimator::m_animStates)
        .Field("m_animator", &UIAnimator::m_animator)
        .Field("m_useFirstFrameHack", &UIAnimator::m_useFirstFrameHack)
        .Field("m_continueAnimationOnEnable", &UIAnimator::m_continueAnimationOnEnable)
        .Field("m_turnOnAnimatorOnEnable", &UIAnimator::m_turnOnAnimatorOnEnable)
        .Operation("SetAnimatorSpeed", &UIAnimator::SetAnimatorSpeed)
        .Operation("StopAnimator", &UIAnimator::StopAnimator);
}

// --- Requests ---------------------------------------------------------------------------------

void UIAnimator::PlayAnimation(const std::string& animationName, std::function<void()> onFinished, float startTime,
                               bool checkIsPlayingFirst) {
    // Nothing is stored until all the checks have passed, so an ignored request leaves an earlier
    // one and its callback in place.
    engine::AnimationController* animator = m_animator.Get();
    if (!animator || !animator->IsEnabled()) return;
    if (checkIsPlayingFirst && animator->GetCurrentStateName() == animationName) return;
    if (!GetObject().IsActiveSelf() || !GetObject().IsActiveInHierarchy()) return;
    int index = FindState(animationName);
    if (index < 0) return;

    m_incomingUIAnimState = index;
    m_animFinishedCallback = std::move(onFinished);  // a pending end action is dropped unrun
    // Measured before Play, so it is the spot where the element stood when asked; OnAfterFrame
    // offsets or blends from it.
    m_startPosition = GetTransform().GetLocalPosition();
    // The modes take effect now rather than when the state is entered, so the frames in between
    // are corrected too.
    m_isRelativePosition = m_animStates[static_cast<std::size_t>(index)].isPositionRelative;
    m_isOverrideFirstPosition = m_animStates[static_cast<std::size_t>(index)].overrideFirstPosition;
    animator->Play(animationName, startTime);
    m_currentClipTime = 0.f;
    // Until MakeActive sets it again, OnAfterFrame uses a time of 0 and holds an
    // overrideFirstPosition element at m_startPosition.
    m_animStarted = false;
}

bool UIAnimator::HasAnimationStateWithName(std::string_view stateName) const { return FindState(stateName) >= 0; }

void UIAnimator::AddState(const std::string& name) {
    if (FindState(name) < 0) m_animStates.push_back({name, false, false, -1});
}

void UIAnimator::ChangeAnimaState(int index, const std::string& animationName) {
    if (index < 0 || index >= static_cast<int>(m_animStates.size())) {
        engine::Log::Error("UIAnimator.ChangeAnimaState: no state at index " + std::to_string(index) + " of " +
                               std::to_string(m_animStates.size()),
                           &GetObject());
        return;
    }
    UIAnimState& state = m_animStates[static_cast<std::size_t>(index)];
    state.animationName = animationName;
    // Forces a new hash; with the old one OnFrame would go on matching the former name.
    state.animationNameHash = -1;
}

std::string UIAnimator::GetCurrentAnim() const {
    const UIAnimState* active = StateAt(m_activeUIAnimState);
    return active ? active->animationName : std::string();
}

void UIAnimator::SetAnimatorSpeed(float speed) {
    if (auto* animator = m_animator.Get()) animator->SetSpeed(speed);
}

void UIAnimator::StopAnimator() {
    if (auto* animator = m_animator.Get()) animator->SetEnabled(false);
}

// --- Lookup -----------------------------------------------------------------------------------

int UIAnimator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_animStates.size(); ++i)
        if (m_animStates[i].animationName == name) return static_cast<int>(i);
    return -1;
}

int UIAnimator::FindState(std::int32_t hash) const {
    for (std::size_t i = 0; i < m_animStates.size(); ++i)
        if (m_animStates[i].GetAnimNameHash() == hash) return static_cast<int>(i);
    return -1;
}

const UIAnimator::UIAnimState* UIAnimator::StateAt(int index) const {
    return index >= 0 && index < static_cast<int>(m_animStates.size()) ? &m_animStates[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// --- Lifecycle --------------------------------------------------------------------------------

void UIAnimator::OnCreate() {
    if (!m_animator) m_animator = engine::MakeRef(GetObject().GetComponent<engine::AnimationController>());
}

void UIAnimator::OnFirstFrame() {
    if (m_useFirstFrameHack)
        if (auto* animator = m_animator.Get()) animator->Update(0.02f);
}

void UIAnimator::OnEnable() {
    engine::AnimationController* animator = m_animator.Get();
    if (!animator) return;
    // With the flag off this switches the controller off, and PlayAnimation ignores requests until
    // it is enabled again.
    animator->SetEnabled(m_turnOnAnimatorOnEnable);
    // The controller starts over from its default state when enabled again.
    if (const UIAnimState* active = StateAt(m_activeUIAnimState); active && m_continueAnimationOnEnable)
        animator->Play(active->animationName, m_currentClipTime);
}

void UIAnimator::OnDisable() { StopAnimator(); }

// --- Per frame --------------------------------------------------------------------------------

void UIAnimator::MakeActive(int index) {
    // index must be valid, as it is not checked here; both calls in OnFrame test it first.
    // m_startPosition is left alone, so a state the controller enters by itself is corrected from
    // the spot of the last request.
    m_activeUIAnimState = index;
    const UIAnimState& state = m_animStates[static_cast<std::size_t>(index)];
    m_isRelativePosition = state.isPositionRelative;
    m_isOverrideFirstPosition = state.overrideFirstPosition;
    m_activeAnimHasFinished = false;
    m_animStarted = true;
}

void UIAnimator::OnFrame() {
    engine::AnimationController* animator = m_animator.Get();
    if (!animator) return;
    engine::AnimationStateInfo current = animator->GetCurrentStateInfo();
    m_currentClipTime = current.normalizedTime;

    // While a request waits, the end of the previous state is not checked, so the new callback
    // cannot run for the old animation. The return also puts off the first end check of a newly
    // entered state to the next frame.
    if (const UIAnimState* incoming = StateAt(m_incomingUIAnimState)) {
        if (current.shortNameHash == incoming->GetAnimNameHash()) {
            MakeActive(m_incomingUIAnimState);
            m_incomingUIAnimState = -1;
        }
        return;
    }
    // Must come before the switch below: leaving a state counts as its end, and that end would be
    // missed if MakeActive had already made the new state the active one.
    CheckForEnd(current);
    // Looked up after CheckForEnd because the callback may append to m_animStates and so move its
    // elements.
    const UIAnimState* active = StateAt(m_activeUIAnimState);
    if (!active || current.shortNameHash != active->GetAnimNameHash())
        if (int entered = FindState(current.shortNameHash); entered >= 0) MakeActive(entered);
}

void UIAnimator::CheckForEnd(const engine::AnimationStateInfo& current) {
    // Stays set until the next MakeActive, so one activation ends at most once.
    if (m_activeAnimHasFinished) return;
    const UIAnimState* active = StateAt(m_activeUIAnimState);
    bool over = current.length <= std::numeric_limits<float>::denorm_min() || !active ||
                current.shortNameHash != active->GetAnimNameHash() || current.normalizedTime >= 1.f;
    if (!over) return;
    m_activeAnimHasFinished = true;
    if (m_animFinishedCallback) {
        // Cleared first: the action may well make the next request.
        auto callback = std::move(m_animFinishedCallback);
        m_animFinishedCallback = nullptr;
        callback();
    }
}

void UIAnimator::OnAfterFrame() {
    if (!m_isRelativePosition && !m_isOverrideFirstPosition) return;
    engine::AnimationController* animator = m_animator.Get();
    // The correction builds on the position it reads, so it needs a freshly animated one. In
    // relative mode a start x of 100 and an animated x of 5 give 105; a second pass without a new
    // pose would give 205.
    if (!animator || !animator->MovedThisFrame(GetObject())) return;
    engine::Transform& transform = GetTransform();
    engine::Vec3 animated = transform.GetLocalPosition();
    if (m_isRelativePosition) {
        transform.SetLocalPosition(animated + m_startPosition);
    } else {
        // With start x 50, animated x 10 and t 0.25 the result is 10 + 40 * 0.75 = 40; at t 1 the
        // animation's own position is left unchanged.
        float t = m_animStarted ? animator->GetCurrentStateInfo().normalizedTime : 0.f;
        t = std::clamp(t, 0.f, 1.f);
        transform.SetLocalPosition(animated + (m_startPosition - animated) * (1.f - t));
    }
}

}  // namespace PellCore::UI
