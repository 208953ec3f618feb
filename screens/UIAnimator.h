#pragma once
// Plays named transition animations of a UI element (a screen, a pop-up) on an animation
// controller and runs the caller's end action when the animation is over.
//
// A play request names a listed state; the animator waits until the controller reports that
// state, then watches for its end: a clip of length 0, the controller leaving the state, or a
// normalised time of 1. The end action runs once; a later request drops a pending one unrun.
// States the controller enters by its own transitions become active too, without an end action.
//
// Position keeping, after the animation has written the frame's pose: a state marked
// isPositionRelative plays its positions as offsets from where the element stood when it was
// requested; one marked overrideFirstPosition starts from that spot and blends into its own
// motion as its normalised time runs from 0 to 1. Positions are corrected only in frames in
// which the controller moved the element, so a stopped animation leaves it where it is.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace PellCore::UI {

class UIAnimator : public BaseBehaviour {
public:
    struct UIAnimState {
        std::string animationName;  // the state's name in the controller
        bool isPositionRelative = false;
        bool overrideFirstPosition = false;
        // The controller's hash of animationName; -1 until first asked for.
        mutable std::int32_t animationNameHash = -1;

        std::int32_t GetAnimNameHash() const;
        static void Describe(engine::FieldBuilder<UIAnimState>& f);
    };

    static void Describe(engine::TypeBuilder<UIAnimator>& t);

    // Ignored, without running onFinished, unless the controller is enabled, the element is
    // active, the name is listed and (with checkIsPlayingFirst) the controller is not already in
    // that state. startTime is normalised.
    void PlayAnimation(const std::string& animationName, std::function<void()> onFinished = {}, float startTime = 0.f,
                       bool checkIsPlayingFirst = false);
    bool HasAnimationStateWithName(std::string_view stateName) const;
    // Appends a state with both position modes off, unless one of that name is listed.
    void AddState(const std::string& name);
    // Renames the state at index (an index outside the list logs an error).
    void ChangeAnimaState(int index, const std::string& animationName);
    // The active state's name, or the empty string.
    std::string GetCurrentAnim() const;
    const std::vector<UIAnimState>& GetAnimationList() const { return m_animStates; }
    void SetAnimator(engine::AnimationController* animator) { m_animator = engine::MakeRef(animator); }
    engine::AnimationController* GetAnimator() const { return m_animator.Get(); }
    void SetAnimatorSpeed(float speed);
    // Switches the controller off.
    void StopAnimator();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    int FindState(std::string_view name) const;
    int FindState(std::int32_t hash) const;
    void MakeActive(int index);
    void CheckForEnd(const engine::AnimationStateInfo& current);
    const UIAnimState* StateAt(int index) const;

    std::vector<UIAnimState> m_animStates;
    engine::Ref<engine::AnimationController> m_animator;
    bool m_useFirstFrameHack = false;
    bool m_continueAnimationOnEnable = true;
    bool m_turnOnAnimatorOnEnable = true;
    engine::Vec3 m_startPosition{0.f};
    bool m_animStarted = false;
    std::function<void()> m_animFinishedCallback;
    // Indices into m_animStates, -1 for none (states are only ever appended, so they stay valid).
    int m_activeUIAnimState = -1;
    int m_incomingUIAnimState = -1;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0.f;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
};

}  // namespace PellCore::UI
