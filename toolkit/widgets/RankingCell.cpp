/*
 * Fills one ranking row from values handed in by its owner and keeps no copy of them. Init writes
 * the texts first, then the background, then the place, so a missing place label ends the work
 * without losing the rest. Each reference is checked before use, and a colour is set only when its
 * switch is on; otherwise the authored colour stays.
 */
#include "toolkit/widgets/RankingCell.h"

#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void RankingCell::Describe(engine::TypeBuilder<RankingCell>& t) {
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

void RankingCell::Init(const std::string& name, int points, int position, bool isPlayer) {
    if (auto* text = m_name.Get()) text->SetText(name);
    // With the default prefix and suffix, 120 points read "$120pts".
    if (auto* text = m_points.Get()) text->SetText(m_pointsPrefix + std::to_string(points) + m_pointsSuffix);
    if (m_colorLocalPlayerDifferent)
        if (auto* background = m_renderer.Get()) background->SetColor(isPlayer ? m_playerColor : m_otherColor);
    auto* place = m_position.Get();
    if (!place) return;
    // Position 0 reads "1"; the switch below still works on the 0-based number.
    place->SetText(std::to_string(position + 1));
    if (!m_colorWinningPositions) return;
    switch (position) {
        case 0: place->SetColor(m_firstColor); break;
        case 1: place->SetColor(m_secondColor); break;
        case 2: place->SetColor(m_thirdColor); break;
        // Position 3 and beyond end here, and so would a negative one.
        default: place->SetColor(m_normalColor); break;
    }
}

}  // namespace PellGameplay
