#pragma once
// Small scene builders and an event recorder for the physics tests.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {

// Counts the trigger and contact calls its object receives.
class ContactRecorder : public Component {
public:
    struct Call {
        std::string kind;    // "trigger enter", "trigger exit", "contact enter", "contact exit"
        std::string other;   // name of the other collider's object
        std::string otherTag;
        std::vector<ContactPoint> points;
    };
    void OnTriggerEntered(Collider& other) override { Add("trigger enter", other, {}); }
    void OnTriggerExited(Collider& other) override { Add("trigger exit", other, {}); }
    void OnContactEntered(const Contact& c) override { Add("contact enter", *c.other, c.points); }
    void OnContactExited(const Contact& c) override { Add("contact exit", *c.other, {}); }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& c : calls) n += c.kind == kind;
        return n;
    }
    std::vector<Call> calls;

private:
    void Add(const char* kind, Collider& other, std::vector<ContactPoint> points) {
        calls.push_back({kind, other.GetObject().GetName(), other.GetObject().GetTag(), std::move(points)});
    }
};

inline SceneObject* MakeBox(World& world, const std::string& name, const Vec3& position, const Vec3& size,
                            SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

inline RigidBody* AddBody(SceneObject* o, float mass = 1.f, bool kinematic = false) {
    // Kinematic first, so a body meant to be kinematic never starts out dynamic.
    auto body = std::make_shared<RigidBody>();
    body->SetKinematic(kinematic);
    body->SetMass(mass);
    o->AddComponent(body);
    return body.get();
}

}  // namespace engine::testing
