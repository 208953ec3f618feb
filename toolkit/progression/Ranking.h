#pragma once
// A ranking of named entries by points. Every live RankedPlayer is in one class-wide list, which
// outlives any Ranking object; entries leave it when destroyed, and Clear() empties it. After
// something marked a change, the Ranking singleton re-sorts the list once, after all per-frame
// updates of the frame, and then raises RankingChanged. A mark made by a RankingChanged listener
// is cleared with the one being handled, so it takes effect only with the next mark.
//
// Order: points, higher first; among equal points the local player, then the names in reverse
// order of the user's locale's collation (the "C" locale where none is set). The sort is not
// stable. An entry's place is its index in RankedPlayers().

#include <cstdint>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/MonoSingleton.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class RankedPlayer;

class Ranking : public PellCore::MonoSingleton<Ranking> {
public:
    using BasicDelegate = PellCore::Delegate<>;
    static inline PellCore::Event<> RankingChanged;

    // The shared list itself, in the order of the last re-sort. Entries are live components:
    // each removes itself when it is destroyed.
    static const std::vector<RankedPlayer*>& RankedPlayers() { return s_ranking; }
    // Appends an entry that is not listed yet and marks a change.
    static void RegisterElement(RankedPlayer* rankedElement);
    // Removes a listed entry; marks no change.
    static void DeregisterElement(RankedPlayer* rankedElement);
    // Marks a change on the singleton (bringing it into existence if need be).
    static void ScoreChanged();
    // Empties the list; marks and raises nothing.
    static void Clear() { s_ranking.clear(); }
    // Negative when x comes first.
    static int Compare(const RankedPlayer& x, const RankedPlayer& y);
    static void SendRankingChangedEvent() { RankingChanged.Send(); }

    void OnAfterFrame() override;

protected:
    void Init() override {}

private:
    static inline std::vector<RankedPlayer*> s_ranking;
    bool m_scoreChanged = false;
};

class RankedPlayer : public engine::Component {
public:
    const std::string& Name() const { return m_name; }
    std::int32_t Points() const { return m_points; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }

    // Sets the name and the local flag and clears the points; marks no change.
    void Init(const std::string& name, bool isLocalPlayer);
    void ChangeName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    // Both mark a change for the next re-sort.
    void AddPoints(int points);
    void SetPoints(int points);
    // Clears the points; marks no change.
    void Reset() { m_points = 0; }

    void OnCreate() override { Ranking::RegisterElement(this); }
    void OnDestroy() override { Ranking::DeregisterElement(this); }

    static void Describe(engine::TypeBuilder<RankedPlayer>& t);

private:
    friend class Ranking;
    std::int32_t m_points = 0;
    std::string m_name;
    bool m_isLocalPlayer = false;
};

}  // namespace PellGameplay
