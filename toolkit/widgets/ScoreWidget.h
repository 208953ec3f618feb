#pragma once
// Shows the score, the best score and the app run's best score of the score manager, as plain
// numbers followed by m_suffix. One type serves three screens (m_where): the start screen and the
// in-game HUD show the records with a score of 0, and the HUD then follows every score change;
// the game-over screen shows the finished play against the records as they stood before it,
// shows the new-best tags, plays the new-record sound on a new best score and then commits the
// play (ScoreManager::UpdateScores). The set-up runs before the first frame, whenever the widget
// is enabled again and on every placement change; a second game-over set-up therefore finds the
// play committed and shows 0.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class ScoreWidget : public engine::Component {
public:
    enum class TYPE { START = 0, GAME = 1, GAMEOVER = 2 };

    static void Describe(engine::TypeBuilder<ScoreWidget>& t);

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDestroy() override;

    void InternalInit();
    void StartAsStartScreen();
    void StartAsGameScreen();
    void StartAsGameOverScreen();
    void SetScore(int value);
    void SetBestScore(int value);
    void SetSessionScore(int value);
    void ScoreManager_ScoreChanged(int newScore) { SetScore(newScore); }
    void ScoreManager_SendPlacementChangedChangedEvent() { InternalInit(); }

    TYPE m_where = TYPE::START;
    engine::Ref<engine::ui::Text> m_score;             // optional
    engine::Ref<engine::ui::Text> m_bestScore;         // optional
    engine::Ref<engine::ui::Text> m_sessionBestScore;  // optional
    std::string m_suffix;
    // Commits the play before the texts are written instead of after. Either way the texts show
    // the values read before the commit, so only the order of the two steps changes.
    bool m_useUpdatedRecords = false;
    engine::Ref<engine::SceneObject> m_bestTag;       // optional: shown on a new best score
    engine::Ref<engine::SceneObject> m_dailyBestTag;  // optional: a new app-run best only
    std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnBest;
    std::vector<engine::Ref<engine::SceneObject>> m_toDisableOnSessionBest;

private:
    void ShowRecords(int score);
    void SetNumber(const engine::Ref<engine::ui::Text>& text, int value) const;

    bool m_started = false;
    bool m_followsScore = false;
};

}  // namespace PellGameplay

ENGINE_ENUM_NAMES(PellGameplay::ScoreWidget::TYPE, {"START", PellGameplay::ScoreWidget::TYPE::START},
                  {"GAME", PellGameplay::ScoreWidget::TYPE::GAME}, {"GAMEOVER", PellGameplay::ScoreWidget::TYPE::GAMEOVER});
