/*
 * Moves a body through a trigger zone and back, and checks that the zone's action list calls its
 * target once per entry, not once per step inside or on leaving. The list finds the target by
 * object reference, type name and operation name.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/ExecuteOnTrigger.h"

namespace {

using engine::Vec3;

// Counts the calls an action list makes to it.
class CallCounter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CallCounter>& t) { t.Operation("Count", &CallCounter::Count); }
    void Count() { ++calls; }
    int calls = 0;
};

TEST(ExecuteOnTriggerTest, InvokesItsCallsOnEveryEntry) {
    motion_test::MotionFixture f;
    engine::RegisterPhysicsTypes();
    // The action list looks up CallCounter and Count by these strings, so the registration has to
    // match them.
    engine::TypeRegistry::Get().Register<CallCounter>("CallCounter");
    engine::SceneObject* listener = f.world.CreateObject("Listener");
    auto* counter = listener->AddComponent<CallCounter>();

    engine::SceneObject* zone = f.world.CreateObject("Zone");
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(2.f));
    box->SetTrigger(true);
    auto* trigger = zone->AddComponent<PellGameplay::ExecuteOnTrigger>();
    trigger->m_events.Add({listener->GetRef(), "CallCounter", "Count", {}});

    engine::SceneObject* mover = f.world.CreateObject("Mover");
    mover->GetTransform().SetPosition(Vec3(-4, 0, 0));
    auto body = std::make_shared<engine::RigidBody>();
    body->SetKinematic(true);
    mover->AddComponent(body);
    mover->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);

    f.Step(2);
    EXPECT_EQ(counter->calls, 0);
    // The sphere touches the box between x = -1.5 and 1.5. Each pass covers 80 * 0.1 = 8 units,
    // from -4 to 4 or back, so it starts and ends well clear of the zone.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 80; ++i) {  // through the zone and out, then back
            mover->GetTransform().Translate(Vec3(pass == 0 ? 0.1f : -0.1f, 0, 0));
            f.Step();
        }
        EXPECT_EQ(counter->calls, pass + 1);
    }
}

}  // namespace
