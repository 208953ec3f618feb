/*
 * Drives the haptics manager through real taps, through the façade and by direct calls, and checks
 * which pulses come out. A recording device stands in for the hardware and appends each pulse to a
 * vector owned by the test, stamped with game time, so bursts can be measured without waiting. The
 * on/off switch lives in the save data under "haptic_enabled", so the façade needs its core part,
 * with a save data manager, before the haptics part. The façade outlives a single test, so the
 * tests reset it themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/facade/Keystone.h"
#include "core/facade/Pellam.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "haptics/HapticsAccess.h"
#include "haptics/HapticsManager.h"

namespace PellHaptics::Haptics {
namespace {

using PellCore::Keystone;

struct Pulse {
    std::int32_t type;
    double gameTime;
};

// Records every pulse with the game time it was asked for.
class RecordingHaptics : public HapticsBase {
public:
    // Only a reference to the vector is kept. The manager takes ownership of this object, while
    // the test goes on reading the vector, which must therefore live as long as pulses can still
    // arrive.
    RecordingHaptics(std::vector<Pulse>& pulses, bool supported) : m_pulses(pulses), m_supported(supported) {}
    bool IsSupported() override { return m_supported; }
    // The time is read at the call, not at the end of the frame, so the gap between two pulses is
    // the wait the burst really made.
    void Trigger(std::int32_t type) override { m_pulses.push_back({type, engine::Time::GameTime()}); }

private:
    std::vector<Pulse>& m_pulses;
    bool m_supported;
};

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() {
        // Clears whatever an earlier test left in the shared façade before new parts are put in.
        Keystone::ResetForTests();
        m_saveData = std::make_shared<PellCore::SaveDataManager>();
        m_saveData->Initialise(nullptr);
        // The core part goes in first because the manager's enabled switch is read from this save
        // data.
        Keystone::Instance().InitialiseCoreKeystone(m_saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
        manager = f.world.CreateObject("Haptics")->AddComponent<HapticsManager>();
        manager->Initialise(std::make_unique<RecordingHaptics>(pulses, true));
        Keystone::Instance().InitialiseHapticsKeystone(manager);

        // A 100 x 100 control in the middle of a 540 x 960 screen, over a plain image.
        engine::SceneObject* canvas = f.world.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::SceneObject* backdrop = f.world.CreateObject("Backdrop", canvas);
        // The backdrop fills the canvas and is created before the button, so a tap outside the
        // button still lands on an element, just not on a selectable one.
        backdrop->AddComponent<engine::ui::RectTransform>()->SetStretchToParent();
        backdrop->AddComponent<engine::ui::Image>();
        button = f.world.CreateObject("Button", canvas);
        button->AddComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {100.f, 100.f});
        button->AddComponent<engine::ui::Image>();
        button->AddComponent<engine::ui::Button>();
    }
    // Runs before the members are destroyed, so the façade lets go of its parts while the world
    // and the manager still exist.
    ~HapticsTest() override { Keystone::ResetForTests(); }

    // (270, 480) is the centre of the 540 x 960 screen; the button covers x 220 to 320 and y 430
    // to 530, so (20, 20) below misses it.
    void PressButton() { f.Tap({270.f, 480.f}); }
    void PressBackdrop() { f.Tap({20.f, 20.f}); }

    engine::testing::WorldFixture f;
    std::shared_ptr<PellCore::SaveDataManager> m_saveData;
    std::vector<Pulse> pulses;
    HapticsManager* manager = nullptr;
    engine::SceneObject* button = nullptr;
};

TEST_F(HapticsTest, PressingAControlGivesASelectionPulseUnlessTaggedOrNotAControl) {
    PressButton();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].type, HapticsManager::SELECTION);

    PressBackdrop();
    f.Tap({-50.f, -50.f});  // nothing at all
    EXPECT_EQ(pulses.size(), 1u) << "an image is not a control";

    // The tag is set on the same button that pulsed above, so the tag alone accounts for the
    // silence.
    button->SetTag("DontTriggerHaptic");
    PressButton();
    EXPECT_EQ(pulses.size(), 1u);
}

TEST_F(HapticsTest, TheStoredSwitchSilencesPressesAndRequests) {
    // The switch is turned off through the save data and, further down, on through the façade;
    // both must act on the same stored value.
    PellCore::Pellam::SetBool("haptic_enabled", false);
    EXPECT_FALSE(Keystone::Instance().Haptics()->GetEnabled());
    PressButton();
    PellCore::Pellam::TriggerHaptics(HapticsManager::HEAVY);
    EXPECT_TRUE(pulses.empty());

    Keystone::Instance().Haptics()->SetEnabled(true);
    // The fallback passed here is false, so true can only come from a stored entry.
    EXPECT_TRUE(PellCore::Pellam::GetBool("haptic_enabled", false)) << "written to the save data";
    PellCore::Pellam::TriggerHaptics(HapticsManager::HEAVY);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].type, HapticsManager::HEAVY);
    EXPECT_TRUE(Keystone::Instance().Haptics()->GetSupported());
}

TEST_F(HapticsTest, ABurstGivesItsCountOfMediumPulsesWithinCountTimesTheInterval) {
    Keystone::Instance().Haptics()->TriggerBurst();  // 15 pulses, up to 0.1 s apart
    ASSERT_EQ(pulses.size(), 1u) << "the first pulse comes at once";
    f.Simulate(1.6);
    ASSERT_EQ(pulses.size(), 15u);
    // A burst takes no type from the caller; each of its pulses is MEDIUM. Between 15 pulses lie
    // 14 waits, hence the 14 in the bound below.
    for (const Pulse& p : pulses) EXPECT_EQ(p.type, HapticsManager::MEDIUM);
    // Each wait is under 0.1 s, rounded up to the next frame.
    EXPECT_LE(pulses.back().gameTime - pulses.front().gameTime, 14 * (0.1 + engine::testing::WorldFixture::FRAME));

    manager->TriggerBurst(0, 0.1f);
    manager->TriggerBurst(-3, 0.1f);
    f.Step(10);
    EXPECT_EQ(pulses.size(), 15u) << "a count of 0 or less triggers nothing";
}

TEST_F(HapticsTest, SwitchingOffSilencesARunningBurstAtOnce) {
    manager->TriggerBurst(100, 0.05f);
    f.Step(5);
    // More than one pulse shows that the burst is past its immediate first pulse and running on
    // its timer. With 100 asked for, many are still to come when the switch goes off.
    const std::size_t before = pulses.size();
    ASSERT_GT(before, 1u);
    manager->SetEnabled(false);
    f.Simulate(1.0);
    EXPECT_EQ(pulses.size(), before);
}

TEST(HapticsManagerTest, NothingBeforeInitialiseOrOnAnUnsupportedDevice) {
    engine::testing::WorldFixture f;
    Keystone::ResetForTests();
    auto saveData = std::make_shared<PellCore::SaveDataManager>();
    saveData->Initialise(nullptr);
    Keystone::Instance().InitialiseCoreKeystone(saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<Pulse> pulses;
    auto* manager = f.world.CreateObject("Haptics")->AddComponent<HapticsManager>();
    // No device has been handed over yet, so the request must be dropped quietly and Supported()
    // must answer false.
    manager->Trigger(HapticsManager::LIGHT);
    EXPECT_FALSE(manager->Supported());
    // Now there is a device, but it reports no support; the manager has to ask it before passing a
    // pulse on, or the recorder would fill.
    manager->Initialise(std::make_unique<RecordingHaptics>(pulses, false));
    manager->Trigger(HapticsManager::LIGHT);
    EXPECT_TRUE(pulses.empty());

    // The façade keeps its first haptics part and reads as off once the manager is gone.
    Keystone::Instance().InitialiseHapticsKeystone(manager);
    Keystone::HapticsAccess* access = Keystone::Instance().Haptics();
    Keystone::Instance().InitialiseHapticsKeystone(nullptr);
    EXPECT_EQ(Keystone::Instance().Haptics(), access);
    f.world.Destroy(&manager->GetObject());
    // Destruction is completed by the frame step, so the façade is queried only after it.
    f.Step();
    EXPECT_FALSE(access->GetEnabled());
    // Passes simply by returning: the access object must notice that its manager is gone instead
    // of calling into it.
    access->Trigger(HapticsManager::LIGHT);
    Keystone::ResetForTests();
}

TEST(HapticsManagerTest, TriggerHapticsBeforeStartUpLogsOneError) {
    Keystone::ResetForTests();
    // Captures the log so that the error from a façade without parts can be counted; the call
    // itself must return normally.
    engine::LogCapture log;
    PellCore::Pellam::TriggerHaptics(HapticsManager::SUCCESS);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "Pellam.TriggerHaptics"));
}

}  // namespace
}  // namespace PellHaptics::Haptics
