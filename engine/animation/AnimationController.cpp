/*
 * Plays one state of a controller asset at a time on a scene object. Update advances a normalised
 * time (1 is one full pass of the clip), fires the events it crossed, takes at most one transition
 * and then writes the pose, in that order. Changes of state go through EnterState, whose play
 * count tells a running update that an event has replaced what it was playing. Clips are bound to
 * their target objects on first use, and the bindings are dropped on enabling or when
 * SetControllerAsset is called.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

namespace {

// Gives GetCurrentStateName something lasting to return a reference to when there is no state.
const std::string NO_NAME;

// Where a clip's event sits in normalised time (a clip of length 0 has all its events at 0).
double EventPosition(const AnimationClip& clip, const ClipEvent& e) {
    float length = clip.GetLength();
    // An event placed after the clip's end is pulled back to it: 0.6 s in a 0.5 s clip sits at 1.
    return length > 0.f ? std::min(1.0, static_cast<double>(e.time) / length) : 0.0;
}

// Seconds into the clip at a normalised time.
float ClipTime(const AnimationClip& clip, double normalizedTime) {
    // A looping clip at 2.25 shows phase 0.25, and at -0.25 shows 0.75; a clip that does not loop
    // holds its first or last pose outside 0..1.
    double phase = clip.IsLooping() ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    return static_cast<float>(phase * clip.GetLength());
}

std::string ClipName(const AnimationClip& clip) {
    return clip.GetAssetPath().empty() ? std::string("a clip") : "clip \"" + clip.GetAssetPath() + "\"";
}

}  // namespace

void AnimationController::Describe(TypeBuilder<AnimationController>& t) {
    t.Field("m_controller", &AnimationController::m_controller)
        .Field("m_speed", &AnimationController::m_speed)
        .Field("m_keepStateOnDisable", &AnimationController::m_keepStateOnDisable);
}

// FNV-1a over the name's bytes, computed unsigned so that the multiplication wraps.
std::int32_t AnimationController::StateNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

// --- State ------------------------------------------------------------------------------------

void AnimationController::SetControllerAsset(std::shared_ptr<AnimationControllerAsset> controller) {
    m_controller = std::move(controller);
    m_bound.clear();
    // Forgets the last pose too, so MovedThisFrame no longer answers for the old controller's
    // clips.
    m_written.reset();
    ResetParameters();
    EnterState(m_controller ? m_controller->GetDefaultStateIndex() : -1, 0.0);
}

void AnimationController::ResetParameters() const {
    m_parameters.clear();
    // Remembers which asset the values belong to; Parameters compares it and rebuilds them from
    // the defaults when m_controller has changed.
    m_parametersOf = m_controller.get();
    if (m_controller)
        for (auto& p : m_controller->GetParameters()) m_parameters.push_back(p.defaultValue ? 1 : 0);
}

std::vector<char>& AnimationController::Parameters() const {
    // A controller asset read from a file arrives without a call that could set them up.
    if (m_parametersOf != m_controller.get()) ResetParameters();
    return m_parameters;
}

void AnimationController::EnterState(int index, double normalizedTime) {
    m_state = index;
    m_normalizedTime = normalizedTime;
    // Counts even when the same state is entered again, which a comparison of state indices would
    // miss.
    ++m_playCount;
}

const AnimationState* AnimationController::CurrentState() const {
    if (!m_controller || m_state < 0 || m_state >= static_cast<int>(m_controller->GetStates().size())) return nullptr;
    return &m_controller->GetStates()[static_cast<std::size_t>(m_state)];
}

void AnimationController::Play(std::string_view stateName, float normalizedTime) {
    int index = m_controller ? m_controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error("AnimationController on \"" + GetObject().GetPath() + "\" has no state \"" + std::string(stateName) +
                       "\"" + (m_controller ? "" : " (no m_controller is set)"),
                   &GetObject());
        return;
    }
    // A state chosen while the controller is disabled must survive OnEnable, so the pending return
    // to the default state is cancelled.
    m_needsReset = false;
    // NaN or infinity would spoil the later phase arithmetic, so either starts the state at 0.
    EnterState(index, std::isfinite(normalizedTime) ? normalizedTime : 0.0);
}

bool AnimationController::HasState(std::string_view stateName) const {
    return m_controller && m_controller->FindState(stateName) >= 0;
}

AnimationStateInfo AnimationController::GetCurrentStateInfo() const {
    AnimationStateInfo info;
    const AnimationState* state = CurrentState();
    if (!state) return info;
    info.shortNameHash = StateNameHash(state->name);
    info.normalizedTime = static_cast<float>(m_normalizedTime);
    if (state->clip) {
        info.length = state->clip->GetLength();
        info.loop = state->clip->IsLooping();
    }
    return info;
}

const std::string& AnimationController::GetCurrentStateName() const {
    const AnimationState* state = CurrentState();
    return state ? state->name : NO_NAME;
}

// --- Parameters -------------------------------------------------------------------------------

int AnimationController::ParameterIndex(std::string_view name) const {
    int index = m_controller ? m_controller->FindParameter(name) : -1;
    // The call to Parameters also sets up the values if needed, which is why SetBool and GetBool
    // can index m_parameters directly once they have a valid index.
    if (index >= 0 && index < static_cast<int>(Parameters().size())) return index;
    Log::Error("AnimationController on \"" + GetObject().GetPath() + "\" has no parameter \"" + std::string(name) + "\"",
               &GetObject());
    return -1;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (int index = ParameterIndex(name); index >= 0) m_parameters[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool AnimationController::GetBool(std::string_view name) const {
    int index = ParameterIndex(name);
    return index >= 0 && m_parameters[static_cast<std::size_t>(index)] != 0;
}

// --- Lifecycle --------------------------------------------------------------------------------

void AnimationController::OnEnable() {
    if (m_needsReset) {
        EnterState(m_controller ? m_controller->GetDefaultStateIndex() : -1, 0.0);
        m_needsReset = false;
    }
    // The hierarchy below may have changed while the controller was away.
    m_bound.clear();
    AnimationSystem::In(*GetWorld()).Add(*this);
}

void AnimationController::OnDisable() {
    if (World* world = GetWorld())
        if (auto* system = world->GetSystem<AnimationSystem>()) system->Remove(*this);
    // The reset waits for the next OnEnable, so until then queries still report the state that was
    // playing.
    if (!m_keepStateOnDisable) m_needsReset = true;
}

// --- Update -----------------------------------------------------------------------------------

void AnimationController::Update(float deltaTime) {
    if (!IsActiveAndEnabled()) return;
    // An event may remove this component from its object; keep it alive until the update ends.
    auto self = shared_from_this();
    const AnimationState* state = CurrentState();
    if (!state) return;
    // Shared ownership keeps the clip alive if an event handler swaps the controller asset while
    // FireEvents walks its events.
    std::shared_ptr<AnimationClip> clip = state->clip;
    double previous = m_normalizedTime;
    // In clip seconds: 0.1 s at speed 1 in a state of speed 2 is a step of 0.2, which moves a 0.5
    // s clip on by 0.4 of a pass.
    double step = static_cast<double>(deltaTime) * m_speed * state->speed;
    if (std::isfinite(step) && step != 0.0) {
        float length = clip ? clip->GetLength() : 0.f;
        if (length > 0.f)
            m_normalizedTime += step / length;
        else if (step > 0.0)
            m_normalizedTime = std::max(m_normalizedTime, 1.0);  // nothing to play: over at once
        // Backward play stops at 0 unless the clip loops. There is no upper limit, so a clip that
        // does not loop can still reach an exit time above 1.
        if (!(clip && clip->IsLooping())) m_normalizedTime = std::max(m_normalizedTime, 0.0);
    }
    if (clip && !FireEvents(*clip, previous, m_normalizedTime)) {
        // An event replayed or stopped the controller; a replayed one still shows its new pose.
        if (IsActiveAndEnabled()) WritePose();
        return;
    }
    // Before the pose, so a state entered here already shows its first pose in this update.
    TakeTransition(previous);
    WritePose();
}

// Calls the operations of events between two normalised times, in the order play meets them.
// Returns false as soon as a handler enters a state or leaves the controller inactive, and the
// caller must then drop the rest of its update.
bool AnimationController::FireEvents(const AnimationClip& clip, double from, double to) {
    const auto& events = clip.GetEvents();
    if (events.empty() || from == to) return true;
    bool forward = to > from;
    // Pass k of the clip covers normalised times k..k+1; a clip that does not loop has one pass.
    double firstPass = 0.0, lastPass = 0.0;
    if (clip.IsLooping()) {
        firstPass = std::floor(std::min(from, to));
        lastPass = std::floor(std::max(from, to));
        // A long step over a very short clip could cross a huge number of passes; events in passes
        // beyond this limit are not fired.
        lastPass = std::min(lastPass, firstPass + MAX_PASSES_PER_UPDATE);
    }
    std::uint64_t playCount = m_playCount;
    auto fire = [&](const ClipEvent& e) {
        InvokeOperation(GetObject(), {}, e.operation, ActionArgument{});
        return playCount == m_playCount && IsActiveAndEnabled();
    };
    // Half-open span in the direction of play: [from, to) forwards, (to, from] backwards.
    if (forward) {
        for (double pass = firstPass; pass <= lastPass; ++pass)
            for (const ClipEvent& e : events) {
                double at = pass + EventPosition(clip, e);
                // Leaving out the end of the span means an event exactly on the border of two
                // updates fires once, in the second. Looping from 0.9 to 1.2, an event at 0.1 is
                // found in pass 1 at 1.1.
                if (at >= from && at < to && !fire(e)) return false;
            }
    } else {
        // Passes and events are both walked in reverse, so later events fire first when playing
        // backwards.
        for (double pass = lastPass; pass >= firstPass; --pass)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                double at = pass + EventPosition(clip, *it);
                if (at <= from && at > to && !fire(*it)) return false;
            }
    }
    return true;
}

// Takes the first transition in the asset's order that applies, so that order is its priority.
void AnimationController::TakeTransition(double previousTime) {
    const AnimationState* state = CurrentState();
    if (!state) return;
    bool loop = state->clip && state->clip->IsLooping();
    for (const AnimationTransition& t : m_controller->GetTransitions()) {
        if (!t.from.empty() && t.from != state->name) continue;
        int to = m_controller->FindState(t.to);
        // An empty "from" matches every state, so the current one is excluded as a target;
        // otherwise a condition that stays true would restart it on each update.
        if (to < 0 || (t.from.empty() && to == m_state)) continue;
        // An empty list of conditions passes, and a condition on an unknown parameter fails.
        bool conditions = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimationCondition& c) {
            int p = m_controller->FindParameter(c.parameter);
            auto& parameters = Parameters();
            return p >= 0 && p < static_cast<int>(parameters.size()) && (parameters[static_cast<std::size_t>(p)] != 0) == c.value;
        });
        if (!conditions) continue;
        if (t.hasExitTime) {
            bool reached = m_normalizedTime >= t.exitTime;
            // Within a loop the exit time is a phase, and a step may jump over it. With exit time
            // 0.75, going from 1.7 to 2.1 leaves phase 0.1, but the change of pass counts as
            // reached. From 1 upwards the total time is compared instead, so 2 waits for two
            // passes.
            if (loop && t.exitTime < 1.f)
                reached = m_normalizedTime - std::floor(m_normalizedTime) >= t.exitTime ||
                          std::floor(m_normalizedTime) > std::floor(previousTime);
            if (!reached) continue;
        }
        EnterState(to, 0.0);
        return;
    }
}

// Resolves a clip's paths and property names once and caches the result per clip. Curves that
// cannot be resolved are logged and left out while the others still play, and the cache keeps the
// error from repeating on every update.
std::shared_ptr<const AnimationController::BoundClip> AnimationController::Bind(const std::shared_ptr<AnimationClip>& clip) {
    for (auto& b : m_bound)
        if (b->clip == clip) return b;
    auto bound = std::make_shared<BoundClip>();
    bound->clip = clip;
    for (const ClipCurve& c : clip->GetCurves()) {
        if (c.curve.Empty()) continue;  // it would drive the property to 0; its file reported it
        SceneObject* target = &GetObject();
        if (!c.path.empty()) {
            Transform* found = GetTransform().Find(c.path);
            if (!found) {
                Log::Error(ClipName(*clip) + " animates \"" + c.path + "\", which is not below \"" + GetObject().GetPath() + "\"",
                           &GetObject());
                continue;
            }
            target = &found->GetObject();
        }
        auto binding = AnimatedProperties::Resolve(c.property);
        if (!binding) {
            Log::Error(ClipName(*clip) + " animates an unknown property \"" + c.property + "\"", &GetObject());
            continue;
        }
        // Curves for the same property of the same object share a group: "localPosition.x" and
        // "localPosition.y" become components 0 and 1 of a single write.
        auto group = std::find_if(bound->groups.begin(), bound->groups.end(), [&](const Group& g) {
            return g.target.Get() == target && g.property == binding->property;
        });
        if (group == bound->groups.end()) {
            bound->groups.push_back({target->GetRef(), binding->property, {}});
            group = bound->groups.end() - 1;
            // Components without a curve keep the value read here. If just "localPosition.y" is
            // animated, each pose writes x and z back as they were at binding.
            binding->property->get(*target, group->rest);
        }
        // Points into the clip's own curve list, so that list must not change while the binding is
        // in use.
        group->curves.emplace_back(binding->component, &c.curve);
    }
    m_bound.push_back(bound);
    return bound;
}

void AnimationController::WritePose() {
    const AnimationState* state = CurrentState();
    if (!state || !state->clip) {
        m_written.reset();
        return;
    }
    // Held here: a write that toggles an object may re-enter this controller and rebind.
    std::shared_ptr<const BoundClip> bound = Bind(state->clip);
    float time = ClipTime(*bound->clip, m_normalizedTime);
    // Recorded before the writes, so code that a setter triggers can already ask MovedThisFrame.
    m_written = bound;
    m_writtenFrame = GetWorld()->GetTime().frameCount;
    for (const Group& g : bound->groups) {
        SceneObject* target = g.target.Get();
        // The object may have been destroyed since binding; its group is passed over.
        if (!target) continue;
        float values[4] = {g.rest[0], g.rest[1], g.rest[2], g.rest[3]};
        for (auto& [component, curve] : g.curves) values[component] = curve->Evaluate(time);
        g.property->set(*target, values);
    }
}

// Tells whether the pose written in this frame drives the object's local position, even if the
// value came out the same as before.
bool AnimationController::MovedThisFrame(const SceneObject& target) const {
    World* world = GetWorld();
    if (!m_written || !world || m_writtenFrame != world->GetTime().frameCount) return false;
    return std::any_of(m_written->groups.begin(), m_written->groups.end(), [&](const Group& g) {
        return g.target.Get() == &target && g.property->writesLocalPosition;
    });
}

}  // namespace engine
