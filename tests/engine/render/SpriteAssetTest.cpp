/*
 * Loads sprites from the test asset folder, both directly by path and through a scene's component
 * field, and checks that failures say what went wrong. Setup registers the render types and adds
 * the asset root first, since scene loading needs the types and path lookup needs the root.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTypes.h"
#include "engine/render/Sprites.h"
#include "engine/testing/WorldFixture.h"

namespace {

struct SpriteAssetTest : ::testing::Test {
    engine::testing::WorldFixture f;
    void SetUp() override {
        engine::RegisterRenderTypes();
        f.assets.AddRoot(TEST_ASSET_DIR);
    }
};

TEST_F(SpriteAssetTest, PngSpritesLoadByPathInCodeAndInAuthoredFields) {
    auto sprite = engine::LoadSprite("Sprites/Dot");
    ASSERT_TRUE(sprite.Ok()) << sprite.ErrorText();
    EXPECT_EQ(sprite.Value()->GetPixelSize(), engine::Vec2(4.f, 2.f));
    // Reading a pixel byte shows that the picture was decoded, not just measured.
    EXPECT_EQ(sprite.Value()->GetTexture()->GetPixels()[1], 128);

    ASSERT_TRUE(f.world.LoadScene("Scenes/SpriteScene"));
    auto* renderer = f.world.FindObjectOfType<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSprite(), sprite.Value()) << "a loaded sprite is shared";
    EXPECT_EQ(renderer->GetColor(), (engine::Color{1.f, 0.f, 0.f, 1.f}));
}

// A missing picture is named by the path asked for, a broken one by its file name.
TEST_F(SpriteAssetTest, MissingAndBrokenPicturesGiveErrorsNamingThem) {
    auto missing = engine::LoadSprite("Sprites/Nowhere");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorText().find("Sprites/Nowhere"), std::string::npos) << missing.ErrorText();
    auto broken = engine::LoadSprite("Sprites/Broken");
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorText().find("Broken.png"), std::string::npos) << broken.ErrorText();

    // The capture must exist before the load to catch its messages.
    engine::LogCapture log;
    EXPECT_FALSE(f.world.LoadScene("Scenes/MissingSprite"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_sprite")) << (log.Entries().empty() ? "" : log.Entries()[0].text);
}

}  // namespace
