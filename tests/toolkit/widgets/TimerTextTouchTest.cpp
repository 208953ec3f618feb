// The timer's formats, countdowns and time actions, the typewriter's steps, tags and talking
// sound, the touch area's event and the sound toggle.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/toolkit/progression/EventRecorder.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/widgets/SoundToggleWidget.h"
#include "toolkit/widgets/TextWriter.h"
#include "toolkit/widgets/TimerWidget.h"
#include "toolkit/widgets/TouchArea.h"

namespace {

using namespace PellGameplay;
using Format = TimerWidget::Format;

// ---------------------------------------------------------------------------------------------
// Timer
// ---------------------------------------------------------------------------------------------

TEST(TimerFormat, MinutesAndSecondsOrWholeSeconds) {
    struct Case {
        double seconds;
        Format format;
        const char* text;
    };
    // Fractions are cut off, not rounded: 59.999 reads 00:59, and 125.3 is 125 whole seconds, so 2
    // minutes and 5 seconds. Minutes don't wrap at an hour, so 6000 reads 100:00.
    const Case cases[] = {
        {125.3, Format::MINUTES_SECONDS, "02:05"}, {7.0, Format::MINUTES_SECONDS, "00:07"},
        {6000.0, Format::MINUTES_SECONDS, "100:00"}, {59.999, Format::MINUTES_SECONDS, "00:59"},
        {2.5, Format::SECONDS, "2"}, {2.5, Format::SECONDS_PLUS_1, "3"}, {0.0, Format::SECONDS_PLUS_1, "1"},
        {61.0, static_cast<Format>(7), "01:01"},  // an unknown format shows minutes and seconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerWidget::FormatTime(c.seconds, c.format), c.text) << c.seconds << " " << static_cast<int>(c.format);
}

struct TimerTest : widgets_test::WidgetFixture {
    // A quarter is exact in binary floating point, so sums of these frames carry no rounding error
    // and the tests can name the very frame in which a whole second is reached.
    static constexpr float QUARTER = 0.25f;
    engine::ui::Text* display = AddText("Time");
    // The initialisers call helpers of the base fixture, which work here because the base, and the
    // world in it, is constructed before these members.
    RankedPlayer* target = AddObject("Target")->AddComponent<RankedPlayer>();

    // The fields are filled in while the object is still inactive, so the timer finds its label,
    // format and actions in place when AddWidget activates it.
    TimerWidget* AddTimer(Format format, std::vector<std::pair<int, int>> actions = {}) {
        return AddWidget<TimerWidget>("Timer", [&](TimerWidget& w) {
            w.m_display = engine::MakeRef(display);
            w.m_displayFormat = format;
            // Each action adds its points to the target, so the total tells which ones fired.
            for (auto [time, points] : actions) {
                TimerWidget::TimeAction action;
                action.time = time;
                engine::ActionArgument argument;
                argument.kind = engine::ActionArgument::Kind::INT;
                argument.intValue = points;
                // The action names its component and method as strings, so a renamed
                // RankedPlayer::AddPoints would still compile here and show up only as missing
                // points.
                action.action.Add({target->GetObject().GetRef(), "RankedPlayer", "AddPoints", argument});
                w.m_timeActions.push_back(std::move(action));
            }
        });
    }
    std::vector<std::string> RecordQuarters(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            f.Step(1, QUARTER);
            shown.push_back(display->GetText());
        }
        return shown;
    }
    // The ranking is static and outlives the fixture, so it is emptied here to keep one test's
    // players out of the next. This runs before the base fixture takes the world down.
    ~TimerTest() override { Ranking::Clear(); }
};

TEST_F(TimerTest, ACountdownShowsFlooredSecondsAndStopsAtZeroWithOneCallback) {
    TimerWidget* timer = AddTimer(Format::MINUTES_SECONDS);
    int calls = 0;
    std::size_t calledAtFrame = 0;
    std::vector<std::string> shown;
    timer->StartCountDown(3.f, [&] {
        ++calls;
        // The callback runs inside Step, before that frame's text is pushed, so the size is one
        // short of the frame's number counted from 1.
        calledAtFrame = shown.size() + 1;
    });
    // Twelve quarters use up the 3 s. The two further frames show that the text stays at 00:00 and
    // that the callback doesn't come again.
    for (int i = 0; i < 14; ++i) {
        f.Step(1, QUARTER);
        shown.push_back(display->GetText());
    }
    // The first frame already shows 2.75 s, hence 00:02 and never 00:03. Frame 4 is at 2.0 and
    // still reads 00:02, frame 5 is at 1.75 and reads 00:01.
    const std::vector<std::string> expected = {"00:02", "00:02", "00:02", "00:02", "00:01", "00:01", "00:01",
                                               "00:01", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAtFrame, 12u) << "in the frame in which the time reaches 0";
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->GetTime(), 0.f);
}

TEST_F(TimerTest, SecondsPlusOneReadsLikeACountdown) {
    TimerWidget* timer = AddTimer(Format::SECONDS_PLUS_1);
    timer->StartCountDown(3.f);
    const std::vector<std::string> shown = RecordQuarters(12);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "3", "3", "3", "2", "2", "2", "2", "1", "1", "1", "1"}))
        << "2.75 s to 2.0 s show 3, and the final frame at 0 shows 1";
}

TEST_F(TimerTest, ACallbackMayStartTheNextCountdown) {
    TimerWidget* timer = AddTimer(Format::SECONDS);
    int rounds = 0;
    // A lambda can't name itself, so it goes through a std::function that it captures by
    // reference. The first call makes rounds 1 and starts 2 s more, the second makes it 2 and
    // starts nothing.
    std::function<void()> again = [&] {
        if (++rounds < 2) timer->StartCountDown(2.f, again);
    };
    timer->StartCountDown(1.f, again);
    // The fourth quarter ends the 1 s countdown, and the callback restarts the timer within that
    // frame. The timer must not mark itself as stopped after the callback returns, or the new
    // countdown would be lost.
    std::vector<std::string> shown = RecordQuarters(4);
    EXPECT_EQ(shown.back(), "2") << "the new countdown's time is shown in the same frame";
    EXPECT_TRUE(timer->IsRunning());
    RecordQuarters(8);
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, CountingUpFiresOneActionPerSecondLargestTimeFirst) {
    // The points tell the order apart: 2 and then 12 means that the action for 2 came first.
    // Counting up, it fires at second 0 and doesn't wait for second 2.
    TimerWidget* timer = AddTimer(Format::SECONDS, {{1, 10}, {2, 2}});
    timer->StartTimer();
    f.Step(1, QUARTER);  // second 0: the action for 2
    EXPECT_EQ(target->Points(), 2);
    EXPECT_EQ(TimerWidget::ActionTime(), 0);
    // At 0.5 and 0.75 s the whole second is still 0, which has had its one action, so the
    // remaining one has to wait.
    f.Step(2, QUARTER);
    EXPECT_EQ(target->Points(), 2);
    f.Step(1, QUARTER);  // second 1: the action for 1
    EXPECT_EQ(target->Points(), 12);
    // ActionTime gives the timer's whole second at the firing, not the action's own time: it was 0
    // when the action for 2 fired.
    EXPECT_EQ(TimerWidget::ActionTime(), 1);
    f.Step(8, QUARTER);
    EXPECT_EQ(display->GetText(), "3");
    EXPECT_EQ(target->Points(), 12) << "actions are used up";

    timer->StartTimer();  // and not restored
    // These frames run through seconds 0 and 1 again, the ones that fired before, and add no
    // points.
    f.Step(8, QUARTER);
    EXPECT_EQ(target->Points(), 12);
}

TEST_F(TimerTest, ACountdownFiresEachActionAtItsSecond) {
    // The list is in ascending order while the countdown reaches 5 before 3. With 100 and 1 as
    // points, a total of 100 can only mean that the later entry fired alone.
    TimerWidget* timer = AddTimer(Format::SECONDS, {{3, 1}, {5, 100}});
    timer->StartCountDown(10.f);
    f.Step(16, QUARTER);  // 6.0 s left
    EXPECT_EQ(target->Points(), 0);
    f.Step(1, QUARTER);  // 5.75: the first frame showing second 5
    EXPECT_EQ(target->Points(), 100);
    EXPECT_EQ(TimerWidget::ActionTime(), 5);
    f.Step(7, QUARTER);  // 4.0
    EXPECT_EQ(target->Points(), 100);
    f.Step(1, QUARTER);  // 3.75
    EXPECT_EQ(target->Points(), 101);
    EXPECT_EQ(TimerWidget::ActionTime(), 3);
}

TEST_F(TimerTest, PauseResumeResetAndAddTime) {
    TimerWidget* timer = AddTimer(Format::SECONDS);
    timer->StartTimer();
    f.Step(6, QUARTER);
    EXPECT_FLOAT_EQ(timer->GetTime(), 1.5f);
    timer->PauseTimer();
    f.Step(4, QUARTER);
    EXPECT_FLOAT_EQ(timer->GetTime(), 1.5f);
    EXPECT_FALSE(timer->IsRunning());
    timer->Reset();
    EXPECT_EQ(timer->GetTime(), 0.f);
    EXPECT_FALSE(timer->IsRunning()) << "Reset keeps the running state";
    // The time is 0 after the reset, so the two calls make it 10 and then 6, and one running frame
    // adds 0.25.
    timer->ResumeTimer();
    timer->AddTime(10.f);
    timer->AddTime(-4.f);
    f.Step(1, QUARTER);
    EXPECT_FLOAT_EQ(timer->GetTime(), 6.25f);

    // This replaces the count up that is still running. Four frames take 8 s down to 7, and Reset
    // brings back 8 without stopping the timer, as the 7 at the end of the test shows.
    timer->StartCountDown(8.f);
    f.Step(4, QUARTER);
    timer->Reset();
    EXPECT_EQ(timer->GetTime(), 8.f) << "a countdown goes back to its length";

    timer->SetDisplay(nullptr);  // no label: the timer still runs
    f.Step(4, QUARTER);
    EXPECT_FLOAT_EQ(timer->GetTime(), 7.f);
}

// ---------------------------------------------------------------------------------------------
// Typewriter
// ---------------------------------------------------------------------------------------------

struct TextWriterTest : widgets_test::WidgetFixture {
    engine::ui::Text* label = nullptr;
    TextWriter* writer = nullptr;
    int finished = 0;

    TextWriterTest() {
        // Type compares against soundList->Talk, and soundList is null until StartAudio has loaded
        // it.
        StartAudio();
        writer = AddWidget<TextWriter>("Writer", [&](TextWriter& w) {
            label = w.GetObject().AddComponent<engine::ui::Text>();  // found on the same object
        });
    }
    // The label after the step SetText types at once and after each further frame, and whether
    // the talking sound played in that step.
    std::vector<std::pair<std::string, bool>> Type(const std::string& message, int frames) {
        // The result has frames + 1 entries, since SetText types its first step before any frame
        // has run.
        writer->SetText(message, [this] { ++finished; });
        std::vector<std::pair<std::string, bool>> steps;
        // EffectPlayed also stops the source, so a sound still playing from one step isn't counted
        // again for the next.
        steps.emplace_back(label->GetText(), EffectPlayed(soundList->Talk));
        for (int i = 0; i < frames; ++i) {
            Step();
            steps.emplace_back(label->GetText(), EffectPlayed(soundList->Talk));
        }
        return steps;
    }
    using Steps = std::vector<std::pair<std::string, bool>>;
};

TEST_F(TextWriterTest, AOneLetterTagPairAppearsInOneStepAndEverySecondStepTalks) {
    // The tag pair and its word count as a single step, so the three steps are silent, talking,
    // silent. The extra frame after them adds neither text nor sound.
    EXPECT_EQ(Type("a<b>word</b>c", 3), (Steps{{"a", false}, {"a<b>word</b>", true}, {"a<b>word</b>c", false},
                                              {"a<b>word</b>c", false}}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(writer->IsTyping());
    // The alternation carries over: this message starts with a talking step.
    EXPECT_EQ(Type("xy", 2), (Steps{{"x", true}, {"xy", false}, {"xy", false}}));
    EXPECT_EQ(finished, 2);
}

TEST_F(TextWriterTest, OtherTagsAreTypedLikeText) {
    struct Case {
        const char* message;
        bool richText;
    };
    // Each case misses one condition for the single step: a tag name longer than one letter, rich
    // text switched off, no closing tag, and a closing tag of another letter.
    for (const Case& c : {Case{"<color=#ff0000>x</color>", true}, Case{"<b>w</b>", false}, Case{"<b>open", true},
                          Case{"<i>x</b>", true}}) {
        SCOPED_TRACE(c.message);
        label->m_richText = c.richText;
        const std::string message = c.message;
        Steps steps = Type(message, static_cast<int>(message.size()));
        for (std::size_t i = 0; i < message.size(); ++i) EXPECT_EQ(steps[i].first, message.substr(0, i + 1)) << i;
    }
    label->m_richText = true;
}

TEST_F(TextWriterTest, AnEmptyMessageFinishesAtOnceWithoutSound) {
    label->SetText("old");
    // The old text is gone even though nothing is typed, and the callback has run without a letter
    // to wait for.
    EXPECT_EQ(Type("", 2), (Steps{{"", false}, {"", false}, {"", false}}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Type("", 0).front().second, false) << "and leaves the alternation as it was";
    EXPECT_EQ(Type("ab", 1), (Steps{{"a", false}, {"ab", true}}));
}

TEST_F(TextWriterTest, FinishClearAndANewMessageCutTheTypingShort) {
    Type("Hello there", 2);
    writer->FinishMessage();
    EXPECT_EQ(label->GetText(), "Hello there");
    // Only "Hel" had been typed, so 8 letters were left at one a frame. Twenty frames are more
    // than enough for typing that was still alive to show itself.
    Step(20);
    EXPECT_EQ(label->GetText(), "Hello there");
    EXPECT_EQ(finished, 0) << "the stopped typing's callback is not called";

    Type("abcdef", 1);
    writer->ClearMessage();
    EXPECT_EQ(label->GetText(), "");
    Step();
    // ClearMessage empties the label but keeps the position in the message: "ab" was out, so the
    // next letter is the third.
    EXPECT_EQ(label->GetText(), "c") << "typing goes on into the emptied label";

    Type("12", 0);
    Step(3);
    EXPECT_EQ(label->GetText(), "12");
    // The first message was cut off by FinishMessage and the second by the SetText that followed
    // it, so neither reported back.
    EXPECT_EQ(finished, 1) << "only the last message finished";
}

TEST_F(TextWriterTest, ACharacterOutsideTheBasicPlaneTakesTwoSteps) {
    Steps steps = Type("\xF0\x9F\x98\x80!", 2);  // U+1F600 then "!"
    // The character has four bytes in UTF-8 but takes two steps, like its surrogate pair in
    // UTF-16. After the first half the label stays empty instead of showing a broken character.
    EXPECT_EQ(steps[0].first, "");
    EXPECT_EQ(steps[1].first, "\xF0\x9F\x98\x80");
    EXPECT_EQ(steps[2].first, "\xF0\x9F\x98\x80!");
}

TEST_F(TextWriterTest, EachMalformedByteIsTypedAsOneReplacementCharacter) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    // A lead byte without its continuation doesn't swallow the valid letter after it, and a cut
    // sequence gives one sign per byte, not one for the whole. The literals are split before "A"
    // and "b" because a hex escape would take those letters as further digits.
    struct Case {
        std::string message;
        std::vector<std::string> typed;  // the label after each step
    } cases[] = {
        {"\xC3" "A", {R, R + "A"}},
        {"\xE2\x82" "b", {R, R + R, R + R + "b"}},
        {"\xC0\xAF", {R, R + R}},
        {"a\xF0\x9F\x98", {"a", "a" + R, "a" + R + R, "a" + R + R + R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Steps steps = Type(c.message, static_cast<int>(c.typed.size()));
        for (std::size_t i = 0; i < c.typed.size(); ++i) EXPECT_EQ(steps[i].first, c.typed[i]) << i;
        writer->FinishMessage();
        EXPECT_EQ(label->GetText(), c.typed.back()) << "finishing early shows what typing would";
    }
}

TEST_F(TextWriterTest, ACallbackMayStartTheNextMessage) {
    // An empty message finishes inside SetText, so the inner call runs while the outer one is
    // still active. The outer call must not reset the typing state afterwards.
    writer->SetText("", [this] { writer->SetText("next"); });
    EXPECT_TRUE(writer->IsTyping());
    Step(5);
    EXPECT_EQ(label->GetText(), "next");
    EXPECT_FALSE(writer->IsTyping());
}

// ---------------------------------------------------------------------------------------------
// Touch area and sound toggle
// ---------------------------------------------------------------------------------------------

struct TouchAreaTest : widgets_test::WidgetFixture {};

TEST_F(TouchAreaTest, PressesAndReleasesBecomeOneEvent) {
    engine::Screen::SetSize(540, 960);
    engine::SceneObject* canvas = AddObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* area = AddObject("Area", canvas);
    area->AddComponent<engine::ui::RectTransform>()->SetFixed({0.f, 0.f}, {200.f, 200.f}, {100.f, 100.f});
    area->AddComponent<engine::ui::Image>();
    area->AddComponent<TouchArea>();
    // Input is static, so the recorder has to subscribe before the first press to see it.
    progression_test::EventRecorder<TouchArea::PressType> input(TouchArea::Input);

    f.PointerDown({50.f, 50.f});
    Step();
    ASSERT_EQ(input.Count(), 1u);
    EXPECT_EQ(std::get<0>(input.Calls()[0]), TouchArea::PressType::DOWN);
    f.PointerUp({400.f, 800.f});  // released elsewhere: still the release of this press
    Step();
    ASSERT_EQ(input.Count(), 2u);
    EXPECT_EQ(std::get<0>(input.Calls()[1]), TouchArea::PressType::UP);
    f.Tap({400.f, 800.f});
    EXPECT_EQ(input.Count(), 2u) << "presses outside the area";

    // The event can also be raised directly, and the listener gets it within the call, with no
    // frame in between.
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);
    EXPECT_EQ(input.Count(), 3u);
    TouchArea::Input.Clear();
    TouchArea::SendInputEvent(TouchArea::PressType::UP);  // nobody listens: nothing happens
}

struct SoundToggleTest : widgets_test::WidgetFixture {
    engine::SceneObject* on = AddObject("On");
    engine::SceneObject* off = AddObject("Off");
    SoundToggleWidget* toggle = nullptr;
    SoundToggleTest() {
        StartAudio();
        // Both objects are assigned before the widget is activated, so its first frame can already
        // switch them.
        toggle = AddWidget<SoundToggleWidget>("Toggle", [&](SoundToggleWidget& w) {
            w.m_on = on->GetRef();
            w.m_off = off->GetRef();
        });
    }
    // Reads the save data instead of asking audioManager, so these checks cover what is kept and
    // not just the current state.
    bool Stored(const char* key) { return saveData.manager->GetBool(key, {}, false); }
};

TEST_F(SoundToggleTest, EffectsFollowTheMusicSwitch) {
    // With effects off and music on, the widget still shows "on", so music alone decides the
    // display. The first press then leaves effects off. Had each switch been flipped by itself,
    // effects would have come on here.
    audioManager.SetSFXEnabled(false);
    Step();
    EXPECT_TRUE(on->IsActiveSelf());
    EXPECT_FALSE(off->IsActiveSelf());

    toggle->OnMusicTooglePressed();
    EXPECT_FALSE(audioManager.MusicEnabled());
    EXPECT_FALSE(audioManager.SFXEnabled());
    EXPECT_FALSE(Stored("MUSIC_ENABLED"));
    EXPECT_FALSE(on->IsActiveSelf());
    EXPECT_TRUE(off->IsActiveSelf());

    toggle->OnMusicTooglePressed();
    EXPECT_TRUE(audioManager.MusicEnabled());
    EXPECT_TRUE(audioManager.SFXEnabled());
    EXPECT_TRUE(Stored("MUSIC_ENABLED"));
    EXPECT_TRUE(Stored("SFX_ENABLED"));
    EXPECT_TRUE(on->IsActiveSelf());
    EXPECT_FALSE(off->IsActiveSelf());
}

TEST_F(SoundToggleTest, TheFirstFrameShowsTheStoredSwitch) {
    audioManager.SetMusicEnabled(false);
    EXPECT_TRUE(on->IsActiveSelf()) << "nothing is shown before the first frame";
    Step();
    EXPECT_FALSE(on->IsActiveSelf());
    EXPECT_TRUE(off->IsActiveSelf());
}

}  // namespace
