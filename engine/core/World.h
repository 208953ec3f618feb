#pragma once
// The world: loaded scenes, the frame loop, deferred destruction, routines and engine systems.
//
// The frame (World::Frame), in this order:
//   1. input: the queued events become this frame's input snapshot; time advances
//   2. OnFirstFrame for components that became live between frames (code that the host or a
//      test ran after the last frame)
//   3. fixed physics steps from the accumulator (FixedDeltaTime each, at most
//      maxPhysicsStepsPerFrame; time beyond that is dropped). Per step: every OnPhysicsStep,
//      then each system's OnPhysicsStep (the physics system steps its world and delivers the
//      trigger and contact calls the step produced), then routines waiting for a physics step
//   4. every OnFrame; then routines whose wait is over; then each system's OnAnimate
//      (animation writes its values here)
//   5. every OnAfterFrame; then each system's OnAfterFrame
//   6. the end of the frame's updates, in two steps:
//      a. deferred destruction: objects whose delayed destroy is due are destroyed; objects and
//         components destroyed during the frame get OnDisable and OnDestroy and go away; scenes
//         replaced during the frame are unloaded. What those calls destroy goes in further
//         rounds, at most MAX_DESTROY_ROUNDS (64); what is left then is logged as an error and
//         goes at the end of the next frame, receiving that frame's calls.
//      b. OnFirstFrame for components that became live during the frame, so that no object is
//         drawn before its first-frame call has run. What those calls create gets its own
//         first-frame call here and what they destroy goes at once (6a again), in at most
//         MAX_FIRST_FRAME_ROUNDS (64) rounds; past that an error is logged and the rest waits
//         for stage 2 of the next frame. These calls stand for the start of the component's
//         first frame: a routine they start resumes no earlier than the frame after next, as
//         it would had they run in stage 2 of the next frame.
//   7. each system's OnRender, then OnAudio
// Calls within one stage go in the order the components became live. A component that became
// live during a frame gets its first OnPhysicsStep, OnFrame and OnAfterFrame in the next frame.
//
// One world is "current" at a time; the static accessors (Time, Input, World::Current) read it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class AssetDatabase;
class CallList;
class Template;

// A subsystem that the frame loop drives (physics, animation, rendering, audio).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnAnimate(float /*deltaTime*/) {}
    virtual void OnAfterFrame() {}
    virtual void OnRender() {}
    virtual void OnAudio(float /*unscaledDeltaTime*/) {}
    // Called when an object is about to go away at the end of the frame (before its OnDestroy).
    virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
};

enum class SceneLoadMode { REPLACE, ADD };

struct SceneInfo {
    int id = -1;
    std::string path;  // asset path, or a name for scenes made in code
    std::vector<std::shared_ptr<SceneObject>> roots;
    bool unloading = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that the static accessors read; set by the host or a test fixture.
    static World* Current();
    static void SetCurrent(World* world);
    // Runs after any world has been torn down (class-wide state that belongs to one run of a
    // world, such as singleton registrations, resets itself here; one world lives per app run).
    static void AddTeardownHook(std::function<void()> hook);
    void MakeCurrent() { SetCurrent(this); }

    // --- Frames -------------------------------------------------------------------------------
    // Bounds on the rounds of stage 6 (see the frame order above).
    static constexpr int MAX_DESTROY_ROUNDS = 64;
    static constexpr int MAX_FIRST_FRAME_ROUNDS = 64;
    // Runs one frame of the given unscaled length in seconds.
    void Frame(float unscaledDeltaTime);
    TimeState& GetTime() { return m_time; }
    InputState& GetInput() { return m_input; }

    // --- Objects ------------------------------------------------------------------------------
    // A new active root object in the active scene (or under parent).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Marks for destruction at the end of this frame; children go with it. Destroying twice is harmless.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroys after the given seconds of game time.
    void Destroy(SceneObject* object, double delaySeconds);
    // Removes one component at once (OnDisable and OnDestroy run now); its object stays.
    void DestroyImmediate(Component* component);

    // Copies a template (or a live object) with every component's values; references inside the
    // copied hierarchy point at the copy, references to anything else stay as they are.
    SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);

    // Keeps a root object (or the root of the given object) alive across scene replacement.
    void KeepAcrossSceneLoads(SceneObject* object);

    // --- Scenes -------------------------------------------------------------------------------
    // Loads a scene asset by path ("Scenes/Startup"). REPLACE destroys every object of the loaded
    // scenes except those kept across loads. Returns false (after logging why) if it cannot load.
    bool LoadScene(std::string_view path, SceneLoadMode mode = SceneLoadMode::REPLACE);
    // Starts unloading a loaded scene by its path: its objects are destroyed at the end of the
    // frame and the scene goes with them. False when no such scene is loaded (or it is the one
    // that holds objects kept across loads).
    bool UnloadScene(std::string_view path);
    // A new empty scene made active (for code-built scenes and tests).
    int CreateScene(std::string name);
    int GetActiveSceneId() const { return m_activeScene; }
    const SceneInfo* GetScene(int id) const;
    const std::vector<std::unique_ptr<SceneInfo>>& GetScenes() const { return m_scenes; }

    // --- Finding ------------------------------------------------------------------------------
    // The first component of type T on an active object in any loaded scene.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    SceneObject* FindWithTag(std::string_view tag) const;
    // An active object by name, or by path from a root ("Canvas/Start").
    SceneObject* Find(std::string_view nameOrPath) const;
    // Every active object of the loaded scenes, roots first, depth first.
    void ForEachActiveObject(const std::function<void(SceneObject&)>& fn) const;

    // --- Application events -------------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- Systems ------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    AssetDatabase* GetAssets() const { return m_assets; }
    void SetAssets(AssetDatabase* assets) { m_assets = assets; }

    // --- Routines (usually through Component::StartRoutine) -----------------------------------
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    std::size_t RoutineCount() const;

    // Attaches a loaded or copied hierarchy and activates it (the loader's last step).
    void AttachAndActivate(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend struct ObjectAccess;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TimeState m_time;
    InputState m_input;
    std::vector<std::unique_ptr<SceneInfo>> m_scenes;
    int m_activeScene = -1;
    int m_persistentScene = -1;
    int m_nextSceneId = 0;
    AssetDatabase* m_assets = nullptr;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> m_systems;

    // Makes a detached hierarchy part of the world (under parent, or a root of the scene) without
    // activating it.
    void Attach(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId);
    // Called by SceneObject and Component as things change.
    void ActivateHierarchy(SceneObject& object);
    void DeactivateHierarchy(SceneObject& object);
    void MakeLive(Component& c);
    void MakeUnlive(Component& c);
    void CreateComponent(Component& c);
    // Stage 6a; returns false when it stopped at the round limit with destruction left over.
    bool FlushDestroyed();
    // Removes the objects flushed in one round from their parents and scenes, one pass per
    // parent or scene.
    void DropFlushed(const std::vector<SceneObject*>& flushed);
    static void CollectUnflushed(SceneObject& object, std::vector<SceneObject*>& out);
    void DestroyDueObjects();
    void RunCalls(CallList& list, void (Component::*call)());
    void RunFirstFrameCalls();
    void SettleFirstFrames();
    SceneInfo* SceneById(int id);
    void RemoveRoot(SceneObject& object);
    void RunPhysicsSteps();
    // Calls every live component of the loaded scenes, roots first, depth first.
    void CallLiveComponents(const std::function<void(Component&)>& call);
};

template <class T>
T* World::FindObjectOfType() const {
    T* found = nullptr;
    for (auto& scene : m_scenes) {
        if (scene->unloading) continue;
        for (auto& root : scene->roots) {
            if (!root->IsActiveInHierarchy()) continue;
            if ((found = root->GetComponentInChildren<T>(false))) return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& scene : m_scenes) {
        if (scene->unloading) continue;
        for (auto& root : scene->roots)
            if (root->IsActiveInHierarchy())
                for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    }
    return out;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    m_systems.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    for (auto& [type, system] : m_systems)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    for (auto& [type, system] : m_systems)
        if (auto* t = dynamic_cast<T*>(system.get())) return t;
    return nullptr;
}

}  // namespace engine
