#pragma once
// A world with every type registered and the game tests' own assets ("GameTest/...").

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"
#include "host/Modules.h"

namespace GameTest {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        host::RegisterAllTypes();  // the game scene holds the start-up object and its services
        f.assets.AddRoot(GAME_TEST_ASSET_DIR);
    }

    std::shared_ptr<const engine::Template> Template(const std::string& path) {
        auto loaded = f.assets.LoadTemplate(path);
        EXPECT_TRUE(loaded.Ok()) << loaded.ErrorText();
        return loaded.Ok() ? loaded.Value() : nullptr;
    }

    // An inactive object, so that fields can be set before the components' creation calls.
    engine::SceneObject* Inactive(const std::string& name) {
        auto* o = f.world.CreateObject(name);
        o->SetActive(false);
        return o;
    }

    engine::testing::WorldFixture f;
};

}  // namespace GameTest
