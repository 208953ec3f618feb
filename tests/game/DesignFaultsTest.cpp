// Designer faults in the game's authored files: each is one error naming the file, the object
// and the field when the file loads; the file still loads and the game uses the safe value.

#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "audio/AudioSoundList.h"
#include "core/startup/Bootstrap.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/Cannon.h"
#include "game/ProjectPalette.h"

namespace GameTest {
namespace {

// Each test writes a faulty file, loads it under a log capture and compares the captured errors
// with the expected text. Two things are checked together: the fault is reported the right number
// of times, and loading succeeds anyway.
class DesignFaults : public GameFixture {
protected:
    // The base constructor has already added the game tests' asset folder, so the written files
    // join the existing roots and do not replace them.
    DesignFaults() { f.assets.AddRoot(f.TempDir()); }
    // Writes "<path>.json" under the temporary root; returns how errors name it.
    std::string Write(const std::string& path, const std::string& text) {
        auto file = f.TempDir() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(file) << text;
        // Errors name a file from the root's own folder name downwards. If the root is /tmp/x, the
        // path "Levels/Faulty0" gives "x/Levels/Faulty0.json". The generic form keeps forward
        // slashes on every platform.
        return (f.TempDir().filename() / (path + ".json")).generic_string();
    }
    // Entries below or beside the error level are dropped and the logged order is kept, so tests
    // may compare by index and a warning does not upset the counts.
    static std::vector<std::string> Errors(const engine::LogCapture& log) {
        std::vector<std::string> out;
        for (auto& e : log.Entries())
            if (e.level == engine::LogLevel::ERROR) out.push_back(e.text);
        return out;
    }
};

TEST_F(DesignFaults, LevelFilesNameEachFaultOnceAndStillLoad) {
    // Shared by the cases that are not about the goal. Without it, they would log the missing-goal
    // error as well and break the count of one.
    const char* goal = R"({"name": "Goal", "components": [{"type": "TargetZone"}]})";
    struct Case {
        const char* name;
        std::string children;    // below the level's root, beside the goal unless it says otherwise
        std::string components;  // of the level's root, beside its Level
        const char* error;       // how the one error starts after the file name; empty for none
    } cases[] = {
        {"a sound level", goal, "", ""},
        {"no goal", R"({"name": "Platform"})", "", "Level: Level: the level has no goal"},
        {"an absurd cannon force",
         std::string(goal) + R"(, {"name": "Cannon", "components": [{"type": "Cannon", "m_cannonForce": 1e38}]})", "",
         "Level/Cannon: Cannon.m_cannonForce: 1e+38 N s is beyond the limit of 10000; launches use 10000"},
        {"a negative mass", goal, R"(, {"type": "RigidBody", "m_mass": -2})",
         "Level: RigidBody.m_mass: must be a finite number of kilograms above 0, found -2"},
        {"a flat scale", std::string(goal) + R"(, {"name": "Wall", "scale": [1, 0, 1]})", "",
         "Level/Wall: scale: [1, 0, 1] has a zero or endless axis"},
    };
    // Numbering the files gives each case a path of its own, so no case loads the asset of an
    // earlier one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Levels/Faulty" + std::to_string(n++);
        // The components text is appended after the Level entry inside the same array, so it must
        // begin with a comma. The children text fills an array of its own and must not.
        const std::string file = Write(path, R"({"objects": [{"name": "Level", "components": [{"type": "Level"})" +
                                                 c.components + R"(], "children": [)" + c.children + "]}]}");
        // A capture made inside the loop sees only this case's load, so errors do not add up from
        // one case to the next.
        engine::LogCapture log;
        auto level = f.assets.LoadTemplate(path);
        ASSERT_TRUE(level.Ok()) << level.ErrorText();
        const auto errors = Errors(log);
        // This has to be an assertion, because the block below reads errors[0]. The sound level,
        // which has no error text, must log nothing.
        ASSERT_EQ(errors.size(), *c.error ? 1u : 0u);
        if (*c.error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Wording after the prefix is left free, and the whole message is printed on
            // failure.
            EXPECT_EQ(errors[0].rfind(file + ": " + c.error, 0), 0u) << errors[0];
        }
    }
}

// The limit applies to the size of the force and keeps its sign: 48.5 passes unchanged, 1e38
// becomes the maximum and -1e38 its negative. The cannon is a plain local object, because the
// calculation needs no world or level.
TEST_F(DesignFaults, AnAbsurdCannonForceLaunchesWithTheLimit) {
    struct Case {
        float authored, used;
    } cases[] = {{48.5f, 48.5f}, {1e38f, Cannon::MAX_CANNON_FORCE}, {-1e38f, -Cannon::MAX_CANNON_FORCE}};
    for (const Case& c : cases) {
        Cannon cannon;
        cannon.m_cannonForce = c.authored;
        EXPECT_EQ(cannon.UsableCannonForce(), c.used) << c.authored;
    }
}

// The file leaves ragdollColor out and gives gradientTopColor two channels outside the range,
// while its other colours are valid. Comparing the complete list shows that the valid ones log
// nothing.
TEST_F(DesignFaults, AMissingOrOutOfRangePaletteColourIsNamedAndShownSafely) {
    const std::string file = Write("Palettes/Faulty", R"({"type": "ProjectPalette",
        "solidBackgroundColor": [0.2, 0.2, 0.3, 1], "gradientTopColor": [1.5, 0.5, -0.25, 1],
        "gradientBottomColor": [0.1, 0.1, 0.2, 1], "startingPlatformColor": [0.5, 0.6, 0.7, 1]})");
    engine::LogCapture log;
    auto palette = f.assets.Load<ProjectPalette>("Palettes/Faulty");
    ASSERT_TRUE(palette.Ok()) << palette.ErrorText();
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  file + ": ProjectPalette.ragdollColor: missing; shown in the missing colour (magenta)",
                  file + ": ProjectPalette.gradientTopColor: [1.5, 0.5, -0.25, 1] has a channel outside 0..1; it is "
                         "clamped"}));
    const ProjectPalette& p = *palette.Value();
    EXPECT_EQ(ProjectPalette::Usable(p.ragdollColor), ProjectPaletteManager::MISSING_COLOR);
    // Each channel is clamped by itself: 1.5 becomes 1, 0.5 stays, -0.25 becomes 0 and the alpha
    // of 1 stays.
    EXPECT_EQ(ProjectPalette::Usable(p.gradientTopColor), (engine::Color{1.f, 0.5f, 0.f, 1.f}));
    EXPECT_EQ(ProjectPalette::Usable(p.solidBackgroundColor), (engine::Color{0.2f, 0.2f, 0.3f, 1.f}));
}

// The list holds one real palette followed by null. The index in the message counts from zero, so
// the empty second entry is reported as m_palettes[1].
TEST_F(DesignFaults, AnEmptyPaletteEntryIsNamed) {
    const std::string file = Write("Scenes/Palettes", R"({"objects": [{"name": "Palettes", "components": [
        {"type": "ProjectPaletteManager", "m_palettes": ["Palettes/Palette01", null]}]}]})");
    engine::LogCapture log;
    // Loading the description is enough to report the fault; the scene is never put into the
    // world.
    ASSERT_TRUE(f.assets.LoadSceneDescription("Scenes/Palettes").Ok());
    EXPECT_EQ(Errors(log), std::vector<std::string>{file + ": Palettes: ProjectPaletteManager.m_palettes[1]: no palette; "
                                                           "the levels that take this entry are shown in the missing "
                                                           "colour"});
}

// The second case has no curves and the last gives no length, yet each expects a single error, so
// leaving out either field is not a fault in itself.
TEST_F(DesignFaults, ClipFaultsAreNamedAndTheClipStillLoads) {
    struct Case {
        const char* clip;
        const char* error;
    } cases[] = {
        {R"("m_length": 0, "m_curves": [{"property": "localPosition.x", "curve": [{"time": 0, "value": 1}]}])",
         "AnimationClip.m_length: 0 s: the clip ends as soon as it starts"},
        {R"("m_length": -1)", "AnimationClip.m_length: -1 s: the clip ends as soon as it starts"},
        {R"("m_length": 1, "m_curves": [{"property": "localPosition.x", "curve": []}])",
         "AnimationClip.m_curves[0].curve: the curve has no keys; it is skipped and \"localPosition.x\" keeps its value"},
        {R"("m_curves": [{"property": "localScale.y", "curve": [{"time": 1, "value": 2}, {"time": 0, "value": 1}]}])",
         "AnimationClip.m_curves[0].curve: the keys are not in time order; they are played sorted by time"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::string path = "Animations/Faulty" + std::to_string(n++);
        // The case holds only the fields that follow the type, so the braces and the type are
        // added around it here.
        const std::string file = Write(path, std::string(R"({"type": "AnimationClip", )") + c.clip + "}");
        engine::LogCapture log;
        auto clip = f.assets.Load<engine::AnimationClip>(path);
        ASSERT_TRUE(clip.Ok()) << clip.ErrorText();
        // Comparing with a list of one checks the full wording and also that no second error was
        // logged.
        EXPECT_EQ(Errors(log), std::vector<std::string>{file + ": " + c.error});
    }
}

// Only the y axis is out of bounds, but the whole vector is replaced by the default. Loading still
// reports success, since the fault does not make the settings unusable.
TEST_F(DesignFaults, AbsurdGravityIsNamedAndTheDefaultIsUsed) {
    const std::string file = Write("Settings/FaultyPhysics", R"({"type": "PhysicsSettings",
        "m_layers": ["Default", "StandingPlatforms", "Ragdoll", "Cannon", "Goal", "UI", "RagdollBones"],
        "m_gravity": [0, -1e38, 0]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine::Physics::LoadSettings(f.assets, "Settings/FaultyPhysics"));
    EXPECT_EQ(engine::Physics::GetGravity(), engine::PhysicsSettings::DEFAULT_GRAVITY);
    EXPECT_EQ(Errors(log), std::vector<std::string>{file + ": PhysicsSettings.m_gravity: [0, -1e+38, 0] is beyond 1000 "
                                                           "m/s2 on an axis; [0, -9.81, 0] is used"});
    // The settings belong to the physics module and not to this test's world, so the standard ones
    // are loaded again for whatever runs next.
    ASSERT_TRUE(engine::Physics::LoadSettings(f.assets));
}

// Two of the four clips do not exist, one in a single entry and one inside an array. Each gives
// its own error, in the order Pop and then Grunts, and the valid neighbours keep their clips.
TEST_F(DesignFaults, AMissingSoundLeavesItsEntrySilentAndTheListLoads) {
    const std::string file = Write("Audio/FaultySoundList", R"({"type": "AudioSoundList",
        "Win": {"audioClip": "Sounds/Win", "volume": 0.9},
        "Pop": {"audioClip": "Sounds/NoSuchSound", "volume": 0.8},
        "Grunts": [{"audioClip": "Sounds/Grunt1"}, {"audioClip": "Sounds/NoSuchGrunt"}]})");
    engine::LogCapture log;
    auto list = f.assets.Load<PellAudio::AudioSoundList>("Audio/FaultySoundList");
    ASSERT_TRUE(list.Ok()) << list.ErrorText();
    const auto errors = Errors(log);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(file + ": AudioSoundList.Pop.audioClip: asset \"Sounds/NoSuchSound\" not found", 0), 0u)
        << errors[0];
    // The start and the consequence of the message are checked separately, which leaves the text
    // between them free to vary.
    EXPECT_NE(errors[0].find("; the entry plays nothing"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1].rfind(file + ": AudioSoundList.Grunts[1].audioClip: asset \"Sounds/NoSuchGrunt\"", 0), 0u)
        << errors[1];
    EXPECT_TRUE(list.Value()->Win.audioClip);
    EXPECT_FALSE(list.Value()->Pop.audioClip);
    // Only the clip is lost; the volume authored beside it is still read.
    EXPECT_FLOAT_EQ(list.Value()->Pop.volume, 0.8f);
    EXPECT_TRUE(list.Value()->Grunts[0].audioClip);
}

// The written scene fails on both counts, since its one object is inactive and has no Bootstrap.
// Each scene is loaded into the world before it is asked about, and the message repeats the scene
// name passed in.
TEST_F(DesignFaults, AGameSceneWithoutItsStartUpObjectIsAFaultAndTheGameSceneIsNot) {
    Write("Scenes/NoStartUp", R"({"objects": [{"name": "GameManagers", "active": false}]})");
    ASSERT_TRUE(f.world.LoadScene("Scenes/NoStartUp"));
    EXPECT_EQ(PellCore::Bootstrap::StartupFault("Scenes/NoStartUp"),
              "the scene Scenes/NoStartUp has no active start-up object (an object with a Bootstrap component), so "
              "nothing in it would run");
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    EXPECT_EQ(PellCore::Bootstrap::StartupFault("Scenes/Game"), "");
}

TEST_F(DesignFaults, TheAuthoredGameHasNone) {
    engine::LogCapture log;
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
}

}  // namespace
}  // namespace GameTest
