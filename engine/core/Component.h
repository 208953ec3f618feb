#pragma once
// The base of everything that sits on a scene object and is called by the engine.
//
// The engine calls a component at these moments, in this order over its life:
//   OnCreate        once, when its object is first active in a world (at once when it is added to an
//                   active object, when a loaded scene or template copy is activated, or when a
//                   parent activates it); the fields set in authored files are in place by then
//   OnEnable        after OnCreate, and again each time it becomes enabled and active
//   OnFirstFrame    once, before it is first drawn and before its first per-frame call: at the end
//                   of the frame in which it became enabled (before rendering), or at the start of
//                   the next frame when it became enabled between frames
//   each frame, in the frame order of World::Frame:
//     OnPhysicsStep        once per fixed physics step (0 or more per frame)
//     OnTrigger*/OnContact* after the physics step that produced them
//     OnFrame              once per frame
//     OnAfterFrame         after every OnFrame, routine and animation of the frame
//   OnApplicationPause(bool) / OnApplicationQuit    when the application is paused, resumed or quits
//   OnDisable       when it is disabled or its object is deactivated, and before OnDestroy
//   OnDestroy       at the end of the frame in which it or its object was destroyed
// Inactive objects and disabled components receive no per-frame, physics or contact calls.
// A component created during a frame gets its first per-frame call in the next frame.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class ValidationReport;
class Collider;   // engine/physics
struct Contact;   // engine/physics

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object it sits on; asking once that object is gone is a programming error.
    SceneObject& GetObject() const {
        PELL_ASSERT(m_object, "GetObject() of a component whose object is gone");
        return *m_object;
    }
    Transform& GetTransform() const;
    World* GetWorld() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in a world.
    bool IsActiveAndEnabled() const;
    // The registered type name ("Cannon"), or "Component" for unregistered types.
    const std::string& GetTypeName() const;

    // Routines run by this component end when it is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T = Component>
    Ref<T> GetRef() { return RefCast<T>(MakeRef(this)); }

    // Engine-called moments (see the order above). They are public so that the engine can tell at
    // registration which ones a type overrides; game code does not call them.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnContactEntered(const Contact& /*contact*/) {}
    virtual void OnContactExited(const Contact& /*contact*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // Reports designer faults in this component's authored values (engine/core/Validation.h);
    // called once when the file that authors them loads, never during play.
    virtual void ReportFaults(ValidationReport& /*report*/) const {}

    enum Hook : std::uint32_t {
        HOOK_FRAME = 1u << 0,
        HOOK_AFTER_FRAME = 1u << 1,
        HOOK_PHYSICS_STEP = 1u << 2,
        HOOK_FIRST_FRAME = 1u << 3,
        HOOK_TRIGGER = 1u << 4,  // OnTriggerEntered or OnTriggerExited
        HOOK_CONTACT = 1u << 5,  // OnContactEntered or OnContactExited
        HOOK_ALL = 0xffffffffu,
    };
    // Which moments T overrides; the world schedules only those, and physics collects only the
    // contacts and overlaps that some component takes.
    template <class T>
    static constexpr std::uint32_t HooksOf() {
        std::uint32_t h = 0;
        if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) h |= HOOK_FRAME;
        if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) h |= HOOK_AFTER_FRAME;
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) h |= HOOK_PHYSICS_STEP;
        if (!std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>) h |= HOOK_FIRST_FRAME;
        if (!std::is_same_v<decltype(&T::OnTriggerEntered), void (Component::*)(Collider&)> ||
            !std::is_same_v<decltype(&T::OnTriggerExited), void (Component::*)(Collider&)>)
            h |= HOOK_TRIGGER;
        if (!std::is_same_v<decltype(&T::OnContactEntered), void (Component::*)(const Contact&)> ||
            !std::is_same_v<decltype(&T::OnContactExited), void (Component::*)(const Contact&)>)
            h |= HOOK_CONTACT;
        return h;
    }
    std::uint32_t GetHooks() const { return m_hooks; }

private:
    friend class SceneObject;
    friend class World;
    friend class CallList;
    friend struct ObjectAccess;

    SceneObject* m_object = nullptr;
    std::uint32_t m_hooks = HOOK_ALL;  // components added without their static type get every call
    bool m_enabled = true;
    bool m_created = false;          // OnCreate has run
    bool m_live = false;             // OnEnable ran without a matching OnDisable
    bool m_firstFrameDone = false;
    bool m_removed = false;          // destroyed at once, or flushed at the end of the frame
    bool m_destroyQueued = false;
    std::uint64_t m_enabledFrame = 0;  // frame in which it last became live
    // Its place in each of the world's call lists (frame, after-frame, physics step, first
    // frame), so that leaving a list costs O(1); NOT_LISTED when it is not in that list.
    static constexpr std::uint32_t NOT_LISTED = 0xffffffffu;
    std::uint32_t m_callSlots[4] = {NOT_LISTED, NOT_LISTED, NOT_LISTED, NOT_LISTED};
};

}  // namespace engine
