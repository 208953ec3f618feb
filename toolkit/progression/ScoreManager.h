#pragma once
// The score of the play in progress and its records, per placement (one score table, such as a
// game mode). The best score ever of each placement is kept in the preference store under
// "bestScore" + placement name; the best of the app run lives only in memory, for as long as the
// manager does.
//
// UpdateScores() commits a finished play and resets the score without raising ScoreChanged.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Events.h"
#include "core/MonoSingleton.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class ScoreManager : public PellCore::MonoSingleton<ScoreManager> {
public:
    static constexpr const char* BEST_SCORE = "bestScore";
    static constexpr const char* DEFAULT = "Detaulf";

    static inline PellCore::Event<int> ScoreChanged;
    // Raised after the new placement's values are loaded.
    static inline PellCore::Event<> PlacementChanged;

    int Score() const { return m_score; }
    int BestScore() const { return m_bestScore; }
    int BestSessionScore() const { return m_bestSessionScore; }
    const std::string& Placement() const { return m_scorePlacement; }

    // Loads the active placement's records and sets the score to 0; raises nothing.
    void InternalInit();
    // Another name (ordinal comparison) becomes active and is announced; the active name does nothing.
    void ChangePlacement(const std::string& newPlacement);
    // Raises ScoreChanged, also for 0.
    void AddScore(int addScore);
    // Raises ScoreChanged only when the score changes.
    void SetScore(int newScore);
    void UpdateScores();
    // No placement (or the active one): the active placement's record. Another placement: its
    // stored record only, not its app-run best.
    int GetBestScore(std::optional<std::string_view> placement = std::nullopt) const;

    static void SendScoreChangedEvent(int newValue) { ScoreChanged.Send(newValue); }
    static void SendPlacementChangedChangedEvent() { PlacementChanged.Send(); }

    static void Describe(engine::TypeBuilder<ScoreManager>& t);

protected:
    void Init() override { InternalInit(); }

private:
    static std::string StoredKey(std::string_view placement);

    std::int32_t m_score = 0;
    std::int32_t m_bestScore = 0;
    std::int32_t m_bestSessionScore = 0;
    std::string m_scorePlacement = DEFAULT;
    std::map<std::string, std::int32_t, std::less<>> m_sessionScoreSave;
};

}  // namespace PellGameplay
