/*
 * Builds the ranking list in a single pass: it checks its two references, takes the ranked entries
 * in their present order and copies the template row once for each, handing the entry's values to
 * the copied RankingCell.
 */
#include "toolkit/widgets/RankingWidget.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/Ranking.h"

namespace PellGameplay {

void RankingWidget::Describe(engine::TypeBuilder<RankingWidget>& t) {
    t.Field("m_cellModel", &RankingWidget::m_cellModel).Field("m_layout", &RankingWidget::m_layout);
}

void RankingWidget::OnFirstFrame() {
    // Both references are required. When both are unset, only the message about m_cellModel is
    // logged.
    RankingCell* model = m_cellModel.Get();
    engine::ui::VerticalLayoutGroup* layout = m_layout.Get();
    if (!model || !layout) {
        engine::Log::Error(model ? "RankingWidget: m_layout is not set" : "RankingWidget: m_cellModel is not set",
                           &GetObject());
        return;
    }
    // The list may change while rows are made (a copied row could hold a ranked entry).
    const std::vector<RankedPlayer*> players = Ranking::RankedPlayers();
    for (std::size_t i = 0; i < players.size(); ++i) {
        engine::SceneObject* row = GetWorld()->Instantiate(model->GetObject(), &layout->GetObject());
        // A copy of an inactive template would otherwise stay hidden.
        row->SetActive(true);
        if (auto* cell = row->GetComponent<RankingCell>())
            cell->Init(players[i]->Name(), players[i]->Points(), static_cast<int>(i), players[i]->IsLocalPlayer());
    }
}

}  // namespace PellGameplay
