// The HUD gallery scene loads, runs headless and its buttons reach the widgets.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "audio/AudioAccess.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Selectable.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/progression/SimpleBank.h"

namespace {

using namespace PellGameplay;

// Registers the render and audio types in the constructor, before the test body loads the scene
// that uses them.
struct HudGalleryTest : widgets_test::WidgetFixture {
    HudGalleryTest() {
        engine::RegisterRenderTypes();
        engine::RegisterAudioTypes();
        PellAudio::RegisterAudioTypes();
    }
    // The ranking is static and outlives the world, so entries from the scene must not reach the
    // next test.
    ~HudGalleryTest() override { Ranking::Clear(); }
    const std::string& TextAt(const char* path) {
        engine::SceneObject* o = f.world.Find(path);
        EXPECT_NE(o, nullptr) << path;
        // Static because the function returns a reference, which has to stay valid when the object
        // is missing.
        static const std::string none;
        return o ? o->GetComponent<engine::ui::Text>()->GetText() : none;
    }
    void Click(const char* path) {
        engine::SceneObject* o = f.world.Find(path);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::ui::Button>()->Click();
    }
};

TEST_F(HudGalleryTest, LoadsRunsAndItsButtonsReachTheWidgets) {
    // Opened before the load, so the closing counts cover loading as well as running.
    engine::LogCapture log;
    ASSERT_TRUE(f.world.LoadScene("Scenes/HudGallery")) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    Step(30);  // a second and a half
    EXPECT_EQ(TextAt("Canvas/EconomyPanel/CoinLabel"), "0 coins");
    EXPECT_EQ(TextAt("Canvas/ExperiencePanel/Level"), "Lv 1 ");
    EXPECT_EQ(TextAt("Canvas/ScorePanel/Timer"), "01:28");
    EXPECT_FALSE(TextAt("Canvas/MessagePanel/Text").empty());
    ASSERT_EQ(Ranking::RankedPlayers().size(), 9u);
    EXPECT_FALSE(TextAt("Canvas/RankingPanel/Row0/Name").empty());
    EXPECT_NE(TextAt("Canvas/RankingPanel/Row4/Points"), "");

    Click("Canvas/EconomyPanel/AddCoins");
    EXPECT_EQ(SimpleBank::Instance()->Money(), 250);
    Step();
    // A copy, since TextAt returns a reference to the label's own string, which changes as the
    // count goes on. One step after the click the label should be strictly between the two
    // balances.
    const std::string counting = TextAt("Canvas/EconomyPanel/CoinLabel");
    EXPECT_NE(counting, "0 coins");
    EXPECT_NE(counting, "250 coins");
    Step(20);
    EXPECT_EQ(TextAt("Canvas/EconomyPanel/CoinLabel"), "250 coins");

    const int xp = ExperienceManager::Instance()->CurrentXP();
    Click("Canvas/ExperiencePanel/AddXP");
    // Compared with the value read before the click, so the check holds whatever XP the scene
    // starts with.
    EXPECT_EQ(ExperienceManager::Instance()->CurrentXP(), xp + 40);

    Click("Canvas/SoundToggle");
    EXPECT_FALSE(PellCore::Keystone::Instance().Audio()->MusicEnabled());
    EXPECT_FALSE(PellCore::Keystone::Instance().Audio()->SFXEnabled());
    // Find does not return inactive objects, so null here means switched off, not removed.
    EXPECT_EQ(f.world.Find("Canvas/SoundToggle/On"), nullptr) << "hidden";
    EXPECT_NE(f.world.Find("Canvas/SoundToggle/Off"), nullptr);

    // A longer run after the clicks, to catch errors or warnings that appear only over time.
    Step(200);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0);
}

}  // namespace
