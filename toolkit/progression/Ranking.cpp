#include "toolkit/progression/Ranking.h"

#include <algorithm>
#include <locale>
#include <stdexcept>

#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void RankedPlayer::Describe(engine::TypeBuilder<RankedPlayer>& t) {
    t.Field("m_points", &RankedPlayer::m_points)
        .Field("m_name", &RankedPlayer::m_name)
        .Field("m_isLocalPlayer", &RankedPlayer::m_isLocalPlayer)
        .Operation("AddPoints", &RankedPlayer::AddPoints)
        .Operation("SetPoints", &RankedPlayer::SetPoints)
        .Operation("Reset", &RankedPlayer::Reset);
}

namespace {

// The user's locale from the environment, or the "C" locale when it names none this system has.
const std::collate<char>& NameCollation() {
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::collate<char>>(locale);
}

int CompareNames(const std::string& a, const std::string& b) {
    int result = NameCollation().compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    return (result > 0) - (result < 0);
}

}  // namespace

void Ranking::RegisterElement(RankedPlayer* rankedElement) {
    if (!rankedElement || std::find(s_ranking.begin(), s_ranking.end(), rankedElement) != s_ranking.end()) return;
    s_ranking.push_back(rankedElement);
    ScoreChanged();
}

void Ranking::DeregisterElement(RankedPlayer* rankedElement) {
    auto it = std::find(s_ranking.begin(), s_ranking.end(), rankedElement);
    if (it != s_ranking.end()) s_ranking.erase(it);
}

void Ranking::ScoreChanged() {
    // None only while the application quits; the mark has nowhere to go then.
    if (Ranking* ranking = Instance()) ranking->m_scoreChanged = true;
}

int Ranking::Compare(const RankedPlayer& x, const RankedPlayer& y) {
    if (x.m_points != y.m_points) return y.m_points > x.m_points ? 1 : -1;
    if (&x == &y) return 0;
    // Two entries both marked local fall through to the names, so the order stays consistent
    // (the sort needs Compare(x, y) and Compare(y, x) to agree).
    if (x.m_isLocalPlayer != y.m_isLocalPlayer) return x.m_isLocalPlayer ? -1 : 1;
    return CompareNames(y.m_name, x.m_name);
}

void Ranking::OnAfterFrame() {
    if (!m_scoreChanged) return;
    std::sort(s_ranking.begin(), s_ranking.end(),
              [](const RankedPlayer* a, const RankedPlayer* b) { return Compare(*a, *b) < 0; });
    SendRankingChangedEvent();
    m_scoreChanged = false;
}

void RankedPlayer::Init(const std::string& name, bool isLocalPlayer) {
    m_name = name;
    m_isLocalPlayer = isLocalPlayer;
    m_points = 0;
}

void RankedPlayer::AddPoints(int points) {
    m_points = detail::WrappingAdd(m_points, points);
    Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(int points) {
    m_points = points;
    Ranking::ScoreChanged();
}

}  // namespace PellGameplay
