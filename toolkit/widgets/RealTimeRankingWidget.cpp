/*
 * Mirrors the ranking onto rows that already exist, creating and destroying none. Creation
 * subscribes to the ranking's change event and fills the rows once; after that each event repeats
 * the whole of UpdateScore, and destruction unsubscribes. The part lists are matched to m_elements
 * by index, and the pass over the rows also finds out whether the extra row is needed.
 */
#include "toolkit/widgets/RealTimeRankingWidget.h"

#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/Ranking.h"

namespace PellGameplay {

void RealTimeRankingWidget::Describe(engine::TypeBuilder<RealTimeRankingWidget>& t) {
    t.Field("m_pointsSuffix", &RealTimeRankingWidget::m_pointsSuffix)
        .Field("m_rankingRenderers", &RealTimeRankingWidget::m_rankingRenderers)
        .Field("m_rankingNames", &RealTimeRankingWidget::m_rankingNames)
        .Field("m_rankingPoints", &RealTimeRankingWidget::m_rankingPoints)
        .Field("m_elements", &RealTimeRankingWidget::m_elements)
        .Field("m_extraElement", &RealTimeRankingWidget::m_extraElement)
        .Field("m_rankingExtraName", &RealTimeRankingWidget::m_rankingExtraName)
        .Field("m_rankingExtraPoints", &RealTimeRankingWidget::m_rankingExtraPoints)
        .Field("m_extraRank", &RealTimeRankingWidget::m_extraRank)
        .Field("m_colorLocalPlayerDifferent", &RealTimeRankingWidget::m_colorLocalPlayerDifferent)
        .Field("m_otherColor", &RealTimeRankingWidget::m_otherColor)
        .Field("m_playerColor", &RealTimeRankingWidget::m_playerColor)
        .Field("m_otherPlayerTextColour", &RealTimeRankingWidget::m_otherPlayerTextColour)
        .Field("m_playerTextColour", &RealTimeRankingWidget::m_playerTextColour);
}

namespace {
// Gives null both for an index past the end of the list and for an unset reference, so callers
// need one check for the two cases.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}
}  // namespace

void RealTimeRankingWidget::OnCreate() {
    Ranking::RankingChanged += Ranking::BasicDelegate(this, &RealTimeRankingWidget::Ranking_RankingChanged);
    // Shows a ranking that exists already, without waiting for the next change.
    UpdateScore();
}

void RealTimeRankingWidget::OnDestroy() {
    // Built from the same object and method as in OnCreate, so that it matches the subscription
    // made there.
    Ranking::RankingChanged -= Ranking::BasicDelegate(this, &RealTimeRankingWidget::Ranking_RankingChanged);
}

void RealTimeRankingWidget::UpdateScore() {
    const std::vector<RankedPlayer*>& players = Ranking::RankedPlayers();
    bool localListed = false;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        engine::SceneObject* row = m_elements[i].Get();
        const bool shown = i < players.size();
        if (row) row->SetActive(shown);
        // Must come before players[i] is read. With 5 rows and 3 entries, rows 3 and 4 are
        // switched off and skipped here, as indexes 3 and 4 would be out of range.
        if (!shown) continue;
        const RankedPlayer& player = *players[i];
        const bool local = player.IsLocalPlayer();
        if (engine::ui::Text* name = At(m_rankingNames, i)) {
            if (m_colorLocalPlayerDifferent) name->SetColor(local ? m_playerTextColour : m_otherPlayerTextColour);
            name->SetText(player.Name());
        }
        if (engine::ui::Text* points = At(m_rankingPoints, i))
            points->SetText(std::to_string(player.Points()) + m_pointsSuffix);
        if (m_colorLocalPlayerDifferent)
            if (engine::ui::Image* background = At(m_rankingRenderers, i))
                background->SetColor(local ? m_playerColor : m_otherColor);
        if (local) localListed = true;
    }

    engine::SceneObject* extra = m_extraElement.Get();
    if (!extra) return;
    const RankedPlayer* localPlayer = nullptr;
    std::size_t place = 0;
    // Starts at the first entry that has no row. With 3 rows and the local player at index 6,
    // place becomes 6 and the extra row reads "7". Should several entries down here be local, the
    // last one wins.
    for (std::size_t k = m_elements.size(); k < players.size(); ++k)
        if (players[k]->IsLocalPlayer()) {
            localPlayer = players[k];
            place = k;
        }
    // With the player in the rows, or not ranked at all, there is nothing to add.
    extra->SetActive(!localListed && localPlayer != nullptr);
    // localPlayer may be null when the row is off, so the lines below, which read it, run only for
    // an active row.
    if (!extra->IsActiveSelf()) return;
    if (auto* name = m_rankingExtraName.Get()) name->SetText(localPlayer->Name());
    if (auto* points = m_rankingExtraPoints.Get()) points->SetText(std::to_string(localPlayer->Points()) + m_pointsSuffix);
    if (auto* rank = m_extraRank.Get()) rank->SetText(std::to_string(place + 1));
}

}  // namespace PellGameplay
