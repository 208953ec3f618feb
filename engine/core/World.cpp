/*
 * Runs a world: holds its scenes and objects, makes components live or unlive, and calls them
 * stage by stage in a frame. MakeLive files a component in the call lists its hooks ask for,
 * RunCalls reaches it from the following frame on, and MakeUnlive takes it out. Destroying an
 * object is a request that Destroy queues and FlushDestroyed carries out later, so objects stay in
 * place while handlers run. State flags such as created, live and removed are set before the
 * matching handler runs, so a handler that calls back into the world does not start the same step
 * twice.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <queue>

#include "engine/core/AssetDatabase.h"
#include "engine/core/HierarchyCopy.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/CallList.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

// ============================================================================================
// World internals
// ============================================================================================

// DelayedDestroy is Impl's own type, not the file's internal one: a type of an anonymous
// namespace in a member of Impl draws -Wsubobject-linkage when sources are built in batches.
struct World::Impl {
    // One pending timed destruction. The Ref does not keep the object alive, so an entry whose
    // object went earlier is dropped when it comes due.
    struct DelayedDestroy {
        double at;            // game time
        std::uint64_t order;  // ties go in the order they were asked for
        Ref<SceneObject> object;
        // With std::greater the priority queue puts the smallest entry on top: time 12.5 with
        // order 0 comes before 12.5 with order 1, and both before 13.0.
        bool operator>(const DelayedDestroy& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    explicit Impl(const TimeState& time) : routines(time) {}

    CallList frame{CallList::FRAME}, afterFrame{CallList::AFTER_FRAME}, physics{CallList::PHYSICS_STEP},
        firstFrame{CallList::FIRST_FRAME};
    // Requests waiting for the next round of FlushDestroyed; handlers may add to both lists while
    // a round runs.
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    // Soonest first, so a frame looks only at what is due.
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroys;
    std::uint64_t delayedOrder = 0;
    RoutineScheduler routines;
    // Scaled time not yet used up by physics steps. The remainder carries over to the next frame,
    // so steps keep their average rate at uneven frame lengths.
    double accumulator = 0.0;
    // Set once by the destructor; from then on StartRoutine refuses, so OnDisable and OnDestroy
    // handlers cannot start routines in a dying world.
    bool tearingDown = false;

    void CompactCallLists() {
        frame.Compact();
        afterFrame.Compact();
        physics.Compact();
        firstFrame.Compact();
    }
};

namespace {
World* s_current = nullptr;

// A function-local static is built on first use, so a hook can be registered while other sources
// are still initializing their globals.
std::vector<std::function<void()>>& TeardownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void CollectAll(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.GetChildren()) CollectAll(*c, out);
}

}  // namespace

World::World() : m_impl(std::make_unique<Impl>(m_time)) {
    // A further world does not displace the current one; it becomes current during its own Frame
    // or through SetCurrent.
    if (!s_current) s_current = this;
}

World::~World() {
    m_impl->tearingDown = true;
    // Routines first, so no routine frame outlives what it points at.
    m_impl->routines.DestroyAll();
    // Every object goes the way a destroyed one goes, so components can unsubscribe from
    // class-wide events and services.
    for (auto& scene : m_scenes)
        for (auto& root : scene->roots) Destroy(root.get());
    // The loop above only queued the roots; their OnDisable and OnDestroy calls run here, while
    // the scenes and systems still exist and this world can still be found as current.
    FlushDestroyed();
    m_scenes.clear();
    m_systems.clear();
    if (s_current == this) s_current = nullptr;
    // The hooks stay registered after they run, so they run again when another world is destroyed.
    for (auto& hook : TeardownHooks()) hook();
}

void World::AddTeardownHook(std::function<void()> hook) { TeardownHooks().push_back(std::move(hook)); }

World* World::Current() { return s_current; }
void World::SetCurrent(World* world) { s_current = world; }

// Also finds scenes that are being unloaded, which stay in the list until FlushDestroyed has
// emptied them.
SceneInfo* World::SceneById(int id) {
    for (auto& s : m_scenes)
        if (s->id == id) return s.get();
    return nullptr;
}

const SceneInfo* World::GetScene(int id) const {
    for (auto& s : m_scenes)
        if (s->id == id) return s.get();
    return nullptr;
}

int World::CreateScene(std::string name) {
    auto scene = std::make_unique<SceneInfo>();
    // Ids count up and are not reused, so an id kept from a scene that has gone finds nothing
    // instead of another scene.
    scene->id = m_nextSceneId++;
    scene->path = std::move(name);
    // The new scene becomes the active one, where objects created without a parent or a scene id
    // are placed.
    m_activeScene = scene->id;
    m_scenes.push_back(std::move(scene));
    return m_activeScene;
}

// ============================================================================================
// Frame (the stages are those of the frame order in World.h)
// ============================================================================================

void World::Frame(float unscaledDeltaTime) {
    // Remembered so that a world stepped from within another world's frame hands the current slot
    // back at the end.
    World* previous = s_current;
    s_current = this;
    TimeState& t = m_time;

    // 1. input and time
    ++t.frameCount;
    m_input.BeginFrame();
    // Negative input counts as 0 and long frames are cut: with the default limit of 1/3 s, a 2 s
    // hitch advances the world by 1/3 s, or by 1/6 s of game time at time scale 0.5.
    float dt = std::min(std::max(unscaledDeltaTime, 0.f), t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = dt * t.timeScale;
    t.gameTime += t.deltaTime;

    // 2. first-frame calls for components that became live between frames
    RunFirstFrameCalls();

    // 3. physics steps
    RunPhysicsSteps();

    // 4. per-frame calls, routines, animation
    RunCalls(m_impl->frame, &Component::OnFrame);
    // Routines resume after the OnFrame calls, so they see what components did in this frame.
    m_impl->routines.ResumeFrame();
    // Systems by index: one may be created while they are called (components find or create
    // their system when they become live, also from inside a system's call).
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAnimate(t.deltaTime);

    // 5. after-frame calls
    RunCalls(m_impl->afterFrame, &Component::OnAfterFrame);
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAfterFrame();

    // 6. deferred destruction, then the first-frame calls of what became live during the frame
    DestroyDueObjects();
    // Flushing before the first-frame calls means that components destroyed during the frame have
    // left the list and do not get OnFirstFrame.
    FlushDestroyed();
    SettleFirstFrames();
    m_impl->CompactCallLists();

    // 7. render and audio
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnRender();
    // Audio gets unscaled time, so it still advances when the time scale is 0.
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAudio(t.unscaledDeltaTime);

    // When no world was current before, this one stays current after the frame.
    s_current = previous ? previous : this;
}

// The per-frame calls of one stage reach components that were live before this frame and have
// had their first-frame call.
void World::RunCalls(CallList& list, void (Component::*call)()) {
    const std::uint64_t frame = m_time.frameCount;
    // MakeLive stamps the frame number: a component made live during frame 8 has stamp 8, fails 8
    // < 8 and gets its first per-frame calls in frame 9. One made live between frames 7 and 8 has
    // stamp 7 and is called in frame 8.
    list.ForEach([&](Component& c) {
        if (c.m_enabledFrame < frame && c.m_firstFrameDone) (c.*call)();
    });
}

void World::RunFirstFrameCalls() {
    CallList& list = m_impl->firstFrame;
    list.ForEach([&](Component& c) {
        // Taken off the list and marked done before the call, so an OnFirstFrame that disables and
        // re-enables its own component does not queue it again.
        list.Remove(c);
        c.m_firstFrameDone = true;
        c.OnFirstFrame();
    });
}

void World::SettleFirstFrames() {
    // Repeats because an OnFirstFrame may make further components live, which need their own
    // first-frame call before this frame is rendered.
    for (int round = 0; !m_impl->firstFrame.Empty(); ++round) {
        if (round == MAX_FIRST_FRAME_ROUNDS) {
            Log::Error("first-frame calls stopped after " + std::to_string(MAX_FIRST_FRAME_ROUNDS) +
                       " rounds: each round's OnFirstFrame made more components; the rest are drawn once before "
                       "their first-frame call, which runs at the start of the next frame");
            return;
        }
        // These calls stand in for the start of the component's first frame, so the routines
        // they start keep the timing they would have had there.
        m_impl->routines.SetStartsBelongToNextFrame(true);
        RunFirstFrameCalls();
        m_impl->routines.SetStartsBelongToNextFrame(false);
        // Objects destroyed by these calls go before the next round, so their components still
        // waiting get no first-frame call and they are not rendered.
        FlushDestroyed();
    }
}

void World::RunPhysicsSteps() {
    TimeState& t = m_time;
    m_impl->accumulator += t.deltaTime;
    int steps = 0;
    // Kept aside because deltaTime holds the fixed step while a step runs, and has to be the
    // frame's value again for the later stages.
    float frameDelta = t.deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next
    // frame. A fixed step of zero or less runs none.
    while (m_impl->accumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0.f) {
        // Reached only while at least one more whole step is due. At the defaults, a frame of 1/3
        // s holds 16 steps; 8 run and the rest is discarded.
        if (steps == t.maxPhysicsStepsPerFrame) {
            m_impl->accumulator = 0.0;  // drop what the cap left over rather than spiral
            break;
        }
        ++steps;
        m_impl->accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inPhysicsStep = true;
        t.deltaTime = t.fixedDeltaTime;
        // Order within a step: components, then systems, then the routines waiting for a physics
        // step, which therefore see the step's results.
        RunCalls(m_impl->physics, &Component::OnPhysicsStep);
        for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnPhysicsStep(t.fixedDeltaTime);
        ++t.physicsStepCount;
        m_impl->routines.ResumeAfterPhysicsStep();
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
    }
}

// ============================================================================================
// Objects
// ============================================================================================

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    // The parent or the scene takes shared ownership here, before the local pointer goes; the
    // caller gets a plain pointer that it does not own.
    AttachAndActivate(object, parent, -1);
    return object.get();
}

void World::AttachAndActivate(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId) {
    Attach(root, parent, sceneId);
    // Under an inactive parent the object is only attached; it is activated later, together with
    // that parent.
    if (root->m_activeSelf && (!root->m_parent || root->m_parent->m_activeInHierarchy)) ActivateHierarchy(*root);
}

void World::Attach(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId) {
    std::vector<SceneObject*> all;
    CollectAll(*root, all);
    // A parent in this world decides the scene and overrides sceneId. Without such a parent the
    // object becomes a root of a scene.
    if (parent && parent->m_world == this) {
        sceneId = parent->m_sceneId;
        root->m_parent = parent;
        root->m_transform.ParentChanged();
        parent->m_children.push_back(root);
    } else {
        if (sceneId < 0 || !SceneById(sceneId)) {
            // If there is no active scene, or it has been unloaded, one is created. CreateScene
            // makes it active, so the next line reads a valid id.
            if (m_activeScene < 0 || !SceneById(m_activeScene)) CreateScene("Untitled");
            sceneId = m_activeScene;
        }
        if (root->m_parent) {
            root->m_parent = nullptr;
            root->m_transform.ParentChanged();
        }
        SceneById(sceneId)->roots.push_back(root);
    }
    // The whole hierarchy is updated, not just its root, since the id of an object itself is used
    // when it is looked up or removed.
    for (SceneObject* o : all) {
        o->m_world = this;
        o->m_sceneId = sceneId;
        for (auto& c : o->m_components) c->m_object = o;
    }
}

SceneObject* World::Instantiate(const Template& source, SceneObject* parent) {
    return Instantiate(source.GetRoot(), parent);
}

SceneObject* World::Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    auto copy = CopyHierarchy(source.GetRoot());
    Transform& t = copy->GetTransform();
    if (parent) {
        // The given placement is in world space; the copy is not attached yet, so convert here.
        Transform& p = parent->GetTransform();
        // For an unrotated, unscaled parent at (10, 0, 0), a requested position of (12, 0, 0)
        // becomes the local position (2, 0, 0).
        t.SetLocalPosition(p.InverseTransformPoint(position));
        // Undoes the parent's rotation first: if parent and requested rotation are equal, the
        // local rotation is the identity.
        t.SetLocalRotation(glm::inverse(p.GetRotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    AttachAndActivate(copy, parent, -1);
    return copy.get();
}

SceneObject* World::Instantiate(const SceneObject& source, SceneObject* parent) {
    auto copy = CopyHierarchy(source);
    AttachAndActivate(copy, parent, -1);
    return copy.get();
}

void World::ActivateHierarchy(SceneObject& object) {
    // Flags first, so creation calls see the whole newly active hierarchy as active.
    std::vector<SceneObject*> activated;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        // Stops at an object that is switched off itself, is active already or is about to go;
        // nothing below it is marked by this call.
        if (!o.m_activeSelf || o.m_activeInHierarchy || o.m_beingDestroyed) return;
        o.m_activeInHierarchy = true;
        activated.push_back(&o);
        for (auto& child : o.m_children) mark(*child);
    };
    mark(object);
    for (SceneObject* o : activated) {
        auto components = o->m_components;  // a creation call may add or remove components
        for (auto& c : components) {
            // Checked again per component, because an earlier handler in this loop may have
            // removed it or deactivated its object.
            if (c->m_removed || !o->m_activeInHierarchy) continue;
            // OnCreate runs once in a component's life, also for a disabled one; only enabled
            // components go on to OnEnable.
            if (!c->m_created) CreateComponent(*c);
            if (!c->m_removed && c->m_enabled && !c->m_live && o->m_activeInHierarchy) MakeLive(*c);
        }
    }
}

void World::DeactivateHierarchy(SceneObject& object) {
    std::vector<SceneObject*> deactivated;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        // An inactive object has no active objects below it, so the walk can stop here.
        if (!o.m_activeInHierarchy) return;
        o.m_activeInHierarchy = false;
        deactivated.push_back(&o);
        for (auto& child : o.m_children) mark(*child);
    };
    mark(object);
    for (SceneObject* o : deactivated) {
        auto components = o->m_components;
        for (auto& c : components) {
            if (c->m_live) MakeUnlive(*c);
            // Stops routines of components that were not live too, since StartRoutine does not
            // require its owner to be live.
            StopRoutinesOf(*c);
        }
    }
}

void World::CreateComponent(Component& c) {
    // Set before the call: if OnCreate toggles its own object, the nested activation does not
    // create the component a second time.
    c.m_created = true;
    c.OnCreate();
}

void World::MakeLive(Component& c) {
    c.m_live = true;
    // RunCalls compares this stamp with the frame number to hold back calls until the next frame.
    c.m_enabledFrame = m_time.frameCount;
    if (c.m_hooks & Component::HOOK_FRAME) m_impl->frame.Add(c);
    if (c.m_hooks & Component::HOOK_AFTER_FRAME) m_impl->afterFrame.Add(c);
    if (c.m_hooks & Component::HOOK_PHYSICS_STEP) m_impl->physics.Add(c);
    // False until the first-frame call has run. A component without that hook is marked done at
    // once, or RunCalls would skip it for good.
    if (!c.m_firstFrameDone) {
        if (c.m_hooks & Component::HOOK_FIRST_FRAME)
            m_impl->firstFrame.Add(c);
        else
            c.m_firstFrameDone = true;
    }
    // Comes last, so an OnEnable that disables the component again finds it in the lists and
    // MakeUnlive removes it cleanly.
    c.OnEnable();
}

void World::MakeUnlive(Component& c) {
    c.m_live = false;
    m_impl->frame.Remove(c);
    m_impl->afterFrame.Remove(c);
    m_impl->physics.Remove(c);
    // The done flag stays false if the first-frame call was still pending, so the next MakeLive
    // queues it again.
    m_impl->firstFrame.Remove(c);
    c.OnDisable();
}

void World::Destroy(SceneObject* object) {
    // Ignores null, a repeated request and an object that is not in this world, so an object is
    // queued at most once.
    if (!object || object->m_beingDestroyed || object->m_world != this) return;
    // Marked now although the calls come later: ActivateHierarchy skips the object from here on.
    object->m_beingDestroyed = true;
    m_impl->destroyObjects.push_back(object->GetRef());
}

void World::Destroy(SceneObject* object, double delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0) return Destroy(object);
    // The delay runs in game time: requested at 10.0 with 2.5 s it is due at 12.5, and it does not
    // advance while the time scale is 0. Until then the object is not marked and can still be
    // destroyed earlier.
    m_impl->delayedDestroys.push({m_time.gameTime + delaySeconds, m_impl->delayedOrder++, object->GetRef()});
}

void World::Destroy(Component* component) {
    if (!component || component->m_removed || component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_impl->destroyComponents.push_back(MakeRef(component));
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->m_removed) return;
    // Holds the component to the end of this method; erasing it from its object's list could
    // otherwise free it while it is in use.
    auto keep = component->shared_from_this();
    if (component->m_live) MakeUnlive(*component);
    StopRoutinesOf(*component);
    // Set before OnDestroy, so destroying the component again from there returns early and
    // starting a routine is refused.
    component->m_removed = true;
    // A component whose object was never activated had no OnCreate, and so gets no OnDestroy.
    if (component->m_created) component->OnDestroy();
    auto& list = component->m_object->m_components;
    std::erase_if(list, [component](const std::shared_ptr<Component>& c) { return c.get() == component; });
}

void World::RemoveRoot(SceneObject& object) {
    if (SceneInfo* scene = SceneById(object.m_sceneId))
        std::erase_if(scene->roots, [&](const std::shared_ptr<SceneObject>& r) { return r.get() == &object; });
}

void World::DestroyDueObjects() {
    auto& due = m_impl->delayedDestroys;
    // The queue is ordered by time, so the loop can stop at the first entry that is not due.
    while (!due.empty() && m_time.gameTime >= due.top().at) {
        if (SceneObject* o = due.top().object.Get()) Destroy(o);
        due.pop();
    }
}

bool World::FlushDestroyed() {
    // Destruction calls may destroy more; go round until nothing is left, within the bound.
    for (int round = 0;; ++round) {
        // Tested before the limit, so work that finishes in exactly the permitted number of rounds
        // is not reported as an error.
        if (m_impl->destroyObjects.empty() && m_impl->destroyComponents.empty()) break;
        if (round == MAX_DESTROY_ROUNDS) {
            std::size_t left = m_impl->destroyObjects.size() + m_impl->destroyComponents.size();
            SceneObject* first = nullptr;
            for (auto& ref : m_impl->destroyObjects)
                if ((first = ref.Get())) break;
            Log::Error("deferred destruction stopped after " + std::to_string(MAX_DESTROY_ROUNDS) +
                           " rounds of OnDestroy calls destroying more; " + std::to_string(left) +
                           " objects and components wait for the end of the next frame" +
                           (first ? " (the first is " + first->GetPath() + ")" : std::string()),
                       first);
            // What is left stays queued for the next flush; the removal of emptied scenes and the
            // routine clean-up below wait for a flush that completes.
            return false;
        }
        // Taking the lists out lets handlers queue new requests without disturbing the loops;
        // those form the next round. A moved-from vector has no guaranteed contents, hence the
        // clear calls.
        auto objects = std::move(m_impl->destroyObjects);
        auto components = std::move(m_impl->destroyComponents);
        m_impl->destroyObjects.clear();
        m_impl->destroyComponents.clear();

        // Single components go first. The Ref is empty, or m_removed is set, if one was destroyed
        // directly after it was queued.
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (c && !c->m_removed) DestroyImmediate(c);
        }
        // The objects of this round stay attached until all of them have had their calls, then
        // leave their parents and scenes in one pass each (removing them one at a time would
        // cost a search of the siblings per object).
        std::vector<std::shared_ptr<SceneObject>> keep;
        // Plain pointers, valid for the round because keep shares ownership of the objects.
        std::vector<SceneObject*> flushed;
        std::vector<SceneObject*> all;
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            // Already handled as part of an ancestor that came earlier in this round.
            if (!o || o->m_flushed) continue;
            keep.push_back(o->shared_from_this());
            flushed.push_back(o);
            all.clear();
            CollectUnflushed(*o, all);
            // Systems are told first, while the components are still live and attached.
            for (std::size_t i = 0; i < m_systems.size(); ++i)
                for (SceneObject* each : all) m_systems[i].second->OnObjectDestroyed(*each);
            for (SceneObject* each : all) {
                // Two passes over the hierarchy: all OnDisable calls are made before the first
                // OnDestroy, so no component is destroyed while another one in the hierarchy is
                // still live.
                each->m_beingDestroyed = true;
                for (auto& c : std::vector(each->m_components))
                    if (c->m_live) MakeUnlive(*c);
            }
            for (SceneObject* each : all) {
                // Walks a copy, because handlers may add or remove components of the object.
                for (auto& c : std::vector(each->m_components)) {
                    StopRoutinesOf(*c);
                    if (c->m_removed) continue;
                    c->m_removed = true;
                    if (c->m_created) c->OnDestroy();
                }
                each->m_activeInHierarchy = false;
            }
        }
        // Detaches the roots of the round while keep still owns them; they can be freed when keep
        // goes at the end of the round.
        DropFlushed(flushed);
    }
    // Replaced scenes go once their objects are gone.
    std::erase_if(m_scenes, [](const std::unique_ptr<SceneInfo>& s) { return s->unloading && s->roots.empty(); });
    m_impl->routines.Reap();
    return true;
}

// Marks and collects a hierarchy for flushing, leaving out what went with an earlier entry of the
// round (it has had its calls, and so has everything below it).
void World::CollectUnflushed(SceneObject& o, std::vector<SceneObject*>& out) {
    // If a child was queued before its parent, the child has its calls first and the parent's turn
    // then skips that branch.
    if (o.m_flushed) return;
    o.m_flushed = true;
    out.push_back(&o);
    for (auto& c : o.m_children) CollectUnflushed(*c, out);
}

void World::DropFlushed(const std::vector<SceneObject*>& flushed) {
    std::vector<SceneObject*> parents;
    std::vector<SceneInfo*> scenes;
    for (SceneObject* o : flushed) {
        if (SceneObject* parent = o->m_parent) {
            // Under a parent that went too, it goes with that parent.
            if (!parent->m_flushed && !parent->m_sweepChildren) {
                parent->m_sweepChildren = true;
                parents.push_back(parent);
            }
        } else if (SceneInfo* scene = SceneById(o->m_sceneId)) {
            if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
        }
    }
    auto gone = [](const std::shared_ptr<SceneObject>& o) {
        if (!o->m_flushed) return false;
        // Cleared for whoever still holds the object, so it does not point at a parent that may be
        // freed before it. Objects that stay are left untouched.
        o->m_parent = nullptr;
        o->m_transform.ParentChanged();
        return true;
    };
    for (SceneObject* parent : parents) {
        parent->m_sweepChildren = false;
        std::erase_if(parent->m_children, gone);
    }
    for (SceneInfo* scene : scenes) std::erase_if(scene->roots, gone);
}

void World::KeepAcrossSceneLoads(SceneObject* object) {
    if (!object || object->m_world != this) return;
    // The whole hierarchy moves, since an object shares the scene of its root.
    SceneObject* root = &object->GetTransform().GetRoot().GetObject();
    if (m_persistentScene < 0) {
        // Built by hand instead of through CreateScene, which would make this scene the active one
        // and let new objects land in it.
        auto scene = std::make_unique<SceneInfo>();
        scene->id = m_nextSceneId++;
        scene->path = "KeptAcrossSceneLoads";
        m_persistentScene = scene->id;
        m_scenes.push_back(std::move(scene));
    }
    if (root->m_sceneId == m_persistentScene) return;
    // Between leaving the old scene and joining the new one, this pointer is what keeps the object
    // alive.
    auto keep = root->shared_from_this();
    // Has to come before the ids change, because RemoveRoot finds the scene through the object's
    // m_sceneId.
    RemoveRoot(*root);
    SceneById(m_persistentScene)->roots.push_back(keep);
    std::vector<SceneObject*> all;
    CollectAll(*root, all);
    for (SceneObject* o : all) o->m_sceneId = m_persistentScene;
}

bool World::LoadScene(std::string_view path, SceneLoadMode mode) {
    if (!m_assets) {
        Log::Error("cannot load scene " + std::string(path) + ": the world has no asset database");
        return false;
    }
    auto parsed = m_assets->LoadSceneDescription(path);
    // Nothing has been changed up to here, so a scene that fails to load leaves the current ones
    // running.
    if (!parsed.Ok()) {
        Log::Error(parsed.ErrorText());
        return false;
    }
    // The old roots are only queued: they exist beside the new scene until the next flush, but
    // Find and ForEachActiveObject skip scenes marked as unloading.
    if (mode == SceneLoadMode::REPLACE) {
        for (auto& scene : m_scenes) {
            if (scene->id == m_persistentScene || scene->unloading) continue;
            scene->unloading = true;
            for (auto& root : scene->roots) Destroy(root.get());
        }
    }
    int id = CreateScene(std::string(path));
    auto roots = std::move(parsed.Value());
    // Every root belongs to the world before the first creation handler runs, so a handler can
    // find, activate or destroy the scene's other roots (a start-up object activates them in
    // its own order). A root that such a handler activated already is not activated again.
    for (auto& root : roots) Attach(root, nullptr, id);
    for (auto& root : roots)
        if (root->m_activeSelf && !root->m_activeInHierarchy && !root->m_beingDestroyed) ActivateHierarchy(*root);
    return true;
}

bool World::UnloadScene(std::string_view path) {
    for (auto& scene : m_scenes) {
        // Unloads the first match only. If a path was loaded twice, a second call takes the second
        // copy; the scene of kept objects cannot be unloaded this way.
        if (scene->unloading || scene->id == m_persistentScene || scene->path != path) continue;
        scene->unloading = true;
        for (auto& root : scene->roots) Destroy(root.get());
        return true;
    }
    return false;
}

// ============================================================================================
// Finding
// ============================================================================================

void World::ForEachActiveObject(const std::function<void(SceneObject&)>& fn) const {
    // Parents come before children, and an inactive object hides everything below it. Child lists
    // are copied so fn may change them, but the list of scenes is not, so fn must not create or
    // load one.
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.m_activeInHierarchy) return;
        fn(o);
        for (auto& c : std::vector(o.m_children)) walk(*c);
    };
    for (auto& scene : m_scenes)
        if (!scene->unloading)
            for (auto& root : std::vector(scene->roots)) walk(*root);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachActiveObject([&](SceneObject& o) {
        // The walk cannot be cut short; the test on found keeps the first match.
        if (!found && o.CompareTag(tag)) found = &o;
    });
    return found;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
    // "Level/Cannon" looks for an active root named "Level" and searches "Cannon" from there; if
    // that fails, the next root of the same name is tried. A name without a slash matches an
    // active object at any depth.
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& scene : m_scenes)
            if (!scene->unloading)
                for (auto& root : scene->roots)
                    if (root->m_activeInHierarchy && root->GetName() == rootName)
                        if (Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1)))
                            if (t->GetObject().IsActiveInHierarchy()) return &t->GetObject();
        return nullptr;
    }
    SceneObject* found = nullptr;
    ForEachActiveObject([&](SceneObject& o) {
        if (!found && o.GetName() == nameOrPath) found = &o;
    });
    return found;
}

// ============================================================================================
// Application events
// ============================================================================================

void World::CallLiveComponents(const std::function<void(Component&)>& call) {
    // Refs, so that a call that destroys or disables others does not reach them.
    std::vector<Ref<Component>> live;
    // Components are gathered first and called afterwards, so a handler may load a scene or change
    // the hierarchy without disturbing the walk.
    ForEachActiveObject([&](SceneObject& o) {
        for (auto& c : o.m_components)
            if (c->m_live) live.push_back(MakeRef(c.get()));
    });
    for (auto& ref : live)
        if (Component* c = ref.Get()) call(*c);
}

void World::SendApplicationPause(bool paused) {
    CallLiveComponents([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    CallLiveComponents([](Component& c) { c.OnApplicationQuit(); });
}

// ============================================================================================
// Routines (the scheduler lives in RoutineScheduler.cpp)
// ============================================================================================

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // An empty handle means that nothing was started. A removed component has had its routines
    // stopped already, so a new one would have no later point at which it is stopped.
    if (m_impl->tearingDown || owner.m_removed) return {};
    return m_impl->routines.Start(owner, std::move(routine));
}

void World::StopRoutine(RoutineHandle handle) { m_impl->routines.Stop(handle); }

void World::StopRoutinesOf(const Component& owner) { m_impl->routines.StopOwnedBy(owner); }

std::size_t World::RoutineCount() const { return m_impl->routines.Count(); }

}  // namespace engine
