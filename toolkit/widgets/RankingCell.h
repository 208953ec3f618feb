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
    static void Describe(engine::TypeBuilder<RankingCell>& t);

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
