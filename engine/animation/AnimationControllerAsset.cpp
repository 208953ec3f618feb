/*
 * Ties the fields of the state machine's structs to their names in files, finds states and
 * parameters by name, and checks a whole asset. States and parameters refer to each other by name,
 * and the linear searches here turn a name into a list index or -1. The choice of the default
 * state and the checks in Validate both rest on those searches. Validate stops at the first
 * problem and returns its text, or an empty string when it finds none.
 */
#include "engine/animation/AnimationControllerAsset.h"

#include "engine/core/detail/FieldTraits.h"

#include <cmath>

namespace engine {

void AnimationParameter::Describe(FieldBuilder<AnimationParameter>& f) {
    f.Field("name", &AnimationParameter::name).Field("defaultValue", &AnimationParameter::defaultValue);
}

void AnimationState::Describe(FieldBuilder<AnimationState>& f) {
    f.Field("name", &AnimationState::name).Field("clip", &AnimationState::clip).Field("speed", &AnimationState::speed);
}

void AnimationCondition::Describe(FieldBuilder<AnimationCondition>& f) {
    f.Field("parameter", &AnimationCondition::parameter).Field("value", &AnimationCondition::value);
}

void AnimationTransition::Describe(FieldBuilder<AnimationTransition>& f) {
    f.Field("from", &AnimationTransition::from)
        .Field("to", &AnimationTransition::to)
        .Field("conditions", &AnimationTransition::conditions)
        .Field("hasExitTime", &AnimationTransition::hasExitTime)
        .Field("exitTime", &AnimationTransition::exitTime);
}

void AnimationControllerAsset::Describe(FieldBuilder<AnimationControllerAsset>& f) {
    f.Field("m_parameters", &AnimationControllerAsset::m_parameters)
        .Field("m_states", &AnimationControllerAsset::m_states)
        .Field("m_defaultState", &AnimationControllerAsset::m_defaultState)
        .Field("m_transitions", &AnimationControllerAsset::m_transitions);
}

// The first match wins, so with two states of one name the later one can't be reached by name.
// Validate relies on this to find duplicates.
int AnimationControllerAsset::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimationControllerAsset::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A default name that matches no state falls back to index 0, so -1 comes back only for an empty
// state list. Callers can use any other result as an index into m_states.
int AnimationControllerAsset::GetDefaultStateIndex() const {
    if (m_states.empty()) return -1;
    int index = m_defaultState.empty() ? 0 : FindState(m_defaultState);
    return index < 0 ? 0 : index;
}

std::string AnimationControllerAsset::Validate() {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        std::string at = "m_states[" + std::to_string(i) + "]";
        if (m_states[i].name.empty()) return at + ".name: missing";
        // A name is unique so far when the search returns the state's own index. With "Idle" at 0
        // and 2, the check at 2 gets 0 back and reports the later entry.
        if (FindState(m_states[i].name) != static_cast<int>(i))
            return at + ".name: a state named \"" + m_states[i].name + "\" is already listed";
        if (!std::isfinite(m_states[i].speed)) return at + ".speed: expected a number";
    }
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name.empty()) return "m_parameters[" + std::to_string(i) + "].name: missing";
    if (!m_defaultState.empty() && FindState(m_defaultState) < 0)
        return "m_defaultState: no state named \"" + m_defaultState + "\"";
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        const AnimationTransition& t = m_transitions[i];
        std::string at = "m_transitions[" + std::to_string(i) + "]";
        if (!t.from.empty() && FindState(t.from) < 0) return at + ".from: no state named \"" + t.from + "\"";
        // An empty target fails here too: the loop above has refused empty state names, so the
        // search for one returns -1.
        if (FindState(t.to) < 0) return at + ".to: no state named \"" + t.to + "\"";
        if (!t.hasExitTime && t.conditions.empty())
            return at + ": a transition needs a condition or an exit time, or it would be taken at once";
        // NaN compares false with 0, so only the isfinite test catches it. The value is checked
        // even when hasExitTime is off.
        if (!std::isfinite(t.exitTime) || t.exitTime < 0.f) return at + ".exitTime: expected a number of at least 0";
        for (std::size_t c = 0; c < t.conditions.size(); ++c)
            if (FindParameter(t.conditions[c].parameter) < 0)
                return at + ".conditions[" + std::to_string(c) + "].parameter: no parameter named \"" +
                       t.conditions[c].parameter + "\"";
    }
    return {};
}

}  // namespace engine
