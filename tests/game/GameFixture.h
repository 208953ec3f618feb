#pragma once
// A world with the game's types registered and the game tests' own assets ("GameTest/...").

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "screens/GameScreensTypes.h"

namespace GameTest {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimationTypes();
        engine::ui::RegisterUiTypes();
        RegisterGameScreenTypes();
        RegisterGameTypes();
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
