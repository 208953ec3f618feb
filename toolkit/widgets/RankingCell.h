#pragma once
// One row of a ranking list: name, points (prefix + number + suffix), place (position + 1), an
// optional background coloured by local player or not, and the first three places coloured.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class RankingCell : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RankingCell>& t) {
        t.Field("m_pointsSuffix", &RankingCell::m_pointsSuffix)
            .Field("m_pointsPrefix", &RankingCell::m_pointsPrefix)
            .Field("m_renderer", &RankingCell::m_renderer)
            .Field("m_name", &RankingCell::m_name)
            .Field("m_points", &RankingCell::m_points)
            .Field("m_position", &RankingCell::m_position)
            .Field("m_colorLocalPlayerDifferent", &RankingCell::m_colorLocalPlayerDifferent)
            .Field("m_otherColor", &RankingCell::m_otherColor)
            .Field("m_playerColor", &RankingCell::m_playerColor)
            .Field("m_colorWinningPositions", &RankingCell::m_colorWinningPositions)
            .Field("m_firstColor", &RankingCell::m_firstColor)
            .Field("m_secondColor", &RankingCell::m_secondColor)
            .Field("m_thirdColor", &RankingCell::m_thirdColor)
            .Field("m_normalColor", &RankingCell::m_normalColor);
    }

    // position is the 0-based place.
    void Init(const std::string& name, int points, int position, bool isPlayer);

    std::string m_pointsSuffix = "pts";
    std::string m_pointsPrefix = "$";
    engine::Ref<engine::ui::Image> m_renderer;
    engine::Ref<engine::ui::Text> m_name;
    engine::Ref<engine::ui::Text> m_points;  // optional
    engine::Ref<engine::ui::Text> m_position;
    bool m_colorLocalPlayerDifferent = false;
    engine::Color m_otherColor{0.f, 0.f, 0.f, 1.f};
    engine::Color m_playerColor{0.5f, 0.5f, 0.5f, 1.f};
    bool m_colorWinningPositions = true;
    engine::Color m_firstColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    engine::Color m_secondColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color m_thirdColor{1.f, 0.f, 1.f, 1.f};
    engine::Color m_normalColor{0.f, 0.f, 0.f, 1.f};
};

}  // namespace PellGameplay
