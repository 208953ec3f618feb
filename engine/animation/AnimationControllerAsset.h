#pragma once
// The state machine that an animation controller runs: states (each a clip and a speed), bool
// parameters and the transitions between states. One layer.
//
// In files ("Animations/Ragdoll/RagdollController.json"):
//   { "type": "AnimationControllerAsset",
//     "m_parameters": [ { "name": "Walking", "defaultValue": false } ],
//     "m_states": [ { "name": "Idle", "clip": "Animations/Ragdoll/Idle", "speed": 1 },
//                   { "name": "Walk", "clip": "Animations/Ragdoll/Walk" } ],
//     "m_defaultState": "Idle",
//     "m_transitions": [ { "from": "Idle", "to": "Walk",
//                          "conditions": [ { "parameter": "Walking", "value": true } ] },
//                        { "from": "Walk", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] }
// A state without a clip is empty: it animates nothing and has length 0. "from" left empty makes
// a transition from any state. A transition is taken when all its conditions hold and, with
// "hasExitTime", once the state's normalised time has reached "exitTime" (in a looping state an
// exit time below 1 is reached again on each pass). Without "m_defaultState" the first state is
// the default.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/AssetDatabase.h"

namespace engine {

struct AnimationParameter {
    std::string name;
    bool defaultValue = false;
    static void Describe(FieldBuilder<AnimationParameter>& f);
};

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: an empty state
    float speed = 1.f;
    static void Describe(FieldBuilder<AnimationState>& f);
};

struct AnimationCondition {
    std::string parameter;
    bool value = true;
    static void Describe(FieldBuilder<AnimationCondition>& f);
};

struct AnimationTransition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimationCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised
    static void Describe(FieldBuilder<AnimationTransition>& f);
};

class AnimationControllerAsset : public DataAsset {
public:
    static void Describe(FieldBuilder<AnimationControllerAsset>& f);
    // Checks that every name used refers to a state or parameter that exists.
    std::string Validate() override;

    const std::vector<AnimationParameter>& GetParameters() const { return m_parameters; }
    const std::vector<AnimationState>& GetStates() const { return m_states; }
    const std::vector<AnimationTransition>& GetTransitions() const { return m_transitions; }
    // Index of the default state; -1 when there are no states.
    int GetDefaultStateIndex() const;
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // For controllers built in code; Validate() checks them like a loaded file.
    void AddParameter(std::string name, bool defaultValue = false) { m_parameters.push_back({std::move(name), defaultValue}); }
    void AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.f) {
        m_states.push_back({std::move(name), std::move(clip), speed});
    }
    void SetDefaultState(std::string name) { m_defaultState = std::move(name); }
    void AddTransition(AnimationTransition transition) { m_transitions.push_back(std::move(transition)); }

private:
    std::vector<AnimationParameter> m_parameters;
    std::vector<AnimationState> m_states;
    std::string m_defaultState;
    std::vector<AnimationTransition> m_transitions;
};

}  // namespace engine
