#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/AssetDatabase.h"
#include "engine/core/HierarchyCopy.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

// ============================================================================================
// Routines
// ============================================================================================
namespace detail {

struct RoutineRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<void> ownerAlive;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendStep = 0;
    World* world = nullptr;
    bool stopped = false;
    bool running = false;
};

void SuspendRoutine(Routine::promise_type& promise, std::coroutine_handle<> leaf, RoutineWait wait) {
    RoutineRecord* rec = promise.record;
    if (!rec) return;
    TimeState& t = rec->world->GetTime();
    if (wait.kind == Routine::WaitKind::SECONDS) wait.until = t.gameTime + wait.until;
    if (wait.kind == Routine::WaitKind::REALTIME_SECONDS) wait.until = t.unscaledTime + wait.until;
    rec->leaf = leaf;
    rec->wait = std::move(wait);
    rec->suspendFrame = t.frameCount;
    rec->suspendStep = t.physicsStepCount;
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const SceneObject* context = (record && record->owner && !record->ownerAlive.expired())
                                     ? &record->owner->GetObject()
                                     : nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an error: ") + e.what(), context);
    } catch (...) {
        Log::Error("routine ended by an unknown error", context);
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    m_handle.promise().record = awaiting.promise().record;
    m_handle.promise().continuation = awaiting;
    return m_handle;
}

// ============================================================================================
// World internals
// ============================================================================================

// Components scheduled for one kind of call, in the order they became live.
struct CallList {
    std::vector<Component*> items;
    bool holes = false;
    void Add(Component* c) { items.push_back(c); }
    void Remove(Component* c) {
        auto it = std::find(items.begin(), items.end(), c);
        if (it != items.end()) {
            *it = nullptr;
            holes = true;
        }
    }
    void Compact() {
        if (!holes) return;
        std::erase(items, nullptr);
        holes = false;
    }
};

struct World::Impl {
    CallList frame, afterFrame, physics, firstFrame;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    struct Delayed {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<Delayed> delayedDestroys;
    std::vector<std::unique_ptr<detail::RoutineRecord>> routines;
    std::uint64_t nextRoutineId = 1;
    double accumulator = 0.0;
    bool tearingDown = false;

    void Resume(detail::RoutineRecord& rec) {
        rec.running = true;
        rec.wait = {};
        rec.leaf.resume();
        rec.running = false;
    }
    void ReapRoutines() {
        std::erase_if(routines, [](const std::unique_ptr<detail::RoutineRecord>& r) {
            if (r->running) return false;
            bool over = r->stopped || r->root.done() || r->ownerAlive.expired();
            if (over) r->root.destroy();
            return over;
        });
    }
};

namespace {
World* s_current = nullptr;

std::vector<std::function<void()>>& TeardownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void CollectAll(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.GetChildren()) CollectAll(*c, out);
}
}  // namespace

World::World() : m_impl(std::make_unique<Impl>()) {
    if (!s_current) s_current = this;
}

World::~World() {
    m_impl->tearingDown = true;
    // Routines first, so no routine frame outlives what it points at.
    for (auto& r : m_impl->routines) r->root.destroy();
    m_impl->routines.clear();
    // Every object goes the way a destroyed one goes, so components can unsubscribe from
    // class-wide events and services.
    for (auto& scene : m_scenes)
        for (auto& root : scene->roots) Destroy(root.get());
    FlushDestroyed();
    m_scenes.clear();
    m_systems.clear();
    if (s_current == this) s_current = nullptr;
    for (auto& hook : TeardownHooks()) hook();
}

void World::AddTeardownHook(std::function<void()> hook) { TeardownHooks().push_back(std::move(hook)); }

World* World::Current() { return s_current; }
void World::SetCurrent(World* world) { s_current = world; }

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
    scene->id = m_nextSceneId++;
    scene->path = std::move(name);
    m_activeScene = scene->id;
    m_scenes.push_back(std::move(scene));
    return m_activeScene;
}

// ============================================================================================
// Frame
// ============================================================================================

void World::Frame(float unscaledDeltaTime) {
    World* previous = s_current;
    s_current = this;
    TimeState& t = m_time;

    // 1. input and time
    ++t.frameCount;
    m_input.BeginFrame();
    float dt = std::min(std::max(unscaledDeltaTime, 0.f), t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = dt * t.timeScale;
    t.gameTime += t.deltaTime;

    // 2. first-frame calls for components that became live before this frame
    {
        auto& list = m_impl->firstFrame;
        std::size_t n = list.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (!c || c->m_enabledFrame >= t.frameCount) continue;
            list.items[i] = nullptr;
            list.holes = true;
            c->m_firstFrameDone = true;
            c->OnFirstFrame();
        }
        list.Compact();
    }

    // 3. physics steps
    RunPhysicsSteps();

    // 4. per-frame calls, routines, animation
    {
        auto& list = m_impl->frame;
        std::size_t n = list.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (c && c->m_enabledFrame < t.frameCount && c->m_firstFrameDone) c->OnFrame();
        }
        list.Compact();
    }
    {
        auto& routines = m_impl->routines;
        std::size_t n = routines.size();
        for (std::size_t i = 0; i < n; ++i) {
            detail::RoutineRecord& rec = *routines[i];
            if (rec.stopped || rec.running || rec.root.done() || rec.ownerAlive.expired()) continue;
            if (rec.suspendFrame >= t.frameCount) continue;
            bool ready = false;
            switch (rec.wait.kind) {
                case Routine::WaitKind::NONE:
                case Routine::WaitKind::NEXT_FRAME: ready = true; break;
                case Routine::WaitKind::SECONDS: ready = t.gameTime >= rec.wait.until; break;
                case Routine::WaitKind::REALTIME_SECONDS: ready = t.unscaledTime >= rec.wait.until; break;
                case Routine::WaitKind::UNTIL: ready = !rec.wait.condition || rec.wait.condition(); break;
                case Routine::WaitKind::PHYSICS_STEP: ready = false; break;
            }
            if (ready) m_impl->Resume(rec);
        }
        m_impl->ReapRoutines();
    }
    // Systems by index: one may be created while they are called (components find or create
    // their system when they become live, also from inside a system's call).
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAnimate(t.deltaTime);

    // 5. after-frame calls
    {
        auto& list = m_impl->afterFrame;
        std::size_t n = list.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (c && c->m_enabledFrame < t.frameCount && c->m_firstFrameDone) c->OnAfterFrame();
        }
        list.Compact();
    }
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAfterFrame();

    // 6. deferred destruction
    auto& delayed = m_impl->delayedDestroys;
    for (std::size_t i = 0; i < delayed.size();) {
        if (t.gameTime >= delayed[i].at) {
            if (SceneObject* o = delayed[i].object.Get()) Destroy(o);
            delayed.erase(delayed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    FlushDestroyed();

    // 7. render and audio
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnRender();
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnAudio(t.unscaledDeltaTime);

    s_current = previous ? previous : this;
}

void World::RunPhysicsSteps() {
    TimeState& t = m_time;
    m_impl->accumulator += t.deltaTime;
    int steps = 0;
    float frameDelta = t.deltaTime;
    while (m_impl->accumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0.f) {
        if (steps == t.maxPhysicsStepsPerFrame) {
            m_impl->accumulator = 0.0;  // drop what the cap left over rather than spiral
            break;
        }
        ++steps;
        m_impl->accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inPhysicsStep = true;
        t.deltaTime = t.fixedDeltaTime;
        auto& list = m_impl->physics;
        std::size_t n = list.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (c && c->m_enabledFrame < t.frameCount && c->m_firstFrameDone) c->OnPhysicsStep();
        }
        list.Compact();
        for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->OnPhysicsStep(t.fixedDeltaTime);
        ++t.physicsStepCount;
        auto& routines = m_impl->routines;
        std::size_t rn = routines.size();
        for (std::size_t i = 0; i < rn; ++i) {
            detail::RoutineRecord& rec = *routines[i];
            if (rec.stopped || rec.running || rec.root.done() || rec.ownerAlive.expired()) continue;
            if (rec.wait.kind == Routine::WaitKind::PHYSICS_STEP && rec.suspendStep < t.physicsStepCount)
                m_impl->Resume(rec);
        }
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
    }
}

// ============================================================================================
// Objects
// ============================================================================================

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    AttachAndActivate(object, parent, -1);
    return object.get();
}

void World::AttachAndActivate(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId) {
    Attach(root, parent, sceneId);
    if (root->m_activeSelf && (!root->m_parent || root->m_parent->m_activeInHierarchy)) ActivateHierarchy(*root);
}

void World::Attach(const std::shared_ptr<SceneObject>& root, SceneObject* parent, int sceneId) {
    std::vector<SceneObject*> all;
    CollectAll(*root, all);
    if (parent && parent->m_world == this) {
        sceneId = parent->m_sceneId;
        root->m_parent = parent;
        parent->m_children.push_back(root);
    } else {
        if (sceneId < 0 || !SceneById(sceneId)) {
            if (m_activeScene < 0 || !SceneById(m_activeScene)) CreateScene("Untitled");
            sceneId = m_activeScene;
        }
        root->m_parent = nullptr;
        SceneById(sceneId)->roots.push_back(root);
    }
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
        t.SetLocalPosition(p.InverseTransformPoint(position));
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
        if (!o.m_activeSelf || o.m_activeInHierarchy || o.m_beingDestroyed) return;
        o.m_activeInHierarchy = true;
        activated.push_back(&o);
        for (auto& child : o.m_children) mark(*child);
    };
    mark(object);
    for (SceneObject* o : activated) {
        auto components = o->m_components;  // a creation call may add or remove components
        for (auto& c : components) {
            if (c->m_removed || !o->m_activeInHierarchy) continue;
            if (!c->m_created) CreateComponent(*c);
            if (!c->m_removed && c->m_enabled && !c->m_live && o->m_activeInHierarchy) MakeLive(*c);
        }
    }
}

void World::DeactivateHierarchy(SceneObject& object) {
    std::vector<SceneObject*> deactivated;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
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
            StopRoutinesOf(*c);
        }
    }
}

void World::CreateComponent(Component& c) {
    c.m_created = true;
    c.OnCreate();
}

void World::MakeLive(Component& c) {
    c.m_live = true;
    c.m_enabledFrame = m_time.frameCount;
    if (c.m_hooks & Component::HOOK_FRAME) m_impl->frame.Add(&c);
    if (c.m_hooks & Component::HOOK_AFTER_FRAME) m_impl->afterFrame.Add(&c);
    if (c.m_hooks & Component::HOOK_PHYSICS_STEP) m_impl->physics.Add(&c);
    if (!c.m_firstFrameDone) {
        if (c.m_hooks & Component::HOOK_FIRST_FRAME)
            m_impl->firstFrame.Add(&c);
        else
            c.m_firstFrameDone = true;
    }
    c.OnEnable();
}

void World::MakeUnlive(Component& c) {
    c.m_live = false;
    m_impl->frame.Remove(&c);
    m_impl->afterFrame.Remove(&c);
    m_impl->physics.Remove(&c);
    m_impl->firstFrame.Remove(&c);
    c.OnDisable();
}

void World::Destroy(SceneObject* object) {
    if (!object || object->m_beingDestroyed || object->m_world != this) return;
    object->m_beingDestroyed = true;
    m_impl->destroyObjects.push_back(object->GetRef());
}

void World::Destroy(SceneObject* object, double delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0) return Destroy(object);
    m_impl->delayedDestroys.push_back({object->GetRef(), m_time.gameTime + delaySeconds});
}

void World::Destroy(Component* component) {
    if (!component || component->m_removed || component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_impl->destroyComponents.push_back(MakeRef(component));
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->m_removed) return;
    auto keep = component->shared_from_this();
    if (component->m_live) MakeUnlive(*component);
    StopRoutinesOf(*component);
    component->m_removed = true;
    if (component->m_created) component->OnDestroy();
    auto& list = component->m_object->m_components;
    std::erase_if(list, [component](const std::shared_ptr<Component>& c) { return c.get() == component; });
}

void World::RemoveRoot(SceneObject& object) {
    if (SceneInfo* scene = SceneById(object.m_sceneId))
        std::erase_if(scene->roots, [&](const std::shared_ptr<SceneObject>& r) { return r.get() == &object; });
}

void World::FlushDestroyed() {
    // Destruction calls may destroy more; go round until nothing is left.
    for (int round = 0; round < 64; ++round) {
        auto objects = std::move(m_impl->destroyObjects);
        auto components = std::move(m_impl->destroyComponents);
        m_impl->destroyObjects.clear();
        m_impl->destroyComponents.clear();
        if (objects.empty() && components.empty()) break;

        for (auto& ref : components) {
            Component* c = ref.Get();
            if (c && !c->m_removed) DestroyImmediate(c);
        }
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            auto keep = o->shared_from_this();
            std::vector<SceneObject*> all;
            CollectAll(*o, all);
            for (std::size_t i = 0; i < m_systems.size(); ++i)
                for (SceneObject* each : all) m_systems[i].second->OnObjectDestroyed(*each);
            for (SceneObject* each : all) {
                each->m_beingDestroyed = true;
                for (auto& c : std::vector(each->m_components))
                    if (c->m_live) MakeUnlive(*c);
            }
            for (SceneObject* each : all) {
                for (auto& c : std::vector(each->m_components)) {
                    StopRoutinesOf(*c);
                    if (c->m_removed) continue;
                    c->m_removed = true;
                    if (c->m_created) c->OnDestroy();
                }
                each->m_activeInHierarchy = false;
            }
            if (o->m_parent) {
                auto& siblings = o->m_parent->m_children;
                std::erase_if(siblings, [o](const std::shared_ptr<SceneObject>& s) { return s.get() == o; });
                o->m_parent = nullptr;
            } else {
                RemoveRoot(*o);
            }
        }
    }
    // Replaced scenes go once their objects are gone.
    std::erase_if(m_scenes, [](const std::unique_ptr<SceneInfo>& s) { return s->unloading && s->roots.empty(); });
    m_impl->ReapRoutines();
}

void World::KeepAcrossSceneLoads(SceneObject* object) {
    if (!object || object->m_world != this) return;
    SceneObject* root = &object->GetTransform().GetRoot().GetObject();
    if (m_persistentScene < 0) {
        auto scene = std::make_unique<SceneInfo>();
        scene->id = m_nextSceneId++;
        scene->path = "KeptAcrossSceneLoads";
        m_persistentScene = scene->id;
        m_scenes.push_back(std::move(scene));
    }
    if (root->m_sceneId == m_persistentScene) return;
    auto keep = root->shared_from_this();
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
    if (!parsed.Ok()) {
        Log::Error(parsed.ErrorText());
        return false;
    }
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
        if (!found && o.CompareTag(tag)) found = &o;
    });
    return found;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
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

void World::SendApplicationPause(bool paused) {
    std::vector<Ref<Component>> live;
    ForEachActiveObject([&](SceneObject& o) {
        for (auto& c : o.m_components)
            if (c->m_live) live.push_back(MakeRef(c.get()));
    });
    for (auto& ref : live)
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
    std::vector<Ref<Component>> live;
    ForEachActiveObject([&](SceneObject& o) {
        for (auto& c : o.m_components)
            if (c->m_live) live.push_back(MakeRef(c.get()));
    });
    for (auto& ref : live)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

// ============================================================================================
// Routines
// ============================================================================================

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (m_impl->tearingDown || owner.m_removed) return {};
    auto rec = std::make_unique<detail::RoutineRecord>();
    rec->id = m_impl->nextRoutineId++;
    rec->owner = &owner;
    rec->ownerAlive = owner.weak_from_this();
    rec->root = routine.Release();
    rec->leaf = rec->root;
    rec->world = this;
    rec->root.promise().record = rec.get();
    detail::RoutineRecord* raw = rec.get();
    m_impl->routines.push_back(std::move(rec));
    RoutineHandle handle{raw->id};
    m_impl->Resume(*raw);  // runs at once up to its first wait
    return handle;
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : m_impl->routines)
        if (r->id == handle.id) r->stopped = true;
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& r : m_impl->routines)
        if (r->owner == &owner) r->stopped = true;
}

std::size_t World::RoutineCount() const {
    std::size_t n = 0;
    for (auto& r : m_impl->routines)
        n += !(r->stopped || r->root.done() || r->ownerAlive.expired());
    return n;
}

}  // namespace engine
