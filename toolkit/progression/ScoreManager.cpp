/*
 * Tracks a running score for one active placement, next to that placement's two records. The
 * running score lives only in memory, and the records are compared with it only when
 * UpdateScores() is called. Switching placement swaps in the other placement's records and drops
 * the score in progress, so a play that should count has to be committed first.
 */
#include "toolkit/progression/ScoreManager.h"

#include "engine/core/PreferenceStore.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void ScoreManager::Describe(engine::TypeBuilder<ScoreManager>& t) {
    t.Operation("AddScore", &ScoreManager::AddScore)
        .Operation("SetScore", &ScoreManager::SetScore)
        .Operation("ChangePlacement", &ScoreManager::ChangePlacement)
        .Operation("UpdateScores", &ScoreManager::UpdateScores);
}

std::string ScoreManager::StoredKey(std::string_view placement) {
    return std::string(BEST_SCORE).append(placement);
}

void ScoreManager::InternalInit() {
    m_score = 0;
    // Looked up with find() so that merely visiting a placement adds no entry to the map; one
    // without a record in this run starts at 0.
    auto session = m_sessionScoreSave.find(m_scorePlacement);
    m_bestSessionScore = session != m_sessionScoreSave.end() ? session->second : 0;
    m_bestScore = engine::Preferences::GetInt(StoredKey(m_scorePlacement), 0);
}

void ScoreManager::ChangePlacement(const std::string& newPlacement) {
    if (newPlacement == m_scorePlacement) return;
    // The name has to change before InternalInit(), which uses it as the key for both records.
    // Listeners of PlacementChanged must read the score again, since its reset raises no
    // ScoreChanged.
    m_scorePlacement = newPlacement;
    InternalInit();
    SendPlacementChangedChangedEvent();
}

void ScoreManager::AddScore(int addScore) {
    m_score = detail::WrappingAdd(m_score, addScore);
    SendScoreChangedEvent(m_score);
}

void ScoreManager::SetScore(int newScore) {
    if (newScore == m_score) return;
    m_score = newScore;
    SendScoreChangedEvent(m_score);
}

// The two records are judged separately. With a score of 12, a best of 20 and a session best of 7,
// only the session best changes, to 12, and nothing is written to the preference store.
void ScoreManager::UpdateScores() {
    if (m_score > m_bestScore) {
        m_bestScore = m_score;
        engine::Preferences::SetInt(StoredKey(m_scorePlacement), m_bestScore);
    }
    if (m_score > m_bestSessionScore) {
        m_bestSessionScore = m_score;
        m_sessionScoreSave[m_scorePlacement] = m_score;
    }
    m_score = 0;
}

int ScoreManager::GetBestScore(std::optional<std::string_view> placement) const {
    if (!placement || *placement == m_scorePlacement) return m_bestScore;
    return engine::Preferences::GetInt(StoredKey(*placement), 0);
}

}  // namespace PellGameplay
