/*
 * Checks the built-in list of names and the order in which the manager hands them out. One helper
 * reads the list unshuffled from a component that never starts; the pass test compares that with
 * what the running manager returns.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/RandomAINameManager.h"

namespace {

// The built-in list in stored order: a component that was never created has not shuffled it.
std::vector<std::string> StoredNames(engine::World& world) {
    engine::SceneObject* holder = world.CreateObject("Unshuffled");
    holder->SetActive(false);
    // The holder stays inactive, so the component never runs the start-up step that shuffles.
    return holder->AddComponent<RandomAINameManager>()->NameList();
}

TEST(RandomAINameManager, BuiltInListIsKeptAsWritten) {
    engine::testing::WorldFixture fixture;
    std::vector<std::string> names = StoredNames(fixture.world);
    ASSERT_EQ(names.size(), 253u);
    EXPECT_EQ(names.front(), "Aiden");
    EXPECT_EQ(names[62], "张伟");
    EXPECT_EQ(names[85], "ひなた");
    EXPECT_EQ(names.back(), "Venus");
    for (const char* twice : {"Jordan", "ひなた", "王秀兰"})
        EXPECT_EQ(std::count(names.begin(), names.end(), twice), 2) << twice;
    // This entry ends in a space, which must be kept; trimming the list would break both counts.
    EXPECT_EQ(std::count(names.begin(), names.end(), "李军 "), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "李军"), 0);
}

TEST(RandomAINameManager, HandsOutEveryNameOncePerPassThenRepeats) {
    engine::testing::WorldFixture fixture;
    std::vector<std::string> stored = StoredNames(fixture.world);
    RandomAINameManager* manager = RandomAINameManager::Instance();
    ASSERT_NE(manager, nullptr);

    std::vector<std::string> pass;
    // Exactly one pass, as the list has 253 entries, repeated names included.
    for (int i = 0; i < 253; ++i) pass.push_back(manager->GetRandomName());
    EXPECT_NE(pass, stored);  // shuffled as one cycle: "Aiden" has moved
    EXPECT_NE(pass.front(), "Aiden");
    // Sorted copies show that both hold the same names equally often. The originals stay unsorted
    // because the checks below need the order of the pass.
    std::vector<std::string> sortedPass = pass, sortedStored = stored;
    std::sort(sortedPass.begin(), sortedPass.end());
    std::sort(sortedStored.begin(), sortedStored.end());
    EXPECT_EQ(sortedPass, sortedStored);

    // The second pass starts again from the first name in the same order, with no new shuffle.
    EXPECT_EQ(manager->GetRandomName(), pass[0]);  // the 254th call
    EXPECT_EQ(manager->GetRandomName(), pass[1]);
}

}  // namespace
