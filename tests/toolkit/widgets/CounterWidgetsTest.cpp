// The coin, resource and experience counters: step sequences, changes mid-count, the number
// format and the experience bar.

#include <cstdint>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/NumberFormat.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/progression/SimpleBank.h"
#include "toolkit/widgets/CoinWidget.h"
#include "toolkit/widgets/ExperienceWidget.h"
#include "toolkit/widgets/ResourcesWidget.h"
#include "toolkit/widgets/detail/CounterWidgetBase.h"

namespace {

using namespace PellGameplay;
using widgets_test::Texts;

// ---------------------------------------------------------------------------------------------
// Coins and resources
// ---------------------------------------------------------------------------------------------

struct CoinWidgetTest : widgets_test::WidgetFixture {
    engine::ui::Text* label = AddText("Coins");
    // The label and the texts are assigned in the callback, so they are in place when the widget
    // first writes its text.
    CoinWidget* AddCoins(const char* prefix = "", const char* suffix = "") {
        return AddWidget<CoinWidget>("CoinWidget", [&](CoinWidget& w) {
            w.m_currentMoney = engine::MakeRef(label);
            w.m_currencyPrefix = prefix;
            w.m_currencySuffix = suffix;
        });
    }
};

TEST_F(CoinWidgetTest, CountsTowardsANewBalanceAQuarterOfTheGapAStep) {
    AddCoins();
    EXPECT_EQ(label->GetText(), "0");
    SimpleBank::Instance()->AddMoney(10);
    EXPECT_EQ(label->GetText(), "0") << "the count starts from the previous balance";
    // Each step is the gap divided by 4 and rounded towards zero, but at least 1: 10/4 gives 2,
    // then 8/4 gives 2, 6/4 gives 1, and from 7 onwards the quotient is 0 and the minimum carries
    // the count to 10. The extra frames show that it stops there.
    EXPECT_EQ(Record(*label, 10), Texts({2, 4, 5, 6, 7, 8, 9, 10, 10, 10}));

    SimpleBank::Instance()->AddMoney(90);
    EXPECT_EQ(Record(*label, 18),
              Texts({32, 49, 61, 70, 77, 82, 86, 89, 91, 93, 94, 95, 96, 97, 98, 99, 100, 100}));

    SimpleBank::Instance()->AddMoney(-100);  // counting down works the same way
    // Going down, the gaps 100, 75, 57 and 43 give steps of 25, 18, 14 and 10.
    EXPECT_EQ(Record(*label, 4), Texts({75, 57, 43, 33}));
}

TEST_F(CoinWidgetTest, FromZeroToAHundredInSeventeenSteps) {
    AddCoins();
    // Overriding the balance starts a count just as adding money does.
    SimpleBank::Instance()->OverrideMoney(100);
    EXPECT_EQ(Record(*label, 18),
              Texts({25, 43, 57, 67, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 98, 99, 100, 100}));
}

TEST_F(CoinWidgetTest, AChangeMidCountJumpsToThePreviousTargetAndCountsOnFromThere) {
    CoinWidget* coins = AddCoins();
    SimpleBank::Instance()->OverrideMoney(100);
    EXPECT_EQ(Record(*label, 2), Texts({25, 43}));
    SimpleBank::Instance()->OverrideMoney(150);
    // The count had reached 43 of 100. A new target first completes the old count, then the next
    // steps start from there: 50/4 gives 112, 38/4 gives 121 and 29/4 gives 128.
    EXPECT_EQ(label->GetText(), "100");
    EXPECT_EQ(Record(*label, 3), Texts({112, 121, 128}));

    // The same balance announced again restarts nothing.
    SimpleBank::SendMoneyValueChanged(150);
    // Had the repeated announcement been treated as a change, the label would have jumped to 150.
    EXPECT_EQ(label->GetText(), "128");
    EXPECT_EQ(Record(*label, 1), Texts({133}));
    // GetValue is the target, not the number on screen, which is still 133.
    EXPECT_EQ(coins->GetValue(), 150);
}

TEST_F(CoinWidgetTest, ShowsTheBalanceAtOnceWithGroupSeparatorsPrefixAndSuffix) {
    // The balance is set before the widget exists, so there is no earlier value to count from and
    // it appears in full.
    SimpleBank::Instance()->OverrideMoney(1234567);
    AddCoins("x", " coins");
    EXPECT_EQ(label->GetText(), "x1,234,567 coins");
    Step(3);
    EXPECT_EQ(label->GetText(), "x1,234,567 coins");

    engine::ui::Culture german;
    german.name = "de-DE";
    german.groupSeparator = ".";
    // The current culture is global and is read when the text is written, so it has to be set
    // before the balance change that rewrites the label.
    engine::ui::Culture::SetCurrent(german);
    SimpleBank::Instance()->OverrideMoney(-2500);
    // Restored before the check so that a failure cannot leave the dots behind for other tests.
    // The label keeps its text because no step has run since.
    engine::ui::Culture::SetCurrent(engine::ui::Culture());
    // Still the previous balance: -2500 is only the new target until the next step.
    EXPECT_EQ(label->GetText(), "x1.234.567 coins");
}

TEST_F(CoinWidgetTest, LargeBalancesShowEveryDigitAndCountWithoutOverflow) {
    SimpleBank::Instance()->OverrideMoney(9007199254740993);  // 2^53 + 1: a double would show ...992
    AddCoins();
    EXPECT_EQ(label->GetText(), "9,007,199,254,740,993");
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    SimpleBank::Instance()->OverrideMoney(most);
    EXPECT_EQ(label->GetText(), "9,007,199,254,740,993") << "the count starts from the previous balance";
    // The gap shrinks by about a quarter a step, so even a gap near 2^63 closes in well under 200
    // steps.
    Step(200);
    EXPECT_EQ(label->GetText(), "9,223,372,036,854,775,807");
    // From one end of the range to the other: the gap does not fit a signed 64-bit number.
    SimpleBank::Instance()->OverrideMoney(std::numeric_limits<std::int64_t>::min());
    Step(1);
    // The gap is 2^64 - 1 and a quarter of it, rounded down, is 4611686018427387903. Taking that
    // from 9223372036854775807 leaves the value shown.
    EXPECT_EQ(label->GetText(), "4,611,686,018,427,387,904") << "a quarter of the gap down from the top";
    Step(400);
    EXPECT_EQ(label->GetText(), "-9,223,372,036,854,775,808");
}

TEST(CounterStepTest, StepsTowardsTheTargetAcrossTheWholeRange) {
    const std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
    // Covers both directions, the minimum step, a divisor of 0 and gaps wider than a signed 64-bit
    // number. From lo to hi with divisor 2 the step is 2^63 - 1, which lands on -1; the way back
    // lands on 0. A divisor of 1 reaches the target at once.
    struct Case {
        std::int64_t target, follow;
        int divisor;
        std::int64_t next;
    } cases[] = {{100, 0, 4, 25}, {0, 100, 4, 75}, {3, 0, 4, 1}, {-3, 0, 4, -1}, {5, 0, 0, 1},
                 {hi, lo, 2, -1}, {lo, hi, 2, 0}, {hi, lo, 1, hi}, {lo, hi, 1, lo}, {hi, hi - 1, 4, hi}};
    for (const Case& c : cases)
        EXPECT_EQ(detail::CounterStep(c.target, c.follow, c.divisor), c.next) << c.target << " from " << c.follow;
}

TEST_F(CoinWidgetTest, AMissingLabelIsReportedAndTheCountStillRuns) {
    // The capture has to exist before the widget is added, because the missing label is reported
    // during its set-up.
    engine::LogCapture log;
    CoinWidget* coins = AddWidget<CoinWidget>("CoinWidget");
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_currentMoney"));
    SimpleBank::Instance()->OverrideMoney(8);
    // Seven steps take 0 to 8, through 2, 3, 4, 5, 6 and 7, so ten leave some to spare.
    Step(10);
    EXPECT_EQ(coins->GetFollowValue(), 8);
}

struct ResourcesWidgetTest : widgets_test::WidgetFixture {
    engine::ui::Text* label = AddText("Gems");
    // Initialised after the base fixture, whose world has to exist before the manager is asked
    // for.
    ResourcesManager* resources = ResourcesManager::Instance();
    // The divisor is a parameter because it sets the pace: the gap is divided by it at each step.
    ResourcesWidget* AddGems(int divisor = 4) {
        return AddWidget<ResourcesWidget>("ResourcesWidget", [&](ResourcesWidget& w) {
            w.m_currentValue = engine::MakeRef(label);
            w.m_resource = "gems";
            w.m_resourcePrefix = "<";
            w.m_resourceSuffix = ">";
            w.m_valueInterpSpeed = divisor;
        });
    }
};

TEST_F(ResourcesWidgetTest, FollowsOnlyItsOwnResource) {
    // Stored as a string and written first, since registering the resource reads its saved value.
    f.preferences->SetString("Resource_gems", "1500");
    resources->RegisterResource("gems");
    resources->RegisterResource("keys");
    AddGems();
    EXPECT_EQ(label->GetText(), "<1,500>");
    resources->Add("keys", 100);
    resources->OverrideValue("Gems", 3);  // ids compare exactly
    Step(5);
    EXPECT_EQ(label->GetText(), "<1,500>");
    resources->Purchase("gems", 100);
    // Spending 100 leaves a target of 1,400: 100/4 takes off 25, then 75/4 takes off 18.
    EXPECT_EQ(Record(*label, 2), std::vector<std::string>({"<1,475>", "<1,457>"}));
}

TEST_F(ResourcesWidgetTest, ADivisorOfZeroOrLessCountsOneUnitAStep) {
    resources->RegisterResource("gems");
    for (int divisor : {0, -3}) {
        // Back to zero before the next widget is added, so that it starts at 0 instead of at the 4
        // left by the previous round.
        resources->OverrideValue("gems", 0);
        ResourcesWidget* widget = AddGems(divisor);
        resources->Add("gems", 4);
        EXPECT_EQ(Record(*label, 5), std::vector<std::string>({"<1>", "<2>", "<3>", "<4>", "<4>"})) << divisor;
        // Both rounds share one label, so the first widget has to be gone before the second starts
        // writing.
        f.world.Destroy(&widget->GetObject());
        Step();
    }
}

// ---------------------------------------------------------------------------------------------
// Experience bar
// ---------------------------------------------------------------------------------------------

struct ExperienceWidgetTest : widgets_test::WidgetFixture {
    engine::ui::Text* level = AddText("Level");
    engine::ui::Text* next = AddText("Next");
    engine::ui::Image* bar = AddObject("Bar")->AddComponent<engine::ui::Image>();
    ExperienceManager* manager = nullptr;

    // Accumulative targets 100, 250, 500.
    ExperienceWidgetTest() {
        engine::SceneObject* o = AddObject("Experience");
        // Kept inactive while it is put together, so that the components do not start before the
        // level data is assigned.
        o->SetActive(false);
        auto* xp = o->AddComponent<Experience>();
        xp->m_xpData = std::make_shared<ExpData>();
        xp->m_xpData->levelData = {{100, 10}, {250, 20}, {500, 30}};
        o->AddComponent<ExperienceManager>();
        o->SetActive(true);
        // Asked for after activation, when the manager component has been started.
        manager = ExperienceManager::Instance();
    }
    ExperienceWidget* AddBar(const char* prefix, const char* suffix) {
        return AddWidget<ExperienceWidget>("ExperienceWidget", [&](ExperienceWidget& w) {
            w.m_levelText = engine::MakeRef(level);
            w.m_nextLevelText = engine::MakeRef(next);
            w.m_progressImage = engine::MakeRef(bar);
            w.m_prefix = prefix;
            w.m_suffix = suffix;
        });
    }
    // Takes one reading after each frame, so index 0 holds the fill after the first step.
    std::vector<float> RecordFill(int frames) {
        std::vector<float> fills;
        for (int i = 0; i < frames; ++i) {
            Step();
            fills.push_back(bar->GetFillAmount());
        }
        return fills;
    }
};

TEST_F(ExperienceWidgetTest, LabelsKeepTheirSpacesAroundTheLevelNumber) {
    AddBar("", "");
    // The spaces belong to the number and not to the prefix, so they remain when both texts are
    // empty.
    EXPECT_EQ(level->GetText(), " 1 ");
    EXPECT_EQ(next->GetText(), " 2 ");
    EXPECT_EQ(bar->GetFillAmount(), 0.f);
    AddBar("Level", "!");
    EXPECT_EQ(level->GetText(), "Level 1 !");
    EXPECT_EQ(next->GetText(), "Level 2 !");
}

TEST_F(ExperienceWidgetTest, TheBarFillsInQuarterStepsThenInSmallestSteps) {
    ExperienceWidget* widget = AddBar("", "");
    widget->SetValue(1.f, true);
    // The gap shrinks by a quarter for nine steps, to about 0.075. A quarter of that is under the
    // smallest step of 0.02, so steps ten to twelve take 0.02 each and leave about 0.015, which
    // the thirteenth closes.
    std::vector<float> fills = RecordFill(14);
    const float expected[] = {0.25f, 0.4375f, 0.578125f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fills[i], expected[i], 1e-5f) << i;
    EXPECT_LT(fills[11], 1.f);
    EXPECT_EQ(fills[12], 1.f) << "the thirteenth step reaches the target";
    for (int i = 1; i < 13; ++i) EXPECT_GT(fills[i], fills[i - 1]) << i;

    // With false as the second argument the bar goes to the value without counting, so the next
    // count starts from an empty bar.
    widget->SetValue(0.f, false);
    widget->SetValue(0.1f, true);
    fills = RecordFill(6);
    // A quarter of the gap, then the smallest step of 0.02, then a snap once the gap is below that.
    const float small[] = {0.025f, 0.045f, 0.065f, 0.085f, 0.1f, 0.1f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(fills[i], small[i], 1e-5f) << i;
}

TEST_F(ExperienceWidgetTest, ADropIsShownAtOnce) {
    ExperienceWidget* widget = AddBar("", "");
    widget->SetValue(0.8f, false);
    Step();
    // Counting is requested, but a lower value is not animated: the bar jumps at the next step.
    widget->SetValue(0.1f, true);
    EXPECT_NEAR(bar->GetFillAmount(), 0.8f, 1e-6f) << "the old target until the next step";
    Step();
    EXPECT_NEAR(bar->GetFillAmount(), 0.1f, 1e-6f);
}

TEST_F(ExperienceWidgetTest, XPCountsUpAndALevelUpRewritesTheLabelsAndSnapsTheBar) {
    AddBar("Lv", "");
    manager->GiveXP(50);  // half of the first level
    // 50 of 100 XP makes a target of 0.5, and the first step covers a quarter of it.
    EXPECT_EQ(RecordFill(1)[0], 0.125f);
    Step(20);
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 1e-6f);

    manager->GiveXP(80);  // 130: level 1, 30 of 150
    EXPECT_EQ(level->GetText(), "Lv 2 ");
    EXPECT_EQ(next->GetText(), "Lv 3 ");
    // Progress is measured within the level: (130 - 100) / (250 - 100) is 0.2. No step has run, so
    // the level-up itself sets the bar.
    EXPECT_NEAR(bar->GetFillAmount(), 0.2f, 1e-6f) << "snapped to the new level's progress";
    Step();
    EXPECT_NEAR(bar->GetFillAmount(), 0.2f, 1e-6f) << "the XP change after the level-up starts no count";
}

TEST_F(ExperienceWidgetTest, ANonPositiveDivisorIsReportedAndTheBarSnaps) {
    engine::LogCapture log;
    AddWidget<ExperienceWidget>("ExperienceWidget", [&](ExperienceWidget& w) {
        w.m_progressImage = engine::MakeRef(bar);
        w.m_valueInterpSpeed = 0;
    });
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_valueInterpSpeed"));
    manager->GiveXP(50);
    Step();
    // One step reaches the target here, unlike the coin and resource counters, which fall back to
    // one unit a step.
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 1e-6f);
}

}  // namespace
