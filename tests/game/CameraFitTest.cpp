// The camera frames every authored level on any phone: what a level draws stays inside the
// playfield (the screen less the screens' bands) with a margin, over the cannons' swing and spin,
// at every aspect from 4:3 to 21:9 and in landscape; and the failure test follows the framing.

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "game/CameraFit.h"
#include "game/LevelManager.h"
#include "game/ObjectPath.h"
#include "game/Ragdoll.h"
#include "screens/game/GameScreens.h"

namespace GameTest {
namespace {

using engine::Vec2;
using engine::Vec3;

struct Aspect {
    const char* name;
    int width, height;
};
constexpr Aspect ASPECTS[] = {
    {"3:4 tablet", 768, 1024},   {"9:16", 540, 960},          {"9:19.5", 1080, 2340}, {"9:20", 1080, 2400},
    {"9:21", 1080, 2520},        {"16:9 landscape", 960, 540}, {"4:3 landscape", 1024, 768},
};

class CameraFitting : public GameFixture {
protected:
    ~CameraFitting() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::Screen::ResetSafeArea();
    }
    void LoadGame() {
        ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
        f.Step(2);
        levels = f.world.FindObjectOfType<LevelManager>();
        camera = engine::Camera::Main();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(camera, nullptr);
        fit = camera->GetObject().GetComponent<CameraFit>();
        ASSERT_NE(fit, nullptr);
    }
    // How far (world units) a world point lies inside the playfield; negative outside.
    float Inside(const Vec3& world) const {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        const engine::Rect field = fit->GetPlayfield();
        const float perUnit = static_cast<float>(engine::Screen::Height()) / (2.f * camera->m_orthographicSize);
        const float px = std::min({screen.x - field.x, field.x + field.width - screen.x, screen.y - field.y,
                                   field.y + field.height - screen.y});
        return px / perUnit;
    }
    // The least depth inside the playfield of every corner the level draws now.
    float LeastInside(std::string& where) const {
        float least = 1e9f;
        for (const auto* r : levels->ActiveLevel()->GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->GetWorldBounds();
            for (int i = 0; i < 8; ++i) {
                const Vec3 c(i & 1 ? b.Max().x : b.Min().x, i & 2 ? b.Max().y : b.Min().y, b.center.z);
                const float d = Inside(c);
                if (d < least) {
                    least = d;
                    where = r->GetObject().GetName();
                }
            }
        }
        return least;
    }

    LevelManager* levels = nullptr;
    engine::Camera* camera = nullptr;
    CameraFit* fit = nullptr;
};

TEST_F(CameraFitting, EveryLevelStaysInsideTheViewWithAMarginAtEveryAspect) {
    LoadGame();
    // Stored level 1: the list holds the authored levels only, no repeats yet.
    const int authored = static_cast<int>(levels->LevelCount());
    for (const Aspect& aspect : ASPECTS) {
        engine::Screen::SetSize(aspect.width, aspect.height);
        for (int n = 1; n <= authored; ++n) {
            SCOPED_TRACE(std::string(aspect.name) + ", level " + std::to_string(n));
            levels->LoadNextLevel(n);
            f.Step(1);
            ASSERT_NE(levels->ActiveLevel(), nullptr);
            // Half the authored margin, for the swing's sampling between frames.
            const float margin = fit->m_margin * 0.5f;
            float least = 1e9f;
            std::string where;
            // Long enough for the slowest swing to reach both ends and every spinner to turn.
            for (int frame = 0; frame < 140; ++frame) {
                f.Step(1, 1.f / 20.f);
                std::string at;
                const float d = LeastInside(at);
                if (d < least) least = d, where = at;
            }
            EXPECT_GE(least, margin) << where << " comes within " << least << " units of the playfield's edge";
            // Cannons that paths carry only move with the ragdoll: their waypoints must be inside too.
            for (const ObjectPath* path : levels->ActiveLevel()->GetObject().GetComponentsInChildren<ObjectPath>()) {
                ASSERT_TRUE(path->m_pointsContainer);
                for (const auto& point : path->m_pointsContainer->GetChildren())
                    EXPECT_GE(Inside(point->GetTransform().GetPosition()), 1.f) << point->GetName();
            }
        }
    }
}

TEST_F(CameraFitting, TheFramingFollowsAChangeOfScreenAndSafeArea) {
    LoadGame();
    levels->LoadNextLevel(8);
    f.Step(2);
    engine::Screen::SetSize(1080, 2400);
    f.Step(1);
    const float tall = camera->m_orthographicSize;
    std::string where;
    EXPECT_GE(LeastInside(where), fit->m_margin * 0.5f) << where;
    // A notch takes the top 150 pixels: the content moves below it.
    engine::Screen::SetSafeArea({0.f, 0.f, 1080.f, 2250.f});
    f.Step(1);
    EXPECT_GE(LeastInside(where), fit->m_margin * 0.5f) << where;
    EXPECT_LE(fit->GetPlayfield().y + fit->GetPlayfield().height, 2250.f);
    engine::Screen::ResetSafeArea();
    engine::Screen::SetSize(540, 960);
    f.Step(1);
    EXPECT_LT(camera->m_orthographicSize, tall) << "a wider screen needs less height to show the same width";
}

TEST_F(CameraFitting, TheRagdollsFailureMarginsAreMeasuredFromTheFittedView) {
    LoadGame();
    engine::Screen::SetSize(1080, 2400);
    levels->LoadNextLevel(8);
    f.Step(2);
    Level* level = levels->ActiveLevel();
    ASSERT_NE(level, nullptr);
    engine::SceneObject* ragdoll = level->ActiveRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    const float depth = ragdoll->GetTransform().GetPosition().z - camera->GetTransform().GetPosition().z;
    const float right = camera->ViewportToWorldPoint({1.f, 0.f, depth}).x;
    const float bottom = camera->ViewportToWorldPoint({0.f, 0.f, depth}).y;
    // The fitted view of a tall phone reaches further than the authored 12.5-unit one would.
    EXPECT_GT(camera->m_orthographicSize, 12.5f);
    ragdoll->GetTransform().SetPosition({right + 1.9f, bottom + 5.f, ragdoll->GetTransform().GetPosition().z});
    f.Step(1);
    EXPECT_EQ(f.world.FindObjectOfType<GameOverScreen>(), nullptr);
    ragdoll->GetTransform().SetPosition({right + 2.1f, bottom + 5.f, ragdoll->GetTransform().GetPosition().z});
    f.Step(2);
    EXPECT_NE(f.world.FindObjectOfType<GameOverScreen>(), nullptr);
}

}  // namespace
}  // namespace GameTest
