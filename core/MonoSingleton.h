#pragma once
// One live instance per component type, reached through T::Instance().
//
// The instance is the component the loaded scenes already hold, or one created on the fly on a
// new object named after T's full type name ("PellGameplay.ScoreManager"). Its object survives
// scene loads, Init() runs once per type per run, duplicates lose their component when created,
// and nothing new is created once the application has begun to quit.
//
// A concrete singleton that overrides OnCreate replaces the creation handler below; its instance
// is then registered and initialised by the first read of Instance().
//
// The class-wide state belongs to one run of the world: it resets when the world is torn down,
// and when the instance registered is in another world than the one asking (the authoring view
// keeps its own world beside the game it runs for a check or a play).

#include <memory>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace PellCore {

struct ApplicationQuitting {
    bool quitting = false;
};

namespace detail {
// "PellGameplay::ScoreManager" -> "PellGameplay.ScoreManager"
std::string FullTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class MonoSingleton : public BaseBehaviour {
public:
    static T* Instance() {
        State& s = GetState();
        ForgetOtherWorld(s, engine::World::Current());
        if (!s.instance) {
            engine::World* world = engine::World::Current();
            if (s.isQuitting->quitting || !world) return s.instance.Get();
            T* found = world->FindObjectOfType<T>();
            s.instance = engine::MakeRef(found);
            if (!found) {
                s.isTemporaryInstance = true;
                engine::SceneObject* object = world->CreateObject(detail::FullTypeName(typeid(T)));
                T* created = object->AddComponent<T>();  // its creation handler registers it
                if (!s.instance) s.instance = engine::MakeRef(created);
            }
            if (!s.isInitialized && s.instance) {
                world->KeepAcrossSceneLoads(&s.instance->GetObject());
                s.isInitialized = true;
                static_cast<MonoSingleton*>(s.instance.Get())->Init();
            }
        }
        return s.instance.Get();
    }

    // The instance as a T2 (a subclass of T), finding or creating a T2 when none is registered.
    // Unlike Instance(), this path does not keep the object across scene loads.
    template <class T2>
    static T2* GetTypedInstance() {
        State& s = GetState();
        ForgetOtherWorld(s, engine::World::Current());
        if (!s.instance) {
            engine::World* world = engine::World::Current();
            if (world) s.instance = engine::MakeRef<T>(world->FindObjectOfType<T2>());
            if (!s.instance && world && !s.isQuitting->quitting) {
                s.isTemporaryInstance = true;
                engine::SceneObject* object = world->CreateObject(detail::FullTypeName(typeid(T2)));
                T2* created = object->AddComponent<T2>();
                if (!s.instance) s.instance = engine::MakeRef<T>(created);
                return dynamic_cast<T2*>(s.instance.Get());
            }
            if (s.instance && !s.isInitialized) {
                s.isInitialized = true;
                static_cast<MonoSingleton*>(s.instance.Get())->Init();
            }
        }
        return dynamic_cast<T2*>(s.instance.Get());
    }

    static bool isTemporaryInstance() { return GetState().isTemporaryInstance; }

    // Does nothing: X::Instance()->Touch() only brings the instance into existence.
    void Touch() {}

    // Creation handler.
    void OnCreate() override {
        State& s = GetState();
        T* self = static_cast<T*>(this);
        ForgetOtherWorld(s, GetWorld());
        if (!s.instance) {
            s.instance = engine::MakeRef(self);
        } else if (s.instance.Get() != self) {
            GetWorld()->DestroyImmediate(this);
            return;
        }
        if (!s.isInitialized) {
            GetWorld()->KeepAcrossSceneLoads(&GetObject());
            s.isInitialized = true;
            static_cast<MonoSingleton*>(s.instance.Get())->Init();
        }
    }

    // Application-quit handler.
    void OnApplicationQuit() override { GetState().isQuitting->quitting = true; }

protected:
    virtual void Init() = 0;

private:
    struct State {
        engine::Ref<T> instance;
        bool isInitialized = false;
        std::unique_ptr<ApplicationQuitting> isQuitting = std::make_unique<ApplicationQuitting>();
        bool isTemporaryInstance = false;
    };
    static void ForgetOtherWorld(State& s, engine::World* world) {
        if (world && s.instance && s.instance->GetWorld() != world) s = State();
    }
    static State& GetState() {
        static State* state = [] {
            static State s;
            engine::World::AddTeardownHook([] { s = State(); });
            return &s;
        }();
        return *state;
    }
};

}  // namespace PellCore
