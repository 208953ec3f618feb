// The assertion tier stops a caller's mistake at once, with the place and a message, in Debug
// and sanitizer builds; Release builds compile the checks out.

#include <gtest/gtest.h>

#include "engine/core/Result.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

#ifndef NDEBUG

class AssertDeathTest : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary anew for each death statement and runs the test
    // from its beginning up to that point, so the child does not carry on from a bare fork that
    // holds only one of the parent's threads.
    AssertDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssertDeathTest, TheValueOfAFailedResult) {
    Result<int> failed = Error{"assets/Levels/Level03.json: broken"};
    EXPECT_DEATH((void)failed.Value(), "assertion failed.*Value\\(\\) of a failed result");
    Result<std::string> text = Error{"no"};
    EXPECT_DEATH((void)text->size(), "Value\\(\\) of a failed result");
}

TEST_F(AssertDeathTest, DereferencingAnEmptyOrExpiredRef) {
    Ref<SceneObject> empty;
    EXPECT_DEATH((void)empty->GetName(), "dereferenced an empty or expired Ref");
    EXPECT_DEATH((void)(*empty).GetName(), "dereferenced an empty or expired Ref");
    WorldFixture f;
    Ref<SceneObject> gone = f.world.CreateObject("Gone")->GetRef();
    // Destroy only marks the object; the Step that follows ends the frame and removes it, and from
    // then on the Ref counts as expired.
    f.world.Destroy(gone.Get());
    f.Step();
    EXPECT_DEATH((void)gone->GetName(), "Ref.h:[0-9]+: assertion failed");
}

TEST_F(AssertDeathTest, AComponentWhoseObjectIsGone) {
    WorldFixture f;
    SceneObject* object = f.world.CreateObject("Holder");
    // The shared pointer keeps the component's memory alive past its object, so the calls below
    // reach a valid component without an owner instead of freed memory.
    std::shared_ptr<Component> kept = object->AddComponent<Component>()->shared_from_this();
    f.world.Destroy(object);
    f.Step();
    EXPECT_DEATH((void)kept->GetObject(), "GetObject\\(\\) of a component whose object is gone");
    EXPECT_DEATH((void)kept->GetTransform(), "whose object is gone");
    EXPECT_EQ(kept->GetWorld(), nullptr) << "the world may still be asked for: it reads as none";
}

#else

TEST(AssertDeathTest, CompiledOutInRelease) { GTEST_SKIP() << "assertions are compiled out where NDEBUG is defined"; }

#endif

}  // namespace
}  // namespace engine::testing
