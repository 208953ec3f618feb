#pragma once
// A fixed set of authored ranking rows kept up to date with the ranking: refreshed when created
// and after every re-sort. Row i shows place i + 1; rows beyond the number of entries are hidden.
// When the local player is placed below the rows, the extra row shows the player with its place;
// it is hidden when the player is listed in the rows or is not in the ranking at all.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class RealTimeRankingWidget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RealTimeRankingWidget>& t);

    void OnCreate() override;
    void OnDestroy() override;

    void Ranking_RankingChanged() { UpdateScore(); }
    void UpdateScore();

    std::string m_pointsSuffix = "pts";
    // By row; lists shorter than m_elements leave the later rows without that part.
    std::vector<engine::Ref<engine::ui::Image>> m_rankingRenderers;
    std::vector<engine::Ref<engine::ui::Text>> m_rankingNames;
    std::vector<engine::Ref<engine::ui::Text>> m_rankingPoints;
    std::vector<engine::Ref<engine::SceneObject>> m_elements;
    engine::Ref<engine::SceneObject> m_extraElement;  // optional
    engine::Ref<engine::ui::Text> m_rankingExtraName;
    engine::Ref<engine::ui::Text> m_rankingExtraPoints;
    engine::Ref<engine::ui::Text> m_extraRank;
    bool m_colorLocalPlayerDifferent = true;
    engine::Color m_otherColor{0.f, 0.f, 0.f, 1.f};
    engine::Color m_playerColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    engine::Color m_otherPlayerTextColour{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color m_playerTextColour{0.f, 0.f, 0.f, 1.f};
};

}  // namespace PellGameplay
