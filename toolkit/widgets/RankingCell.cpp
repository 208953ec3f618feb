#include "toolkit/widgets/RankingCell.h"

namespace PellGameplay {

void RankingCell::Init(const std::string& name, int points, int position, bool isPlayer) {
    if (auto* text = m_name.Get()) text->SetText(name);
    if (auto* text = m_points.Get()) text->SetText(m_pointsPrefix + std::to_string(points) + m_pointsSuffix);
    if (m_colorLocalPlayerDifferent)
        if (auto* background = m_renderer.Get()) background->SetColor(isPlayer ? m_playerColor : m_otherColor);
    auto* place = m_position.Get();
    if (!place) return;
    place->SetText(std::to_string(position + 1));
    if (!m_colorWinningPositions) return;
    switch (position) {
        case 0: place->SetColor(m_firstColor); break;
        case 1: place->SetColor(m_secondColor); break;
        case 2: place->SetColor(m_thirdColor); break;
        default: place->SetColor(m_normalColor); break;
    }
}

}  // namespace PellGameplay
