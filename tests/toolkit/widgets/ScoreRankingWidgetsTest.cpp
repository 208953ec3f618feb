// The score widget on its three screens, ranking cells and the list built from the ranking,
// and the live ranking with its extra row.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/ui/Layout.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/progression/ScoreManager.h"
#include "toolkit/widgets/RankingCell.h"
#include "toolkit/widgets/RankingWidget.h"
#include "toolkit/widgets/RealTimeRankingWidget.h"
#include "toolkit/widgets/ScoreWidget.h"

namespace {

using namespace PellGameplay;
using engine::Color;

const Color BLACK{0.f, 0.f, 0.f, 1.f};
const Color GREY{0.5f, 0.5f, 0.5f, 1.f};
// Green and blue are fractions of 255, divided as floats because integer division would give 0.
const Color YELLOW{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
const Color MAGENTA{1.f, 0.f, 1.f, 1.f};

// ---------------------------------------------------------------------------------------------
// Score widget
// ---------------------------------------------------------------------------------------------

struct ScoreWidgetTest : widgets_test::WidgetFixture {
    engine::ui::Text* score = AddText("Score");
    engine::ui::Text* best = AddText("Best");
    engine::ui::Text* session = AddText("SessionBest");
    engine::SceneObject* bestTag = AddObject("BestTag");
    engine::SceneObject* dailyTag = AddObject("DailyTag");
    engine::SceneObject* notOnBest = AddObject("NotOnBest");
    engine::SceneObject* notOnSessionBest = AddObject("NotOnSessionBest");
    ScoreManager* manager = ScoreManager::Instance();

    // Audio has to run before a widget is added, since the tests ask whether the new-record effect
    // was played.
    ScoreWidgetTest() { StartAudio(); }

    ScoreWidget* AddScoreWidget(ScoreWidget::TYPE where, bool useUpdatedRecords = false) {
        return AddWidget<ScoreWidget>("ScoreWidget", [&](ScoreWidget& w) {
            // The screen type is set in the callback, before set-up, because it decides whether
            // the widget commits the play, follows the score or does neither.
            w.m_where = where;
            w.m_score = engine::MakeRef(score);
            w.m_bestScore = engine::MakeRef(best);
            w.m_sessionBestScore = engine::MakeRef(session);
            w.m_suffix = " pts";
            w.m_useUpdatedRecords = useUpdatedRecords;
            w.m_bestTag = bestTag->GetRef();
            w.m_dailyBestTag = dailyTag->GetRef();
            w.m_toDisableOnBest = {notOnBest->GetRef()};
            w.m_toDisableOnSessionBest = {notOnSessionBest->GetRef()};
        });
    }
    // A stored best score and an earlier play of this run, then the play in progress, on a
    // placement of their own.
    void Records(int storedBest, int earlierPlay, int score) {
        // A fresh name for each call gives a run best of 0 and makes sure that ChangePlacement
        // does not return early on the active placement.
        const std::string placement = "Case" + std::to_string(++m_placements);
        // Has to be stored before the placement change, which reads it.
        f.preferences->SetInt("bestScore" + placement, storedBest);
        manager->ChangePlacement(placement);
        manager->AddScore(earlierPlay);
        // Commits the earlier play into the run's best and zeroes the score, so the AddScore below
        // starts the play in progress from 0. That last play is left uncommitted for the widget to
        // find.
        manager->UpdateScores();
        manager->AddScore(score);
    }

private:
    // Incremented before use, so the first placement is "Case1".
    int m_placements = 0;
};

TEST_F(ScoreWidgetTest, GameOverShowsTheTagsOfTheFinishedPlayAndCommitsIt) {
    struct Case {
        int storedBest, earlierPlay, score;
        bool bestTag, dailyTag, notOnBest, notOnSessionBest, sound;
    };
    // A score of 120 beats both records, yet only the best tag appears, while the objects hidden
    // for either record are both hidden. Equal scores count as no record: 100 against 100 and 100
    // shows neither tag.
    const Case cases[] = {
        {100, 80, 120, true, false, false, false, true},   // a new best score
        {100, 80, 90, false, true, true, false, false},    // a new best of the run only
        {100, 100, 100, false, false, true, true, false},  // equal to both records
        {100, 80, 50, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Records(c.storedBest, c.earlierPlay, c.score);
        // Read before the widget is added, because its set-up commits the play and can raise this
        // value.
        const int sessionBefore = manager->BestSessionScore();
        ScoreWidget* widget = AddScoreWidget(ScoreWidget::TYPE::GAMEOVER);
        Step();
        EXPECT_EQ(bestTag->IsActiveSelf(), c.bestTag);
        EXPECT_EQ(dailyTag->IsActiveSelf(), c.dailyTag);
        EXPECT_EQ(notOnBest->IsActiveSelf(), c.notOnBest);
        EXPECT_EQ(notOnSessionBest->IsActiveSelf(), c.notOnSessionBest);
        EXPECT_EQ(EffectPlayed(soundList->NewRecord), c.sound);
        EXPECT_EQ(score->GetText(), std::to_string(c.score) + " pts");
        EXPECT_EQ(best->GetText(), std::to_string(c.storedBest) + " pts") << "the record before this play";
        EXPECT_EQ(session->GetText(), std::to_string(sessionBefore) + " pts");
        // Zero shows that the widget committed the play, although its labels still hold the
        // finished score and the earlier records.
        EXPECT_EQ(manager->Score(), 0);
        EXPECT_EQ(manager->BestScore(), std::max(c.storedBest, c.score));
        // The widget also reacts to placement changes, so it has to go before Records switches
        // placement for the next case.
        f.world.Destroy(&widget->GetObject());
        Step();
    }
}

TEST_F(ScoreWidgetTest, ASecondGameOverSetUpFindsThePlayCommitted) {
    Records(100, 80, 120);
    ScoreWidget* widget = AddScoreWidget(ScoreWidget::TYPE::GAMEOVER);
    Step();
    ASSERT_TRUE(EffectPlayed(soundList->NewRecord));
    widget->GetObject().SetActive(false);
    // Switching the object back on runs the set-up again at once, without a frame in between.
    widget->GetObject().SetActive(true);
    // The first set-up committed the 120 and zeroed the score, so the second compares 0 with
    // records of 120 and finds nothing new.
    EXPECT_EQ(score->GetText(), "0 pts");
    EXPECT_EQ(best->GetText(), "120 pts");
    EXPECT_EQ(session->GetText(), "120 pts");
    EXPECT_FALSE(bestTag->IsActiveSelf());
    EXPECT_FALSE(dailyTag->IsActiveSelf());
    // The earlier ASSERT has already seen the first play of the effect, so this asks about a
    // second one.
    EXPECT_FALSE(EffectPlayed(soundList->NewRecord));

    // A placement change sets it up again too.
    manager->AddScore(30);
    // The 30 points are dropped by the change, so the widget sets up with a score of 0 and a best
    // of 0.
    manager->ChangePlacement("Hard");
    EXPECT_EQ(best->GetText(), "0 pts");
    EXPECT_EQ(manager->GetBestScore("Hard"), 0) << "the new placement's play of 0 is committed";
}

TEST_F(ScoreWidgetTest, UsingUpdatedRecordsCommitsFirstButShowsTheValuesReadBefore) {
    Records(100, 80, 120);
    AddScoreWidget(ScoreWidget::TYPE::GAMEOVER, true);
    Step();
    // Committing first has already zeroed the manager's score, so the label can show 120 only from
    // a value read beforehand.
    EXPECT_EQ(score->GetText(), "120 pts");
    EXPECT_EQ(best->GetText(), "100 pts");
    EXPECT_EQ(session->GetText(), "80 pts");
    // The tag too is judged against the old best of 100; against the updated 120 the play would
    // merely be equal.
    EXPECT_TRUE(bestTag->IsActiveSelf());
    EXPECT_EQ(manager->BestScore(), 120);
    EXPECT_EQ(manager->Score(), 0);
}

TEST_F(ScoreWidgetTest, OnlyTheInGameWidgetFollowsTheScore) {
    Records(40, 30, 0);
    for (ScoreWidget::TYPE where : {ScoreWidget::TYPE::START, ScoreWidget::TYPE::GAME}) {
        SCOPED_TRACE(static_cast<int>(where));
        ScoreWidget* widget = AddScoreWidget(where);
        manager->AddScore(5);  // before the first frame: not followed yet
        Step();
        // The 5 points came after set-up but before the widget listens, so even the in-game label
        // still shows the 0 it read at first.
        EXPECT_EQ(score->GetText(), "0 pts");
        EXPECT_EQ(best->GetText(), "40 pts");
        EXPECT_EQ(session->GetText(), "30 pts");
        manager->AddScore(7);
        manager->SetScore(3);
        // The in-game label takes the value from the latest event, 3. The start screen keeps its
        // first reading.
        EXPECT_EQ(score->GetText(), where == ScoreWidget::TYPE::GAME ? "3 pts" : "0 pts");
        // Zeroed so that the next widget starts from the same score of 0.
        manager->SetScore(0);
        f.world.Destroy(&widget->GetObject());
        Step();
        // The score goes from 0 to 9, so a listener left behind would write "9 pts" into the
        // shared label.
        manager->AddScore(9);  // a destroyed widget no longer listens
        EXPECT_NE(score->GetText(), "9 pts");
        manager->SetScore(0);
    }
    // Neither screen commits a play, so the record effect has no reason to sound.
    EXPECT_FALSE(EffectPlayed(soundList->NewRecord));
}

// ---------------------------------------------------------------------------------------------
// Ranking cells and lists
// ---------------------------------------------------------------------------------------------

struct RankingWidgetTest : widgets_test::WidgetFixture {
    // The ranking is static, so it is emptied before the test as well as after it, and row counts
    // depend on this test's players alone.
    RankingWidgetTest() { Ranking::Clear(); }
    ~RankingWidgetTest() override { Ranking::Clear(); }

    // Points take effect in the ranking's order at the next Step, so callers step before they read
    // the list or build a widget from it.
    RankedPlayer* AddPlayer(const std::string& name, int points, bool local = false) {
        auto* player = AddObject(name)->AddComponent<RankedPlayer>();
        player->Init(name, local);
        player->SetPoints(points);
        return player;
    }
    // A row with a background, name, points and place labels.
    RankingCell* MakeCell(engine::SceneObject* object) {
        // The three labels are children of the row object, so a copy of the row brings its own
        // labels along.
        auto* cell = object->AddComponent<RankingCell>();
        cell->m_renderer = engine::MakeRef(object->AddComponent<engine::ui::Image>());
        cell->m_name = engine::MakeRef(AddText("Name", object));
        cell->m_points = engine::MakeRef(AddText("Points", object));
        cell->m_position = engine::MakeRef(AddText("Place", object));
        return cell;
    }
};

TEST_F(RankingWidgetTest, CellsShowThePlaceFromOneAndColourTheFirstThree) {
    RankingCell* cell = MakeCell(AddObject("Row"));
    const Color expected[] = {YELLOW, GREY, MAGENTA, BLACK, BLACK};
    for (int position = 0; position < 5; ++position) {
        // The position passed in counts from 0; the label shows it plus one.
        cell->Init("Ada", 12, position, false);
        EXPECT_EQ(cell->m_position->GetText(), std::to_string(position + 1));
        EXPECT_EQ(cell->m_position->GetColor(), expected[position]) << position;
    }
    EXPECT_EQ(cell->m_name->GetText(), "Ada");
    // The currency sign and the "pts" come from the cell's own defaults, as the test sets neither.
    EXPECT_EQ(cell->m_points->GetText(), "$12pts");
    EXPECT_EQ(cell->m_renderer->GetColor(), Color::White()) << "backgrounds are left alone by default";

    cell->m_colorLocalPlayerDifferent = true;
    cell->m_colorWinningPositions = false;
    // The loop left this label black. White is a colour the cell does not use for places, so it
    // shows whether the label was touched.
    cell->m_position->SetColor(Color::White());
    cell->Init("Me", 3, 0, true);
    // With local colouring on, the background is grey for the local player and black for others,
    // so a row reused for another player is repainted.
    EXPECT_EQ(cell->m_renderer->GetColor(), GREY);
    EXPECT_EQ(cell->m_position->GetColor(), Color::White());
    cell->Init("Bo", 3, 1, false);
    EXPECT_EQ(cell->m_renderer->GetColor(), BLACK);

    cell->m_points.Reset();  // optional
    cell->Init("Cy", 1, 7, false);
    // The place is still written although the points label is gone, so one missing label does not
    // stop the rest of Init.
    EXPECT_EQ(cell->m_position->GetText(), "8");
}

TEST_F(RankingWidgetTest, TheListHoldsOneRowPerEntryInTheRankingsOrderAndDoesNotFollowIt) {
    AddPlayer("Bo", 5);
    RankedPlayer* me = AddPlayer("Me", 9, true);
    AddPlayer("Cy", 7);
    Step();  // the ranking re-sorts after the frame
    engine::SceneObject* model = AddObject("Model");
    // The template is switched off so that it is not seen itself. The rows made from it are
    // checked to be active further down.
    model->SetActive(false);
    // Set on the template alone, so the grey row below proves that the copies carry its settings.
    MakeCell(model)->m_colorLocalPlayerDifferent = true;
    engine::SceneObject* list = AddObject("List");
    auto* layout = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    AddWidget<RankingWidget>("RankingWidget", [&](RankingWidget& w) {
        w.m_cellModel = engine::MakeRef(model->GetComponent<RankingCell>());
        w.m_layout = engine::MakeRef(layout);
    });
    Step();
    // Three players give three rows: the template lies outside the list and is not counted.
    ASSERT_EQ(list->GetChildren().size(), 3u);
    const char* names[] = {"Me", "Cy", "Bo"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* row = list->GetChildren()[i]->GetComponent<RankingCell>();
        EXPECT_TRUE(row->GetObject().IsActiveSelf());
        EXPECT_EQ(row->m_name->GetText(), names[i]);
        EXPECT_EQ(row->m_position->GetText(), std::to_string(i + 1));
        EXPECT_EQ(row->m_renderer->GetColor(), i == 0 ? GREY : BLACK);
    }
    // Zero points would put this player last after the re-sort, so finding "Me" still in the first
    // row shows that the list was built once.
    me->SetPoints(0);
    Step(2);
    EXPECT_EQ(list->GetChildren()[0]->GetComponent<RankingCell>()->m_name->GetText(), "Me");
    EXPECT_EQ(list->GetChildren().size(), 3u);
}

// Inherits the clearing of the ranking and AddPlayer, and adds five fixed rows plus a separate row
// for a local player who does not fit in them.
struct LiveRankingTest : RankingWidgetTest {
    static constexpr int ROWS = 5;
    std::vector<engine::SceneObject*> rows;
    // Runs parallel to rows: index i in each list belongs to row i.
    std::vector<engine::ui::Text*> names, points;
    std::vector<engine::ui::Image*> backgrounds;
    engine::SceneObject* extra = AddObject("Extra");
    engine::ui::Text* extraName = AddText("ExtraName", extra);
    engine::ui::Text* extraPoints = AddText("ExtraPoints", extra);
    engine::ui::Text* extraRank = AddText("ExtraRank", extra);

    LiveRankingTest() {
        for (int i = 0; i < ROWS; ++i) {
            rows.push_back(AddObject("Row" + std::to_string(i)));
            backgrounds.push_back(rows.back()->AddComponent<engine::ui::Image>());
            names.push_back(AddText("Name", rows.back()));
            points.push_back(AddText("Points", rows.back()));
        }
    }
    RealTimeRankingWidget* AddLiveRanking() {
        return AddWidget<RealTimeRankingWidget>("Live", [&](RealTimeRankingWidget& w) {
            // The widget matches these lists by index, so they have to be filled in row order. The
            // backgrounds stop one short, which means the last row must be filled without one.
            for (int i = 0; i < ROWS; ++i) {
                w.m_elements.push_back(rows[i]->GetRef());
                w.m_rankingNames.push_back(engine::MakeRef(names[i]));
                w.m_rankingPoints.push_back(engine::MakeRef(points[i]));
                if (i < ROWS - 1) w.m_rankingRenderers.push_back(engine::MakeRef(backgrounds[i]));  // one short
            }
            w.m_extraElement = extra->GetRef();
            w.m_rankingExtraName = engine::MakeRef(extraName);
            w.m_rankingExtraPoints = engine::MakeRef(extraPoints);
            w.m_extraRank = engine::MakeRef(extraRank);
        });
    }
};

TEST_F(LiveRankingTest, APlayerBelowTheRowsIsShownInTheExtraRowWithItsPlace) {
    const char* opponents[] = {"Ann", "Ben", "Cal", "Dee", "Eve", "Fay", "Gus"};
    for (int i = 0; i < 7; ++i) AddPlayer(opponents[i], 100 - 10 * i);  // 100 .. 40
    // The points run 100, 90, 80, 70, 60, 50, then 45, then 40, so six players are ahead and the
    // five rows cannot hold this one.
    RankedPlayer* me = AddPlayer("Me", 45, true);                       // seventh
    Step();
    AddLiveRanking();
    // There is no Step after adding the widget: the rows are filled during its set-up from the
    // order already sorted.
    for (int i = 0; i < ROWS; ++i) {
        EXPECT_TRUE(rows[i]->IsActiveSelf());
        EXPECT_EQ(names[i]->GetText(), opponents[i]);
        EXPECT_EQ(names[i]->GetColor(), GREY);
        EXPECT_EQ(points[i]->GetText(), std::to_string(100 - 10 * i) + "pts");
    }
    EXPECT_EQ(backgrounds[0]->GetColor(), BLACK);
    EXPECT_TRUE(extra->IsActiveSelf());
    EXPECT_EQ(extraName->GetText(), "Me");
    EXPECT_EQ(extraPoints->GetText(), "45pts");
    // The place is the one in the whole ranking, counted from 1, and not a place after the visible
    // rows.
    EXPECT_EQ(extraRank->GetText(), "7");

    // After the next re-sort the player is in the rows, coloured, and the extra row goes.
    me->AddPoints(50);  // 95: second
    Step();
    EXPECT_EQ(names[1]->GetText(), "Me");
    EXPECT_EQ(names[1]->GetColor(), BLACK);
    EXPECT_EQ(backgrounds[1]->GetColor(), YELLOW);
    EXPECT_EQ(points[1]->GetText(), "95pts");
    EXPECT_FALSE(extra->IsActiveSelf());

    me->SetPoints(0);  // last, behind the only row without a background
    Step();
    // With 0 points the player falls behind Gus and his 40, to the eighth of eight places.
    EXPECT_EQ(extraRank->GetText(), "8");
    // Another player now holds the second row, so the local player's yellow has to be undone on
    // refresh.
    EXPECT_EQ(backgrounds[1]->GetColor(), BLACK);
}

TEST_F(LiveRankingTest, SurplusRowsAreHiddenAndTheExtraRowTooWhenThePlayerIsListedOrAbsent) {
    AddPlayer("Ann", 3);
    RankedPlayer* me = AddPlayer("Me", 1, true);
    Step();
    AddLiveRanking();
    EXPECT_TRUE(rows[1]->IsActiveSelf());
    // Two players fill rows 0 and 1, and the remaining rows are switched off instead of being left
    // with old text.
    for (int i = 2; i < ROWS; ++i) EXPECT_FALSE(rows[i]->IsActiveSelf()) << i;
    EXPECT_FALSE(extra->IsActiveSelf());

    // A marker text: if it survives, the widget wrote nothing to the extra row.
    extraRank->SetText("untouched");
    f.world.Destroy(&me->GetObject());
    AddPlayer("Bo", 2);
    // With Ann and Bo this makes eight entries, more than the five rows, so a missing local player
    // is the one reason left for hiding the extra row. Adding them also marks the ranking, which
    // destroying a player does not do.
    for (int i = 0; i < 6; ++i) AddPlayer("X" + std::to_string(i), 0);
    Step();
    EXPECT_FALSE(extra->IsActiveSelf()) << "no local player in the ranking: nothing to show";
    EXPECT_EQ(extraRank->GetText(), "untouched");
    // Rows hidden earlier have to be switched on again when the ranking grows.
    for (int i = 0; i < ROWS; ++i) EXPECT_TRUE(rows[i]->IsActiveSelf()) << i;
}

}  // namespace
