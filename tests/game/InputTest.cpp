/*
 * Feeds simulated pointer events, and in places direct calls, into the game's input side and
 * checks what comes out. Taps pass through the player controller to the level manager or to the
 * cannon that holds the ragdoll, contacts with the goal complete the level, and swipes pick one of
 * four action lists. The effects are read from the level status, from gameplay events and from a
 * component that records its calls. Objects that need configuring are built inactive, filled in
 * and then activated, so their components start with their fields set.
 */
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/ActionList.h"
#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Cannon.h"
#include "game/EventPropagator.h"
#include "game/GameplayEvents.h"
#include "game/InputExtension.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/SwipeDetector.h"
#include "game/TargetZone.h"

namespace GameTest {
namespace {

// Records which of its operations the action lists called.
struct Recorder : engine::Component {
    // Action lists refer to operations by text, so the names given here must match the strings
    // passed to Calls.
    static void Describe(engine::TypeBuilder<Recorder>& t) {
        t.Operation("Up", &Recorder::Up).Operation("Down", &Recorder::Down).Operation("Left", &Recorder::Left).Operation("Right", &Recorder::Right);
    }
    void Up() { calls.push_back("up"); }
    void Down() { calls.push_back("down"); }
    void Left() { calls.push_back("left"); }
    void Right() { calls.push_back("right"); }
    std::vector<std::string> calls;
};

// Builds a list with a single entry. The target must carry a Recorder, and the type must be
// registered under that same name, as the Swipes fixture does first.
engine::ActionList Calls(engine::SceneObject& target, const std::string& operation) {
    engine::ActionList list;
    list.Add({target.GetRef(), "Recorder", operation, {}});
    return list;
}

// Starts from a two-level manager with its first level idle and a player controller that is still
// waiting for the game to start.
class Taps : public GameFixture {
protected:
    void SetUp() override {
        auto* o = Inactive("LevelManager");
        levels = o->AddComponent<LevelManager>();
        levels->m_levels = {Template("GameTest/Levels/Level1"), Template("GameTest/Levels/Level2")};
        levels->m_levelRepeatBuffer = 1;
        o->SetActive(true);
        player = f.world.CreateObject("PlayerController")->AddComponent<PlayerController>();
        // The level is created in the first frame rather than on activation, so a frame has to
        // pass before the status means anything.
        f.Step();
    }
    LevelStatus Status() { return levels->GetCurrentLevelStatus(); }
    LevelManager* levels = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(Taps, ATapDoesNothingUntilTheGameIsStartedAndAfterTheLevelIsComplete) {
    f.Tap({100, 100});
    EXPECT_EQ(Status(), LevelStatus::IDLE);
    EXPECT_FALSE(player->CanUpdate());
    GameplayEvents::SendGameStartedEvent();
    EXPECT_TRUE(player->CanUpdate());
    GameplayEvents::SendLevelCompleteEvent();
    EXPECT_FALSE(player->CanUpdate());
    // Completion moved the current number to 2, so this loads the second level. The tap then
    // leaves it idle because the completion had switched the player off.
    levels->LoadNextLevel(levels->GetCurrentLevel());
    f.Tap({100, 100});
    EXPECT_EQ(Status(), LevelStatus::IDLE);
}

TEST_F(Taps, AfterAReloadTheFirstTapStartsTheLevelWithoutAGameStartedEvent) {
    GameplayEvents::SendGameStartedEvent();
    ASSERT_EQ(Status(), LevelStatus::PLAYING);
    // A reload sends no completion, so the player stays enabled and a tap alone is enough to start
    // the new level.
    levels->ResetCurrentLevel();
    f.Tap({100, 100});  // during the gap: no level to start
    EXPECT_EQ(levels->ActiveLevel(), nullptr);
    // Together with the time taken by the tap, these frames cover the reload's wait of a tenth of
    // a second.
    f.Step(6);
    ASSERT_EQ(Status(), LevelStatus::IDLE);
    f.Tap({100, 100});
    EXPECT_EQ(Status(), LevelStatus::PLAYING);
}

TEST_F(Taps, ATapWhilePlayingFiresTheCannonThatHoldsTheRagdoll) {
    GameplayEvents::SendGameStartedEvent();
    f.Tap({100, 100});  // walking or flying: nothing to fire
    EXPECT_EQ(player->ActiveCannon(), nullptr);
    auto* cannon = f.world.CreateObject("Cannon")->AddComponent<Cannon>();
    auto* visitor = f.world.CreateObject("Visitor");
    visitor->SetTag("Player");
    // The trigger handler is called directly, so no physics step has to bring the two together.
    // The visitor is tagged "Player" beforehand to pass for the ragdoll.
    cannon->OnTriggerEntered(*visitor->AddComponent<engine::SphereCollider>());
    EXPECT_EQ(player->ActiveCannon(), cannon);
    std::vector<Cannon*> left;
    struct Watch {
        std::vector<Cannon*>* out;
        void OnLeft(Cannon* c) { out->push_back(c); }
    } watch{&left};
    // The event is static and would keep a pointer to this local watcher, so the subscription is
    // withdrawn before the test ends.
    GameplayEvents::RagdollLeftCannon += GameplayEvents::CannonDelegate(&watch, &Watch::OnLeft);
    {
        engine::LogCapture log;  // the bare test cannon has no animator
        f.Tap({100, 100});
        f.Tap({100, 100});  // the cannon was forgotten when it fired
    }
    GameplayEvents::RagdollLeftCannon -= GameplayEvents::CannonDelegate(&watch, &Watch::OnLeft);
    // Two taps but one entry: the second found no cannon to fire.
    EXPECT_EQ(left, std::vector<Cannon*>{cannon});
    EXPECT_EQ(player->ActiveCannon(), nullptr);
}

TEST_F(Taps, APressOnASelectedButtonIsNotATap) {
    GameplayEvents::SendGameStartedEvent();
    // Brings in a fresh idle level while the player stays enabled. A tap that counted would now
    // show up as PLAYING.
    levels->LoadNextLevel(1);
    auto* canvas = f.world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* button = f.world.CreateObject("Button", canvas);
    button->AddComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {200, 200});
    button->AddComponent<engine::ui::Image>();
    button->AddComponent<engine::ui::Button>();
    const engine::Vec2 centre{engine::Screen::Width() / 2.f, engine::Screen::Height() / 2.f};
    f.PointerDown(centre);
    // Press and release get separate frames, so the status is checked while the button is still
    // held down.
    f.Step();
    EXPECT_EQ(Status(), LevelStatus::IDLE);
    f.PointerUp(centre);
    f.Step();
    f.Tap({5, 5});  // off the button: the selection is cleared and the tap counts
    EXPECT_EQ(Status(), LevelStatus::PLAYING);
}

class Goals : public GameFixture {
protected:
    // Fills in just the other collider. Each call adds a new one, so two contacts with the same
    // bone come from two different colliders.
    engine::Contact ContactWith(engine::SceneObject& other) {
        engine::Contact c;
        c.other = other.AddComponent<engine::SphereCollider>();
        return c;
    }
};

TEST_F(Goals, TheGoalCompletesTheLevelOnceAndShowsTheWinEffect) {
    int completes = 0;
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&completes};
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(&count, &Count::On);
    auto* goal = Inactive("Goal");
    auto* effect = f.world.CreateObject("Confetti", goal);
    // Switched off beforehand, so that finding it active later proves the zone turned it on.
    effect->SetActive(false);
    auto* zone = goal->AddComponent<TargetZone>();
    zone->m_winVfxObject = effect->GetRef();
    goal->SetActive(true);

    auto* stranger = f.world.CreateObject("Crate");
    // The crate has no "Player" tag, so touching it must neither complete the level nor show the
    // effect.
    zone->OnContactEntered(ContactWith(*stranger));
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(effect->IsActiveSelf());

    auto* bone = f.world.CreateObject("Bone");
    bone->SetTag("Player");
    zone->OnContactEntered(ContactWith(*bone));
    // A ragdoll can touch the goal more than once; a repeated contact must not send a second
    // completion, which would advance the level number twice.
    zone->OnContactEntered(ContactWith(*bone));
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(&count, &Count::On);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(zone->IsTargetReached());
    EXPECT_TRUE(effect->IsActiveSelf());
}

// Wires the detector's four lists to four differently named operations on one recorder, so the
// recorded strings tell which list ran. An empty result means that no swipe was recognised.
class Swipes : public GameFixture {
protected:
    void SetUp() override {
        engine::TypeRegistry::Get().Register<Recorder>("Recorder");
        auto* o = Inactive("Swipes");
        recorder = o->AddComponent<Recorder>();
        detector = o->AddComponent<SwipeDetector>();
        detector->m_onSwipeUp = Calls(*o, "Up");
        detector->m_onSwipeDown = Calls(*o, "Down");
        detector->m_onSwipeLeft = Calls(*o, "Left");
        detector->m_onSwipeRight = Calls(*o, "Right");
        o->SetActive(true);
        f.Step();
    }
    // A press at `from` and a release `frames` frames of 1/60 s later at from + delta.
    std::vector<std::string> Swipe(engine::Vec2 delta, int frames) {
        recorder->calls.clear();
        const engine::Vec2 from{270, 480};
        f.PointerDown(from);
        // This frame and the frames - 1 that follow separate press from release. For frames = 3
        // that is 1 + 2 frames, or 0.05 s; for 1 the second step adds nothing.
        f.Step();
        f.Step(frames - 1);
        f.PointerUp(from + delta);
        f.Step();
        return recorder->calls;
    }
    // Turns an angle and a length into a pixel offset with y upwards. At(60, 100) is about (50,
    // 87), which is more vertical than horizontal and so counts as up; At(30, 100) swaps the two.
    static engine::Vec2 At(float degreesAboveRight, float length) {
        const float r = glm::radians(degreesAboveRight);
        return {std::cos(r) * length, std::sin(r) * length};
    }
    Recorder* recorder = nullptr;
    SwipeDetector* detector = nullptr;
};

TEST_F(Swipes, DirectionsSpeedAndDistanceDecideTheAction) {
    using V = std::vector<std::string>;
    // Distance and speed are tested apart. 100 px in 6 frames is long enough but too slow, while
    // 50 px in a single frame makes 3000 px/s and is refused for its length alone.
    struct Case {
        const char* name;
        engine::Vec2 delta;
        int frames;
        V expected;
    } cases[] = {
        {"100 px towards the left in 0.05 s (2000 px/s): the right-hand list", {-100, 0}, 3, {"right"}},
        {"the same in 0.1 s (1000 px/s): too slow", {-100, 0}, 6, {}},
        {"50 px: too short however fast", {-50, 0}, 1, {}},
        {"towards the right edge: the left-hand list", {100, 0}, 3, {"left"}},
        {"30 degrees above screen-right", At(30, 100), 3, {"left"}},
        {"60 degrees above screen-right", At(60, 100), 3, {"up"}},
        {"straight down", {0, -100}, 3, {"down"}},
        {"45 degrees exactly: on neither side of the limit", At(45, 100), 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Swipe(c.delta, c.frames), c.expected);
    }
}

TEST_F(Swipes, APressAndReleaseInTheSameFrameIsNeverASwipe) {
    f.PointerDown({270, 480});
    // The move of 170 px is longer than swipes accepted elsewhere, so what rules it out is that no
    // frame passes between press and release.
    f.PointerUp({100, 480});
    f.Step();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Swipes, ThePropagatorAndThePointerInScreenWidths) {
    auto* propagator = f.world.CreateObject("Relay")->AddComponent<EventPropagator>();
    propagator->m_event = Calls(recorder->GetObject(), "Up");
    propagator->m_event.Add({recorder->GetObject().GetRef(), "Recorder", "Down", {}});
    // Both entries of the one list run, in the order in which they were added.
    propagator->PropagateEvent();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"up", "down"}));

    f.world.GetInput().Queue({engine::InputEvent::Kind::POINTER_MOVE, {270, 480}});
    f.Step();
    const float w = static_cast<float>(engine::Screen::Width());
    // Both coordinates are divided by the width, the vertical one too, so a distance measures the
    // same in either direction whatever the shape of the screen.
    EXPECT_TRUE(engine::testing::Near(InputExtension::unescaledMousePosition(), {270 / w, 480 / w}));
}

}  // namespace
}  // namespace GameTest
