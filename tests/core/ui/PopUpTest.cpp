/*
 * Shows pop-ups, the loading spinner and the safe-area canvas in a small simulated world and
 * checks their counts, callbacks and layout. The pop-up tests share a fixture that builds a canvas
 * and an interface object, wires them into the façade with a fake network, and records each
 * open-count event and each close callback. A test then shows a pop-up, presses its close button
 * or sends the back event, and steps the world so that animations, timed checks and destruction
 * can take effect. The façade, the events and the screen are process-wide state, so tests put them
 * back when they finish. The spinner and canvas tests build their own worlds from inline JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioAccess.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "core/facade/Keystone.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/CoreUIInterface.h"
#include "core/ui/NetworkSettings.h"
#include "core/ui/PopUpAccess.h"
#include "core/ui/PopUps.h"
#include "core/ui/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/startup/StartupTestSupport.h"

namespace PellCore::UI {
namespace {

using engine::testing::WorldFixture;
using Events::CoreEvents;
using Events::UIEvents;

// Holds a reference to the caller's flag instead of a copy, so a test that flips the flag changes
// the very next answer without replacing the network object.
class FakeNetwork : public Network::NetworkSettings {
public:
    explicit FakeNetwork(bool& offline) : m_offline(offline) {}
    bool IsAirplaneMode() override { return m_offline; }

private:
    bool& m_offline;
};

// Gives each test an empty canvas, the authored pop-up templates and a façade of its own. The
// network starts online, and no audio part is set, so a test that listens for sounds adds one
// itself.
class PopUpTest : public ::testing::Test {
protected:
    // The order matters: types are registered before any component is created or template loaded,
    // and the class-wide events are cleared before the listener is added, since clearing
    // afterwards would remove it.
    PopUpTest() {
        testing::RegisterStartupTestTypes();
        testing::ResetClassWideState();
        canvas = f.world.CreateObject("PopUpCanvas");
        canvas->AddComponent<engine::ui::Canvas>();
        iface = f.world.CreateObject("Bootstrap")->AddComponent<Interface::CoreUIInterface>();
        iface->m_popUpInfo = Load("Prefabs/PopUps/PopUpInfo");
        iface->m_popUpForceConnection = Load("Prefabs/PopUps/PopUpForceConnection");
        iface->m_canvas = engine::MakeRef(canvas->GetComponent<engine::ui::Canvas>());

        auto saveData = std::make_shared<SaveDataManager>();
        saveData->Initialise(nullptr);
        auto coreUI = std::make_shared<CoreUI>();
        // The pop-up code goes on reading this interface after set-up, so a test that changes a
        // field such as m_canvas alters what the next ShowPopup finds.
        coreUI->Initialise(iface);
        network = std::make_shared<Network::NetworkSettingsManager>();
        // Passing offline by reference works here because the constructor body runs after the
        // member initialisers, so the flag already holds false.
        network->Initialise(iface, std::make_unique<FakeNetwork>(offline));
        Keystone::Instance().InitialiseCoreKeystone(saveData, nullptr, nullptr, nullptr, coreUI, network);
        // Records the number each event carries, which is the open count after the change: one
        // pop-up shown and then destroyed gives 1, 0.
        UIEvents::PopUpShown += Delegate<int>::WithKey(this, "shown", [this](int n) { shownEvents.push_back(n); });
    }
    // The listener captures this, so it has to leave the static event before the fixture's members
    // are destroyed. A destructor body runs before that happens.
    ~PopUpTest() override { testing::ResetClassWideState(); }

    // A failed load is reported with EXPECT and gives null, because ASSERT can only be used in
    // functions returning void.
    std::shared_ptr<const engine::Template> Load(const char* path) {
        auto loaded = f.assets.LoadTemplate(path);
        EXPECT_TRUE(loaded.Ok()) << loaded.ErrorText();
        return loaded.Ok() ? loaded.Value() : nullptr;
    }
    // An information pop-up whose root carries the given extra components.
    std::shared_ptr<const engine::Template> InfoTemplate(const std::string& extraComponents) {
        // The extra components are pasted in front of the RectTransform entry, so each one passed
        // in needs its own trailing comma to keep the array valid JSON.
        std::string text = R"({ "objects": [ { "name": "PlainPopUp", "components": [ )" + extraComponents +
                           R"( { "type": "RectTransform" }, { "type": "PopUpInfo" } ] } ] })";
        auto built = f.assets.BuildObjectsFromText(text, "test pop-up");
        EXPECT_TRUE(built.Ok()) << built.ErrorText();
        return std::make_shared<engine::Template>(built.Value().front());
    }
    // The pop-up drawn on top: the canvas's last child.
    template <class T = PopUpInfo>
    T* TopPopUp() const {
        // Gives null both for an empty canvas and for a last child without a T, so tests check the
        // result before relying on it.
        auto& children = canvas->GetChildren();
        return children.empty() ? nullptr : children.back()->GetComponent<T>();
    }
    static std::string BodyText(PopUpInfo* popup) { return popup->m_bodyText->GetText(); }

    // Declared first and so destroyed last: the raw canvas and iface pointers below refer to
    // objects that live in this world.
    WorldFixture f;
    engine::SceneObject* canvas = nullptr;
    Interface::CoreUIInterface* iface = nullptr;
    std::shared_ptr<Network::NetworkSettingsManager> network;
    bool offline = false;
    std::vector<int> shownEvents;
    int closed = 0;
    std::function<void()> onClosed = [this] { ++closed; };
};

TEST_F(PopUpTest, TheInformationPopUpKeepsItsBodyTextUnlessGivenAnotherOne) {
    Pellam::ShowPopUpInfo(onClosed);
    ASSERT_NE(TopPopUp(), nullptr);
    // Copied now, because after the next show TopPopUp returns the newer pop-up.
    const std::string authored = BodyText(TopPopUp());
    EXPECT_EQ(authored, "Something went wrong. Please try again later.");
    Pellam::ShowPopUpInfo(onClosed, "");
    EXPECT_EQ(BodyText(TopPopUp()), authored);
    Pellam::ShowPopUpInfo(onClosed, "You have no lives left");
    ASSERT_EQ(canvas->GetChildren().size(), 3u);
    EXPECT_EQ(BodyText(TopPopUp()), "You have no lives left") << "the newest is on top";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 3);
}

TEST_F(PopUpTest, ShowingAndDestroyingRaisesTheOpenCount) {
    Pellam::ShowPopUpInfo(onClosed);
    EXPECT_TRUE(PopUpBase::IsTherePopupActive());
    // Destroys the object directly instead of pressing its button, which lowers the count but
    // skips the close callback.
    f.world.Destroy(&TopPopUp()->GetObject());
    f.Step();
    EXPECT_EQ(shownEvents, (std::vector<int>{1, 0}));
    EXPECT_FALSE(PopUpBase::IsTherePopupActive());
    EXPECT_EQ(closed, 0) << "the callback runs only when the pop-up closes";
}

TEST_F(PopUpTest, ClosingWithOutroPlaysTheNegativeSoundAtOnceAndFinishesWhenTheAnimationEnds) {
    // The authored mixer and sound list behind the façade's audio part.
    auto* audioInterface = iface->GetObject().AddComponent<PellAudio::AudioInterface>();
    auto mixer = f.assets.Load<engine::AudioMixer>("Audio/Mixer");
    auto sounds = f.assets.Load<PellAudio::AudioSoundList>("Audio/SoundList");
    ASSERT_TRUE(mixer.Ok() && sounds.Ok());
    audioInterface->m_audioMixer = mixer.Value();
    audioInterface->m_allSnapshot = mixer.Value()->FindSnapshot("All");
    audioInterface->m_audioSoundList = sounds.Value();
    PellAudio::AudioManager audio;
    audio.Initialise(audioInterface);
    Keystone::Instance().InitialiseAudioKeystone(&audio);
    engine::AudioSource* sfx = audio.GetAudioSourceForChannel(PellAudio::AudioManager::CHANNEL_SFX);
    ASSERT_NE(sfx, nullptr);

    Pellam::ShowPopUpInfo(onClosed);
    PopUpInfo* popup = TopPopUp();
    // The reference turns false once the object is destroyed, so the test can ask whether the
    // pop-up is gone without touching the raw popup pointer.
    engine::Ref<engine::SceneObject> object = popup->GetObject().GetRef();
    f.Step();
    popup->OnClosedPopUpPressed();
    // Checked before any step, so the sound must have started inside the press itself.
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_EQ(sfx->m_clip, sounds.Value()->ButtonNegative.audioClip);
    f.Step(6);  // 0.1 s of the 0.25 s transition
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(object);
    EXPECT_LT(object->GetTransform().GetLocalScale().x, 1.f) << "the transition is playing";
    // About 0.15 s of the transition is left; half a second covers that and the destruction after
    // it.
    f.Simulate(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(object);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, ClosingWithoutOutroFinishesWithinTheCall) {
    struct Case {
        const char* what;
        std::string components;
    };
    const Case cases[] = {
        {"no animator", ""},
        {"an animator without Outro",
         R"({ "type": "AnimationController", "m_controller": "Animations/PopUps/PopUpController" },
            { "type": "UIAnimator", "m_animStates": [ { "animationName": "Shown" } ] },)"},
    };
    for (const Case& c : cases) {
        // The counter belongs to the fixture and would otherwise carry the first case's close into
        // the second.
        closed = 0;
        PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(InfoTemplate(c.components), onClosed);
        ASSERT_NE(popup, nullptr) << c.what;
        engine::Ref<engine::SceneObject> object = popup->GetObject().GetRef();
        f.Step();
        popup->OnClosedPopUpPressed();
        EXPECT_EQ(closed, 1) << c.what;
        // No step has run since the first press, so the object still exists and the pointer can be
        // used for a second one.
        popup->OnClosedPopUpPressed();
        EXPECT_EQ(closed, 1) << c.what << ": a closing pop-up does not close again";
        f.Step();
        EXPECT_FALSE(object) << c.what;
    }
}

TEST_F(PopUpTest, TheBackEventClosesOnlyASingleOpenPopUpThatAllowsIt) {
    // These pop-ups have no animator, so a close finishes within the event call and closed can be
    // checked straight after it.
    PopUpInfo* first = PopUpBase::ShowPopup<PopUpInfo>(InfoTemplate(""), onClosed);
    PopUpInfo* second = PopUpBase::ShowPopup<PopUpInfo>(InfoTemplate(""), onClosed);
    CoreEvents::SendSystemBackPressedEvent();
    EXPECT_EQ(closed, 0) << "two are open";
    // Removing the second one directly leaves closed at 0, so the 1 expected below can only come
    // from the first pop-up.
    f.world.Destroy(&second->GetObject());
    f.Step();
    CoreEvents::SendSystemBackPressedEvent();
    EXPECT_EQ(closed, 1);
    f.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    (void)first;

    // Set before the pop-up is shown, so that its own connection check cannot close it and only
    // the back event is being tested.
    offline = true;
    auto* force = PopUpBase::ShowPopup<PopUpForceConnection>(iface->m_popUpForceConnection, onClosed);
    ASSERT_NE(force, nullptr);
    CoreEvents::SendSystemBackPressedEvent();
    f.Step();
    EXPECT_EQ(closed, 1) << "the force-connection pop-up ignores the back event";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
}

TEST_F(PopUpTest, TheForceConnectionPopUpClosesAtTheFirstCheckThatFindsTheDeviceOnline) {
    // The device is online from the start, so only the wait for the first check keeps this pop-up
    // open: still there at 0.9 s, gone by 1.1 s.
    PopUpBase::ShowPopup<PopUpForceConnection>(iface->m_popUpForceConnection, onClosed);
    f.Simulate(0.9);
    EXPECT_EQ(closed, 0) << "the first check comes a second after it is shown";
    f.Simulate(0.2);
    EXPECT_EQ(closed, 1);

    offline = true;
    PopUpBase::ShowPopup<PopUpForceConnection>(iface->m_popUpForceConnection, onClosed);
    // Long enough for several checks, each finding the device offline.
    f.Simulate(3.0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Pellam::IsInAirplaneMode());
    offline = false;
    // Slightly more than one interval, so a check falls inside it wherever the last one happened.
    f.Simulate(1.05);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, CheckCanPlayAlwaysSaysYesAndNeverCallsBack) {
    for (bool isOffline : {false, true}) {
        offline = isOffline;
        EXPECT_TRUE(Pellam::CheckCanPlay(onClosed));
        EXPECT_EQ(Pellam::IsInAirplaneMode(), isOffline);
    }
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0) << "nothing is shown";
}

TEST_F(PopUpTest, ACopyWithoutCanvasOrWithoutThePopUpIsNotCounted) {
    // Captures from the start, so the single error expected at the end is the total for all three
    // failed calls.
    engine::LogCapture log;
    auto noPopUp = std::make_shared<engine::Template>(
        f.assets.BuildObjectsFromText(R"({ "objects": [ { "name": "NotAPopUp" } ] })", "t").Value().front());
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>(noPopUp, onClosed), nullptr);
    ASSERT_EQ(canvas->GetChildren().size(), 1u) << "the copy stays on the canvas";
    f.world.Destroy(canvas->GetChildren().front().get());

    // The template is still instantiated without a canvas, so the stray copy has to be found by
    // name and destroyed.
    iface->m_canvas.Reset();
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>(iface->m_popUpInfo, onClosed), nullptr);
    EXPECT_NE(f.world.Find("PopUpInfo"), nullptr) << "the copy stays where it was made";
    f.world.Destroy(f.world.Find("PopUpInfo"));
    f.Step();
    // Destroying the uncounted copies must not lower the count either: that would leave it below
    // zero and record an event.
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(shownEvents.empty());

    EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>(std::shared_ptr<const engine::Template>(), onClosed), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
}

TEST_F(PopUpTest, WithoutAPopUpInterfaceNothingIsShown) {
    // Never initialised, so it has no interface to take a template or canvas from, although the
    // fixture's façade has both.
    CoreUI withoutDelegate;
    withoutDelegate.ShowInfoPopUp(onClosed, "text");
    EXPECT_EQ(withoutDelegate.GetCanvas(), nullptr);
    EXPECT_TRUE(canvas->GetChildren().empty());
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(closed, 0);
}

TEST(LoadingSpinnerTest, VisibleWhileRequestsArePending) {
    WorldFixture f;
    testing::RegisterStartupTestTypes();
    auto built = f.assets.BuildObjectsFromText(R"({ "objects": [ { "name": "Spinner", "components": [
        { "type": "LoadingSpinnerWidget", "m_turnOnObjects": [ "Spinner/Wheel" ] } ],
        "children": [ { "name": "Wheel" } ] } ] })", "spinner");
    ASSERT_TRUE(built.Ok()) << built.ErrorText();
    f.world.AttachAndActivate(built.Value().front(), nullptr, f.world.GetActiveSceneId());
    engine::SceneObject* spinner = built.Value().front().get();
    engine::SceneObject* wheel = spinner->GetChildren().front().get();
    auto* widget = spinner->GetComponent<LoadingSpinnerWidget>();
    EXPECT_FALSE(spinner->IsActiveSelf()) << "hidden from creation";

    widget->AddRequest();
    widget->AddRequest();
    // Two requests less one leaves one pending, which is enough to keep the spinner and its wheel
    // visible.
    widget->RemoveRequest();
    EXPECT_TRUE(spinner->IsActiveSelf() && wheel->IsActiveSelf());
    widget->RemoveRequest();
    EXPECT_FALSE(spinner->IsActiveSelf() || wheel->IsActiveSelf());
    // One removal too many stops at 0. If the count fell to -1, the next request would only bring
    // it back to 0.
    widget->RemoveRequest();
    EXPECT_EQ(widget->PendingRequests(), 0);
    widget->AddRequest();
    widget->Clear();
    EXPECT_EQ(widget->PendingRequests(), 0);
    EXPECT_FALSE(spinner->IsActiveSelf());
}

TEST(PellamCanvasTest, OffsetsFollowTheSafeAreaOnlyWhenItIsAboveTheBottom) {
    struct Case {
        // In pixels, as x, y, width and height from the bottom left. The first case starts at y
        // 100 and ends at 1900 of 2000, so 100 pixels are cut off at each end; at 2 pixels a unit
        // that gives offsets of 50 and -50.
        engine::Rect safeArea;
        engine::Vec2 offsetMin, offsetMax;
        // Non-zero starting offsets tell "left alone" apart from "reset to zero".
        bool presetOffsets;  // start from offsets of (3, 4) and (-5, -6)
    };
    // A 2000-pixel-high screen, a canvas 1000 units high (2 pixels a unit).
    const Case cases[] = {
        {{0.f, 100.f, 1000.f, 1800.f}, {0.f, 50.f}, {0.f, -50.f}, false},
        {{0.f, 0.f, 1000.f, 1900.f}, {3.f, 4.f}, {-5.f, -6.f}, true},  // unchanged, though the top is cut out
    };
    testing::RegisterStartupTestTypes();
    for (const Case& c : cases) {
        // A new world for each case, so the previous canvas cannot affect this one.
        WorldFixture f;
        engine::Screen::SetSize(1000, 2000);
        engine::Screen::SetSafeArea(c.safeArea);
        auto built = f.assets.BuildObjectsFromText(R"({ "objects": [ { "name": "Canvas", "components": [
            { "type": "Canvas" }, { "type": "CanvasScaler", "m_uiScaleMode": "CONSTANT_PIXEL_SIZE", "m_scaleFactor": 2 },
            { "type": "PellamCanvas", "m_canvas": "Canvas", "m_backgroundImage": "Canvas/Background",
              "m_useTopSafeArea": true, "m_useBottomSafeArea": true } ],
            "children": [ { "name": "Background", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ]
            } ] })", "canvas");
        ASSERT_TRUE(built.Ok()) << built.ErrorText();
        f.world.AttachAndActivate(built.Value().front(), nullptr, f.world.GetActiveSceneId());
        auto& rect = built.Value().front()->GetComponent<engine::ui::Canvas>()->GetRectTransform();
        // With the anchors stretched over the whole parent, the offsets are the distances from its
        // bottom-left and top-right corners, so they can be compared directly with the safe-area
        // insets.
        rect.SetAnchorMin({0.f, 0.f});
        rect.SetAnchorMax({1.f, 1.f});
        if (c.presetOffsets) {
            rect.SetOffsetMin({3.f, 4.f});
            rect.SetOffsetMax({-5.f, -6.f});
        }
        // The offsets are preset before this step, so the component has had its chance to
        // overwrite them when they are checked.
        f.Step();
        EXPECT_TRUE(engine::testing::Near(rect.GetOffsetMin(), c.offsetMin)) << c.safeArea.y;
        EXPECT_TRUE(engine::testing::Near(rect.GetOffsetMax(), c.offsetMax)) << c.safeArea.y;
        EXPECT_FALSE(built.Value().front()->GetChildren().front()->IsActiveSelf()) << "no background picture";
        // Size and safe area are static, so they go back to their defaults for the next case and
        // for later tests.
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::Screen::ResetSafeArea();
    }
}

}  // namespace
}  // namespace PellCore::UI
