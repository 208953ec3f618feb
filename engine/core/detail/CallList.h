#pragma once
// The components scheduled for one kind of per-frame call, in the order they became live.
//
// A component knows its slot in the list, so leaving costs O(1): the slot becomes a hole, and the
// holes are dropped in one pass once per frame (Compact), which keeps the order. Components that
// join while the list is walked are not reached by that walk.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class CallList {
public:
    enum Kind { FRAME, AFTER_FRAME, PHYSICS_STEP, FIRST_FRAME };

    explicit CallList(Kind kind) : m_kind(kind) {}

    void Add(Component& c) {
        c.m_callSlots[m_kind] = static_cast<std::uint32_t>(m_items.size());
        m_items.push_back(&c);
        ++m_count;
    }
    void Remove(Component& c) {
        std::uint32_t& slot = c.m_callSlots[m_kind];
        if (slot == Component::NOT_LISTED) return;
        m_items[slot] = nullptr;
        slot = Component::NOT_LISTED;
        --m_count;
    }
    bool Empty() const { return m_count == 0; }

    // Calls fn for each component in the list when the walk starts and still in it when reached.
    template <class Fn>
    void ForEach(Fn&& fn) {
        ++m_walks;
        const std::size_t n = m_items.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = m_items[i]) fn(*c);
        --m_walks;
    }

    // Drops the holes; not while the list is being walked.
    void Compact() {
        if (m_walks > 0 || m_count == m_items.size()) return;
        std::size_t kept = 0;
        for (Component* c : m_items)
            if (c) {
                c->m_callSlots[m_kind] = static_cast<std::uint32_t>(kept);
                m_items[kept++] = c;
            }
        m_items.resize(kept);
    }

private:
    Kind m_kind;
    std::vector<Component*> m_items;
    std::size_t m_count = 0;  // entries that are not holes
    int m_walks = 0;
};

}  // namespace engine
