#include "engine/core/ActionList.h"

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

void ActionList::Invoke() const {
    // An action may change this list (a screen replacing itself); walk a copy.
    auto actions = m_actions;
    for (auto& a : actions) {
        SceneObject* target = a.target.Get();
        if (!target) continue;
        InvokeOperation(*target, a.componentType, a.operation, a.argument);
    }
}

std::string FieldTraits<ActionList>::Read(const Json& j, ActionList& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.Clear();
        return {};
    }
    if (!j.is_array()) return "expected a list of actions, found " + detail::JsonTypeName(j);
    ActionList out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!e.is_object()) return at + "expected an object with \"target\" and \"operation\"";
        Action a;
        SceneObject* target = nullptr;
        if (!e.contains("target")) return at + "target: missing";
        std::string error = detail::ReadObjectRef(e["target"], ctx, target);
        if (!error.empty()) return at + "target: " + error;
        if (target) a.target = target->GetRef();
        if (!e.contains("operation") || !e["operation"].is_string()) return at + "operation: expected a name";
        a.operation = e["operation"].get<std::string>();
        if (e.contains("type")) {
            if (!e["type"].is_string()) return at + "type: expected a component type name";
            a.componentType = e["type"].get<std::string>();
            if (!TypeRegistry::Get().Find(a.componentType)) return at + "type: unknown component type " + e["type"].dump();
        }
        if (e.contains("argument")) {
            const Json& arg = e["argument"];
            if (arg.is_boolean()) {
                a.argument.kind = ActionArgument::Kind::BOOL;
                a.argument.boolValue = arg.get<bool>();
            } else if (arg.is_number_integer()) {
                a.argument.kind = ActionArgument::Kind::INT;
                a.argument.intValue = arg.get<int>();
                a.argument.floatValue = static_cast<float>(a.argument.intValue);
            } else if (arg.is_number()) {
                a.argument.kind = ActionArgument::Kind::FLOAT;
                a.argument.floatValue = arg.get<float>();
            } else if (arg.is_string()) {
                a.argument.kind = ActionArgument::Kind::STRING;
                a.argument.stringValue = arg.get<std::string>();
            } else {
                return at + "argument: expected a number, text or true/false";
            }
        }
        out.Add(std::move(a));
    }
    v = std::move(out);
    return {};
}

void FieldTraits<ActionList>::Copy(const ActionList& s, ActionList& d, CopyContext& ctx) {
    d = s;
    for (auto& a : d.GetActions()) {
        SceneObject* t = a.target.Get();
        if (t) a.target = ctx.Remap(t)->GetRef();
        if (SceneObject* o = a.argument.objectValue.Get()) a.argument.objectValue = ctx.Remap(o)->GetRef();
    }
}

}  // namespace engine
