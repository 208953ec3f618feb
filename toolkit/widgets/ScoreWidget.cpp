/*
 * Copies the score manager's numbers into labels and switches objects on or off to match.
 * OnFirstFrame subscribes and runs InternalInit, which picks the set-up by m_where; enabling and
 * placement changes go through the same method. On the game-over screen the order matters, since
 * that set-up also commits the play through UpdateScores. m_started and m_followsScore remember
 * which subscriptions exist, so that OnDestroy removes just those.
 */
#include "toolkit/widgets/ScoreWidget.h"

#include <string>

#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/ScoreManager.h"
#include "toolkit/widgets/detail/WidgetAudio.h"

namespace PellGameplay {

void ScoreWidget::Describe(engine::TypeBuilder<ScoreWidget>& t) {
    t.Field("m_where", &ScoreWidget::m_where)
        .Field("m_score", &ScoreWidget::m_score)
        .Field("m_bestScore", &ScoreWidget::m_bestScore)
        .Field("m_sessionBestScore", &ScoreWidget::m_sessionBestScore)
        .Field("m_suffix", &ScoreWidget::m_suffix)
        .Field("m_useUpdatedRecords", &ScoreWidget::m_useUpdatedRecords)
        .Field("m_bestTag", &ScoreWidget::m_bestTag)
        .Field("m_dailyBestTag", &ScoreWidget::m_dailyBestTag)
        .Field("m_toDisableOnBest", &ScoreWidget::m_toDisableOnBest)
        .Field("m_toDisableOnSessionBest", &ScoreWidget::m_toDisableOnSessionBest);
}

namespace {
using IntDelegate = PellCore::Delegate<int>;
using BasicDelegate = PellCore::Delegate<>;

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void ScoreWidget::OnFirstFrame() {
    if (m_where == TYPE::GAME) {
        ScoreManager::ScoreChanged += IntDelegate(this, &ScoreWidget::ScoreManager_ScoreChanged);
        // Recorded here so that OnDestroy need not rely on m_where, a public field that may have
        // changed since.
        m_followsScore = true;
    }
    ScoreManager::PlacementChanged += BasicDelegate(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
    InternalInit();
    m_started = true;
}

void ScoreWidget::OnEnable() {
    // An enable that comes before the first frame is ignored, because OnFirstFrame does the set-up
    // itself.
    if (m_started) InternalInit();
}

void ScoreWidget::OnDestroy() {
    if (m_followsScore) ScoreManager::ScoreChanged -= IntDelegate(this, &ScoreWidget::ScoreManager_ScoreChanged);
    if (m_started)
        ScoreManager::PlacementChanged -=
            BasicDelegate(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
}

void ScoreWidget::InternalInit() {
    switch (m_where) {
        case TYPE::START: StartAsStartScreen(); break;
        case TYPE::GAME: StartAsGameScreen(); break;
        case TYPE::GAMEOVER: StartAsGameOverScreen(); break;
    }
}

void ScoreWidget::ShowRecords(int score) {
    ScoreManager* manager = ScoreManager::Instance();
    // With no manager the labels keep the text they have.
    if (!manager) return;
    SetScore(score);
    SetBestScore(manager->BestScore());
    SetSessionScore(manager->BestSessionScore());
}

void ScoreWidget::StartAsStartScreen() { ShowRecords(0); }
void ScoreWidget::StartAsGameScreen() { ShowRecords(0); }

void ScoreWidget::StartAsGameOverScreen() {
    ScoreManager* manager = ScoreManager::Instance();
    if (!manager) return;
    // All three are read before either UpdateScores call below, because the tags and the texts
    // describe the play against the earlier records.
    const int score = manager->Score();
    const int best = manager->BestScore();
    const int sessionBest = manager->BestSessionScore();
    // Equalling the best score is not a new best.
    const bool newBest = score > best;

    // The sound is tied to the tag: with m_bestTag unset, a new best plays nothing here.
    if (m_bestTag) {
        SetShown(m_bestTag, newBest);
        if (newBest) detail::PlayListedEffect(&PellAudio::AudioSoundList::NewRecord);
    }
    // With a best of 100 and a session best of 80, a score of 120 shows only m_bestTag, while 90
    // shows only m_dailyBestTag.
    SetShown(m_dailyBestTag, !newBest && score > sessionBest);
    for (const auto& object : m_toDisableOnBest) SetShown(object, !newBest);
    // A new overall best above the session best hides these as well as the m_toDisableOnBest
    // objects. Both lists are switched back on when their condition does not hold.
    for (const auto& object : m_toDisableOnSessionBest) SetShown(object, score <= sessionBest);

    if (m_useUpdatedRecords) manager->UpdateScores();
    SetScore(score);
    SetBestScore(best);
    SetSessionScore(sessionBest);
    if (!m_useUpdatedRecords) manager->UpdateScores();
}

void ScoreWidget::SetNumber(const engine::Ref<engine::ui::Text>& text, int value) const {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::to_string(value) + m_suffix);
}

void ScoreWidget::SetScore(int value) { SetNumber(m_score, value); }
void ScoreWidget::SetBestScore(int value) { SetNumber(m_bestScore, value); }
void ScoreWidget::SetSessionScore(int value) { SetNumber(m_sessionBestScore, value); }

}  // namespace PellGameplay
