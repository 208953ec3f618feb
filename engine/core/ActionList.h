#pragma once
// A designer-configured list of (target object, operation) pairs, invoked in order.
// In files: [ { "target": "Canvas/StartScreen", "type": "StartScreen", "operation": "StartGame",
//               "argument": 3 }, ... ]  ("type" and "argument" are optional).

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct Action {
    Ref<SceneObject> target;
    std::string componentType;  // empty: every component of the target that has the operation
    std::string operation;
    ActionArgument argument;
};

class ActionList {
public:
    void Add(Action action) { m_actions.push_back(std::move(action)); }
    void Clear() { m_actions.clear(); }
    bool Empty() const { return m_actions.empty(); }
    std::size_t Size() const { return m_actions.size(); }
    const std::vector<Action>& GetActions() const { return m_actions; }
    std::vector<Action>& GetActions() { return m_actions; }
    // Calls every action in order; an action whose target is gone is skipped.
    void Invoke() const;

private:
    std::vector<Action> m_actions;
};

template <>
struct FieldTraits<ActionList> {
    static std::string Read(const Json& j, ActionList& v, LoadContext& ctx);
    static void Write(const ActionList& v, Json& out);
    static void Copy(const ActionList& s, ActionList& d, CopyContext& ctx);
};

}  // namespace engine
