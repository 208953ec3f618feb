// A level opened alone shows the colours the game gives it, and a check run beside it changes
// neither those colours nor what the check finds.

#include <chrono>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "editor/EditSession.h"
#include "editor/LevelCheck.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "tests/editor/EditorTestFiles.h"

namespace {

using editor_test::EditorTest;
namespace fs = std::filesystem;

// The start platform colour of the palette the game gives level number n, read from the files.
engine::Color PaletteStartColour(engine::AssetDatabase& assets, int levelNumber) {
    const engine::Json game = assets.ReadJson("Scenes/Game").Value();
    std::function<const engine::Json*(const engine::Json&)> find = [&](const engine::Json& objects) -> const engine::Json* {
        for (const auto& o : objects) {
            if (o.contains("components"))
                for (const auto& c : o["components"])
                    if (c.value("type", "") == "ProjectPaletteManager") return &c;
            if (o.contains("children"))
                if (const engine::Json* inner = find(o["children"])) return inner;
        }
        return nullptr;
    };
    const engine::Json& palettes = (*find(game["objects"]))["m_palettes"];
    const std::string path = palettes[static_cast<std::size_t>(levelNumber) % palettes.size()];
    const engine::Json c = assets.ReadJson(path).Value()["startingPlatformColor"];
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
}

engine::Color StartPlatformColour(editor::EditSession& session, const std::string& level) {
    engine::SceneObject* platform = session.LiveObjectAt(level + "/StartPlatform");
    if (!platform || !platform->GetComponent<engine::MeshRenderer>()) return {-1, -1, -1, -1};
    return platform->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->GetColor();
}

void ExpectColour(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(EditorTest, ALevelShowsThePaletteOfItsNumberWhileAndAfterTheGameRunsBesideIt) {
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
    const std::vector<fs::path> roots{EDITOR_TEST_ASSET_DIR, EDITOR_TEST_GENERATED_ASSET_DIR};
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    EXPECT_TRUE(session.BuildMessages().empty()) << session.BuildMessages().front();
    // Level07 is the seventh of the game's levels; palettes 7 and 1 differ, so this is not the fallback.
    const engine::Color seventh = PaletteStartColour(assets, 7);
    ASSERT_GT(std::fabs(seventh.r - PaletteStartColour(assets, 1).r) + std::fabs(seventh.g - PaletteStartColour(assets, 1).g), 0.01f);
    ExpectColour(StartPlatformColour(session, "Level07"), seventh);

    // A check plays the level in a world of its own, beside the editor's: the editor's level keeps
    // its colours while the check runs, after it, and when it is rebuilt while the check's game
    // holds the game's managers (the panel then starts the check again).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto check = editor::LevelCheck::Start(session.Doc(), "Levels/Level07", roots);
        check->Advance(std::chrono::milliseconds(50));
        ASSERT_FALSE(check->Done());
        ExpectColour(StartPlatformColour(session, "Level07"), seventh);
        if (round == 1) {
            session.Rebuild();
            ExpectColour(StartPlatformColour(session, "Level07"), seventh);
            check.reset();  // one check world at a time, as the panel has it
            check = editor::LevelCheck::Start(session.Doc(), "Levels/Level07", roots);
        }
        check->Finish();
        EXPECT_TRUE(check->Report().error.empty()) << check->Report().error;
        EXPECT_TRUE(check->Report().finished);
        ExpectColour(StartPlatformColour(session, "Level07"), seventh);
        session.Rebuild();
        ExpectColour(StartPlatformColour(session, "Level07"), seventh);
    }

    // Playing the level from the editor runs its game beside the editor's world too.
    {
        std::string playError;
        auto playing = editor::SoloGame::Start(session.Doc(), "Levels/Level07", roots, playError);
        ASSERT_TRUE(playing) << playError;
        playing->GetWorld().Frame(1.f / 60.f);
        playing->GetWorld().Frame(1.f / 60.f);
    }
    session.GetWorld()->MakeCurrent();
    ExpectColour(StartPlatformColour(session, "Level07"), seventh);

    // A new level is not in the game's list: it shows as level 1 would.
    ASSERT_TRUE(session.OpenNew("Prefabs/Level/StarterLevel", dir / "Level99.json", error)) << error;
    ExpectColour(StartPlatformColour(session, "Level99"), PaletteStartColour(assets, 1));
}

}  // namespace
