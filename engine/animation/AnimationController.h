#pragma once
// The animation controller: a component that runs a state machine (AnimationControllerAsset) on
// its object, plays the clip of the current state on the object and the objects below it, fires
// the clip's events and follows the transitions that the bool parameters allow. One layer.
//
// Each frame the animation system advances every live controller after the per-frame calls and
// routines and before the after-frame calls (World.h), so after-frame code sees, and may
// correct, what the animation wrote. A controller that is disabled, or whose object is
// inactive, writes nothing. Enabled again, it starts over from its default state, unless
// m_keepStateOnDisable is set or a state was played while it was off.
//
// Per update: the state's time advances (by the time given × m_speed × the state's speed), the
// events passed fire, at most one transition is taken (the first in the asset's order whose
// conditions hold), and the pose is written. An event that plays another state ends the update
// of the old one: its later events do not fire.
//
// Normalised time: 0 at a state's start, 1 at the end of one pass; it keeps counting after that
// (1.5 is half-way through a looping clip's second pass; a clip that does not loop holds its
// last pose). An event fires once each time play passes its time, also when one update jumps
// over it or over a loop's end (at most MAX_PASSES_PER_UPDATE passes of a looping clip per
// update, so a huge step cannot stall the frame).
//
// A clip that animates some components of a property (only localPosition.y) holds the others at
// the values they had when the controller first played it after becoming live, so code that
// corrects the pose after the animation cannot make them creep.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct AnimationStateInfo {
    std::int32_t shortNameHash = 0;  // AnimationController::StateNameHash of the name; 0 without a state
    float normalizedTime = 0.f;
    float length = 0.f;  // seconds of the state's clip; 0 for an empty state
    bool loop = false;
};

class AnimationController : public Component {
public:
    static constexpr int MAX_PASSES_PER_UPDATE = 1000;

    static void Describe(TypeBuilder<AnimationController>& t);
    // The hash of a state's name that GetCurrentStateInfo reports (32-bit FNV-1a).
    static std::int32_t StateNameHash(std::string_view name);

    const std::shared_ptr<AnimationControllerAsset>& GetControllerAsset() const { return m_controller; }
    // Resets the parameters to their defaults and enters the default state.
    void SetControllerAsset(std::shared_ptr<AnimationControllerAsset> controller);

    // Makes the named state current at the given normalised time; the next update plays on from
    // there. An unknown name logs an error and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    bool HasState(std::string_view stateName) const;
    AnimationStateInfo GetCurrentStateInfo() const;
    // Empty when there is no current state.
    const std::string& GetCurrentStateName() const;
    float GetCurrentClipLength() const { return GetCurrentStateInfo().length; }

    // Multiplies every state's own speed; 0 holds the pose, below 0 plays backwards.
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

    // Advances by the given seconds at once (times the speeds), as a frame would: events,
    // transitions, and the pose written. Does nothing unless the controller is active and enabled.
    void Update(float deltaTime);

    // Unknown names log an error; GetBool then returns false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Whether an update in the current frame wrote the object's local position (through a
    // property that writes it, AnimatedProperty::writesLocalPosition).
    bool MovedThisFrame(const SceneObject& target) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Group {  // the curves of one property of one object
        Ref<SceneObject> target;
        const AnimatedProperty* property = nullptr;
        std::vector<std::pair<int, const Curve*>> curves;  // component, curve
        float rest[4] = {0.f, 0.f, 0.f, 0.f};  // the property when bound: what unanimated components keep
    };
    struct BoundClip {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Group> groups;
    };

    void EnterState(int index, double normalizedTime);
    void ResetParameters() const;
    std::vector<char>& Parameters() const;
    // Logs an error and returns -1 for an unknown name.
    int ParameterIndex(std::string_view name) const;
    const AnimationState* CurrentState() const;
    // False when an event replayed, disabled or removed the controller.
    bool FireEvents(const AnimationClip& clip, double from, double to);
    void TakeTransition(double previousTime);
    void WritePose();
    std::shared_ptr<const BoundClip> Bind(const std::shared_ptr<AnimationClip>& clip);

    std::shared_ptr<AnimationControllerAsset> m_controller;
    float m_speed = 1.f;
    bool m_keepStateOnDisable = false;

    int m_state = -1;
    double m_normalizedTime = 0.0;
    mutable std::vector<char> m_parameters;  // per parameter of m_controller, in its order
    mutable const AnimationControllerAsset* m_parametersOf = nullptr;
    bool m_needsReset = true;
    std::uint64_t m_playCount = 0;  // changes whenever the current state is set
    std::vector<std::shared_ptr<const BoundClip>> m_bound;  // cleared when the controller becomes live
    std::shared_ptr<const BoundClip> m_written;
    std::uint64_t m_writtenFrame = 0;
};

}  // namespace engine
