/*
 * Checks how a level number leads to a palette, and how Recolour components write that palette's
 * colours into sprites, cameras, materials and gradients. The helpers build objects inactive, fill
 * in their fields and only then activate them, so that the components start with complete data.
 * Tests that follow a level change set up the palette manager and the LevelManager before
 * activating a Recolour, then load level 2 and look at the same targets again. With two palettes,
 * level 1 shows P1 and level 2 shows P0.
 */
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/ProjectPalette.h"
#include "game/Recolour.h"

namespace GameTest {
namespace {

using Location = ProjectPaletteManager::Location;
using engine::Color;

class Palettes : public GameFixture {
protected:
    // A failed load is recorded as a test failure and gives null, so the test runs on with a null
    // entry in the list.
    std::shared_ptr<PellGameplay::SimplePaletteScriptable> Palette(const std::string& name) {
        auto loaded = f.assets.Load<PellGameplay::SimplePaletteScriptable>("GameTest/Palettes/" + name);
        EXPECT_TRUE(loaded.Ok()) << loaded.ErrorText();
        return loaded.Ok() ? loaded.Value() : nullptr;
    }
    // Returns what Instance() finds rather than the component just added, so a test that uses the
    // result also relies on the lookup working.
    ProjectPaletteManager* Manager(const std::vector<std::string>& names) {
        auto* o = Inactive("Palettes");
        auto* m = o->AddComponent<ProjectPaletteManager>();
        for (auto& n : names) m->m_palettes.push_back(Palette(n));
        o->SetActive(true);
        return ProjectPaletteManager::Instance();
    }
    void AtLevel(int level) { f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level); }
    LevelManager* Levels() {
        auto* o = Inactive("LevelManager");
        auto* m = o->AddComponent<LevelManager>();
        m->m_levels = {Template("GameTest/Levels/Level1"), Template("GameTest/Levels/Level2")};
        m->m_levelRepeatBuffer = 2;
        o->SetActive(true);
        return m;
    }
    // The fixture palettes differ in the red of their background: 0.1 in P1 and 0 in P0.
    static Color Red(float r) { return {r, 0, 0, 1}; }
};

// The index is level % count without subtracting one: with two palettes level 1 gives 1 % 2 = 1,
// which is P1, and level 2 gives 0, which is P0. The first level therefore does not use the first
// entry.
TEST_F(Palettes, TheLevelNumberPicksThePaletteModuloTheCount) {
    ProjectPaletteManager* m = Manager({"P0", "P1"});
    ASSERT_NE(m, nullptr);
    std::vector<std::string> picked;
    for (int level = 1; level <= 4; ++level) picked.push_back(m->GetPaletteForLevel(level)->GetAssetPath());
    EXPECT_EQ(picked, (std::vector<std::string>{"GameTest/Palettes/P1", "GameTest/Palettes/P0", "GameTest/Palettes/P1",
                                                "GameTest/Palettes/P0"}));
    // With one palette left, every level % 1 is 0, so each level must get the remaining entry.
    m->m_palettes.pop_back();
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(m->GetPaletteForLevel(level), m->m_palettes[0]);
}

// Level 1 picks P1, whose colours each use a different mix of channels, so two swapped locations
// would show up as a mismatch. The value 7 is cast in to reach the fallback for a location without
// a colour of its own.
TEST_F(Palettes, EachLocationSelectsItsColourAndOthersAreMagenta) {
    ProjectPaletteManager* m = Manager({"P0", "P1"});
    struct Case {
        Location location;
        Color colour;
    } cases[] = {
        {Location::BACKGROUND_COLOR, {0.1f, 0, 0, 1}},      {Location::GRADIENT_TOP_COLOR, {0, 0, 0.1f, 1}},
        {Location::GRADIENT_BOTTOM_COLOR, {0.1f, 0.1f, 0, 1}}, {Location::MORPH_COLOR, {0, 0.1f, 0, 1}},
        {Location::STARTING_PLATFORM_COLOR, {0, 0.1f, 0.1f, 1}}, {static_cast<Location>(7), {1, 0, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(m->GetColourForlocation(1, c.location), c.colour) << static_cast<int>(c.location);
}

TEST_F(Palettes, AnEntryThatIsNotAProjectPaletteOrAnEmptyListGivesMagentaWithAnError) {
    ProjectPaletteManager* m = Manager({"Plain"});
    // Capturing starts after the manager is set up, so the errors found below come from the colour
    // lookups alone.
    engine::LogCapture log;
    EXPECT_EQ(m->GetColourForlocation(1, Location::MORPH_COLOR), ProjectPaletteManager::MISSING_COLOR);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "is not a ProjectPalette"));
    // An empty list has no count to take the level modulo of, so it needs its own error and still
    // has to return a colour.
    m->m_palettes.clear();
    EXPECT_EQ(m->GetColourForlocation(1, Location::MORPH_COLOR), ProjectPaletteManager::MISSING_COLOR);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_palettes is empty"));
}

TEST_F(Palettes, APlainPaletteManagerIsNotTheGamesOwn) {
    // A manager of the general type is present and active, yet Instance() must give null instead
    // of treating it as a ProjectPaletteManager.
    f.world.CreateObject("Plain")->AddComponent<PellGameplay::SimplePaletteManager>();
    EXPECT_EQ(ProjectPaletteManager::Instance(), nullptr);
}

TEST_F(Palettes, ARecolourTakesItsOwnSpriteOnceAndFollowsLevelLoads) {
    Manager({"P0", "P1"});
    LevelManager* levels = Levels();
    auto* o = Inactive("Background");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* recolour = o->AddComponent<Recolour>();
    // The sprite is listed by hand although it sits on the same object, so the automatic lookup
    // could add it a second time; the size check below expects one entry.
    recolour->m_sprites = {engine::MakeRef(sprite)};
    auto* camera = f.world.CreateObject("Camera")->AddComponent<engine::Camera>();
    recolour->m_camera = {engine::MakeRef(camera)};
    auto* bare = Inactive("Bare");
    auto* bareSprite = bare->AddComponent<engine::SpriteRenderer>();
    auto* bareRecolour = bare->AddComponent<Recolour>();
    o->SetActive(true);
    bare->SetActive(true);
    EXPECT_EQ(recolour->m_sprites.size(), 1u);
    EXPECT_EQ(bareRecolour->m_sprites.size(), 1u);  // found on its own object
    EXPECT_EQ(sprite->GetColor(), Red(0.1f));     // level 1: P1
    EXPECT_EQ(bareSprite->GetColor(), Red(0.1f));
    EXPECT_EQ(camera->GetBackgroundColor(), Red(0.1f));

    f.Step();
    GameplayEvents::SendLevelCompleteEvent();
    levels->LoadNextLevel(levels->GetCurrentLevel());  // LevelLoaded at level 2: P0
    // Level 2 gives 2 % 2 = 0, so red drops from 0.1 to 0 without the Recolour being touched
    // again.
    EXPECT_EQ(sprite->GetColor(), Red(0.f));
    EXPECT_EQ(camera->GetBackgroundColor(), Red(0.f));
}

TEST_F(Palettes, MeshesThatShareAMaterialChangeTogether) {
    Manager({"P0", "P1"});
    Levels();
    auto material = std::make_shared<engine::Material>(Color::White());
    auto* a = f.world.CreateObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = f.world.CreateObject("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(material);
    b->SetSharedMaterial(material);
    auto* o = Inactive("Platform");
    auto* recolour = o->AddComponent<Recolour>();
    recolour->m_location = Location::STARTING_PLATFORM_COLOR;
    recolour->m_meshRenderers = {engine::MakeRef(a), nullptr};  // a missing entry is skipped
    o->SetActive(true);
    // Only the first mesh is listed, but the colour is read through the second: it matches only if
    // the shared material itself was changed and not a copy made for one renderer.
    EXPECT_EQ(b->GetSharedMaterial()->GetColor(), (Color{0, 0.1f, 0.1f, 1}));
}

TEST_F(Palettes, TheBackgroundGradientTakesThePalettesTopAndBottomAndATintShadesAColour) {
    Manager({"P0", "P1"});
    LevelManager* levels = Levels();
    auto* o = Inactive("Background");
    auto* gradient = o->AddComponent<engine::BackgroundGradient>();
    auto* top = o->AddComponent<Recolour>();
    top->m_location = Location::GRADIENT_TOP_COLOR;
    top->m_gradients = {engine::MakeRef(gradient)};
    auto* bottom = o->AddComponent<Recolour>();
    bottom->m_location = Location::GRADIENT_BOTTOM_COLOR;
    bottom->m_gradients = {engine::MakeRef(gradient), nullptr};
    auto* ground = o->AddComponent<engine::SpriteRenderer>();
    // This one lists no targets, so it colours the sprite on its own object. The tint multiplies
    // channel by channel: 0.1 * 0.5 = 0.05 for red and green, while alpha stays 1 * 1 = 1.
    auto* shade = o->AddComponent<Recolour>();
    shade->m_location = Location::GRADIENT_BOTTOM_COLOR;
    shade->m_tint = {0.5f, 0.5f, 0.5f, 1.f};
    o->SetActive(true);
    EXPECT_EQ(gradient->GetTopColor(), (Color{0, 0, 0.1f, 1}));  // level 1: P1
    EXPECT_EQ(gradient->GetBottomColor(), (Color{0.1f, 0.1f, 0, 1}));
    EXPECT_EQ(ground->GetColor(), (Color{0.05f, 0.05f, 0, 1}));

    f.Step();
    GameplayEvents::SendLevelCompleteEvent();
    levels->LoadNextLevel(levels->GetCurrentLevel());  // level 2: P0
    EXPECT_EQ(gradient->GetTopColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(gradient->GetBottomColor(), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace GameTest
